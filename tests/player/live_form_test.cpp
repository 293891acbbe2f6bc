// The live form: a run in this process with the run-mode views, clicked and typed into as a user would,
// the handlers changing the form, and the picture of the form showing it.
#include "components/form_view.h"
#include "platform/temp_files.h"
#include "player/exit_codes.h"
#include "player/player_session.h"
#include "runtime_fixture.h"
#include "support/packed_project.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// KeyPreview lets the form's OnKeyPress see keys typed into Edit1 first. Label1 has AutoSize off
// and a fixed 200 × 20 size, so the rectangle compared at the end is exactly its area. Button2's
// ModalResult of 1 closes the form when clicked.
const char* const kForm = R"(object Form1: TForm
  Left = 100
  Top = 100
  Width = 320
  Height = 200
  Caption = 'Live'
  KeyPreview = True
  object Label1: TLabel
    Left = 16
    Top = 16
    Width = 200
    Height = 20
    AutoSize = False
    Caption = 'Not yet'
  end
  object Button1: TButton
    Left = 16
    Top = 60
    Width = 100
    Height = 30
    Caption = 'Press'
    TabOrder = 0
  end
  object Edit1: TEdit
    Left = 16
    Top = 110
    Width = 150
    TabOrder = 1
  end
  object Button2: TButton
    Left = 150
    Top = 60
    Width = 100
    Height = 30
    Caption = 'OK'
    ModalResult = 1
    TabOrder = 2
  end
end
)";

// The script has no main block and assigns no handler to the form's components, yet the
// expectations below show its procedures running for those components' events. Form1OnCreate
// installs the idle handler.
const char* const kScript = "var Idles: Integer;\n"
                            "procedure AppIdle(Sender: TObject; var Done: Boolean);\n"
                            "begin\n"
                            "  Idles := Idles + 1;\n"
                            "end;\n"
                            "procedure Form1OnCreate(Sender: TObject);\n"
                            "begin\n"
                            "  Application.OnIdle := @AppIdle;\n"
                            "end;\n"
                            "procedure Form1OnDestroy(Sender: TObject);\n"
                            "begin\n"
                            "  Label1.Caption := 'destroyed, idle: ' + BoolToStr(Idles > 0);\n"
                            "end;\n"
                            "procedure Button1OnClick(Sender: TObject);\n"
                            "begin\n"
                            "  Label1.Caption := 'Pressed ' + TButton(Sender).Caption;\n"
                            "end;\n"
                            "procedure Form1OnKeyPress(Sender: TObject; var Key: Char);\n"
                            "begin\n"
                            "  if Key = 'a' then Key := 'b';\n"
                            "end;\n"
                            "procedure Edit1OnChange(Sender: TObject);\n"
                            "begin\n"
                            "  Form1.Caption := Edit1.Text;\n"
                            "end;\n";

// The named component must exist, because the result of findComponent is dereferenced without a
// check.
QWidget* widgetOf(player::PlayerSession& s, const char* name)
{
    return s.formView()->viewOf(*s.form()->findComponent(name));
}

TEST(LiveForm, ClicksAndKeysReachTheHandlersAndTheFormShowsIt)
{
    // A Qt application, a temporary app directory and a project packed into the scratch home are
    // needed before the session can load it.
    playertest::qtApp();
    lmbtest::TempHome home;
    platform::TemporaryFiles::instance().createAppDir();
    const auto file = lmbtest::packProject(home.root(), "live", {kForm, kScript, {}});

    // The session must load, compile and prepare, in that order, before runMainBlock.
    player::PlayerSession session(true);
    session.setOffscreen(true);
    ASSERT_TRUE(session.load({file, 0, false, {}}));
    ASSERT_TRUE(session.compile());
    session.prepare();
    QImage before, after;
    QString typed;
    QString pressed;
    // The hook runs once the form window is shown, so every user action happens inside it, before
    // runMainBlock returns.
    session.setShownHook([&](player::FormWindow&) {
        before = session.formView()->snapshot();
        QWidget* button = widgetOf(session, "Button1");
        // The run-mode view may wrap the real button, so the click goes to the inner
        // QAbstractButton when there is one.
        auto* push = button->findChild<QAbstractButton*>();
        QTest::mouseClick(push ? static_cast<QWidget*>(push) : button, Qt::LeftButton);
        QWidget* edit = widgetOf(session, "Edit1");
        auto* line = edit->findChild<QLineEdit*>();
        ASSERT_TRUE(line);
        line->setFocus();
        // "xa" is typed key by key. The form's OnKeyPress turns the a into b, and each change
        // copies Edit1's text into the form's caption.
        QTest::keyClicks(line, "xa");
        typed = line->text();
        // The caption is read here, right after the click, because OnDestroy overwrites it at the
        // end of the run.
        pressed = QString::fromStdString(session.form()->findComponent("Label1")->text("Caption"));
        after = session.formView()->snapshot();
        // The OK button's modal result closes the form.
        QWidget* ok = widgetOf(session, "Button2");
        auto* okPush = ok->findChild<QAbstractButton*>();
        QTest::mouseClick(okPush ? static_cast<QWidget*>(okPush) : ok, Qt::LeftButton);
    });
    // runMainBlock returns once the modal form has closed and the form has been freed.
    EXPECT_EQ(session.runMainBlock(), player::kExitNormal);
    // Application.OnIdle ran while the form waited; Form1.Free at the end ran OnDestroy.
    EXPECT_EQ(session.form()->findComponent("Label1")->text("Caption"), "destroyed, idle: True");
    EXPECT_EQ(pressed, "Pressed Press");
    EXPECT_EQ(typed, "xb") << "the form's OnKeyPress (KeyPreview) changed the character";
    EXPECT_EQ(session.form()->text("Caption"), "xb");
    EXPECT_EQ(session.window()->modalResult(), 1);
    // The label's area of the picture changed with its caption.
    const QRect label(16, 16, 200, 20);
    // The snapshots taken before and after the click must differ inside the label's area.
    EXPECT_NE(before.copy(label), after.copy(label));
    platform::TemporaryFiles::instance().removeAll();
}

} // namespace
