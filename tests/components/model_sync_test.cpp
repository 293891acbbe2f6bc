// The model is the one source of truth: views follow its changes, run-mode views write what the
// user changes back into it, design-mode views let nothing through, and run-mode views report the
// class library's events.
#include "components/view_events.h"
#include "vcl/class_registry.h"
#include "vcl/form_editing.h"
#include "view_test_util.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace viewtest;
using components::ViewMode;

namespace {

// Finds the first descendant widget of type W under the named component's view. It throws instead
// of returning null, so a missing widget fails the test with the component's name rather than
// crashing on a null pointer.
template <typename W> W* inner(const Rendered& r, const char* name)
{
    W* w = r.viewOf(name).findChild<W*>();
    if (!w)
        throw std::runtime_error(std::string("no inner widget in ") + name);
    return w;
}

// Records every report as a line of text; can swallow or replace keys.
class Recorder : public components::ViewEventSink {
public:
    // One line per report in the order received, "<name> <event>" followed by the arguments for
    // mouse and key reports.
    std::vector<std::string> log;
    // A key code reported to keyEvent that equals this is set to 0, and the test below expects
    // such a key never to reach the control; the default 0 leaves every nonzero key alone.
    std::uint16_t swallowKey = 0;
    // A typed character equal to replaceFrom is changed to replaceWith before the control gets it.
    char16_t replaceFrom = 0, replaceWith = 0;

    void notifyEvent(vcl::Component& c, components::ViewEvent e) override
    {
        log.push_back(c.name() + " " + components::eventPropertyName(e));
    }
    // Moves are dropped so that a click logs exactly down, click and up; the button and the shift
    // state are logged as their integer values.
    void mouseEvent(vcl::Component& c, components::MouseAction a, components::MouseButton b,
                    components::ShiftState s, int x, int y) override
    {
        if (a == components::MouseAction::Move)
            return;
        log.push_back(c.name() + " " + components::eventPropertyName(a) + " " +
                      std::to_string(static_cast<int>(b)) + " " + std::to_string(s) + " " +
                      std::to_string(x) + "," + std::to_string(y));
    }
    // The key arrives by reference and is logged before any swallowing, so a swallowed key still
    // shows up in the log.
    void keyEvent(vcl::Component& c, components::KeyAction a, std::uint16_t& key,
                  components::ShiftState) override
    {
        log.push_back(c.name() + " " + components::eventPropertyName(a) + " " + std::to_string(key));
        if (key == swallowKey)
            key = 0;
    }
    void keyPress(vcl::Component& c, char16_t& key) override
    {
        // The character is narrowed to one char for the log, which is enough for the ASCII keys
        // typed here.
        log.push_back(c.name() + " OnKeyPress " + std::string(1, static_cast<char>(key)));
        if (key == replaceFrom)
            key = replaceWith;
    }
    // Matches a whole line exactly, at any position in the log.
    bool has(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
};

// The combo items zero, one and two make index 2 read "two"; Radio1 starts checked and Radio2 does
// not, so clicking Radio2 must move the check.
const std::string kControls =
    "  object Edit1: TEdit\n    Left = 8\n    Top = 8\n  end\n"
    "  object CheckBox1: TCheckBox\n    Left = 8\n    Top = 40\n    Caption = 'Check'\n  end\n"
    "  object ComboBox1: TComboBox\n    Left = 8\n    Top = 70\n    Style = csDropDownList\n"
    "    Items.Strings = (\n      'zero'\n      'one'\n      'two')\n  end\n"
    "  object TrackBar1: TTrackBar\n    Left = 8\n    Top = 100\n  end\n"
    "  object RadioGroup1: TRadioGroup\n    Left = 200\n    Top = 8\n    Items.Strings = (\n      'a'\n      "
    "'b'\n"
    "      'c')\n  end\n"
    "  object ListBox1: TListBox\n    Left = 200\n    Top = 120\n    Items.Strings = (\n      'x'\n      "
    "'y')\n  end\n"
    "  object Memo1: TMemo\n    Left = 8\n    Top = 160\n    Width = 150\n    Height = 60\n  end\n"
    "  object Radio1: TRadioButton\n    Left = 8\n    Top = 230\n    Checked = True\n  end\n"
    "  object Radio2: TRadioButton\n    Left = 8\n    Top = 250\n  end\n";

TEST(ModelSync, RunModeWritesWhatTheUserChangesBackIntoTheModel)
{
    Rendered r = render(formWith(kControls), ViewMode::Run);
    Recorder rec;
    // The sink must be set before any input, because reports are sent while the input is handled.
    r.view->setEventSink(&rec);

    QTest::keyClicks(inner<QLineEdit>(r, "Edit1"), "abc");
    EXPECT_EQ(r.component("Edit1").text("Text"), "abc");
    EXPECT_TRUE(rec.has("Edit1 OnChange"));

    QTest::mouseClick(inner<QCheckBox>(r, "CheckBox1"), Qt::LeftButton);
    EXPECT_TRUE(r.component("CheckBox1").boolean("Checked"));
    EXPECT_EQ(r.component("CheckBox1").text("State"), "cbChecked");
    EXPECT_TRUE(rec.has("CheckBox1 OnClick"));

    QComboBox* combo = inner<QComboBox>(r, "ComboBox1");
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the test emits it itself to act as the user.
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    EXPECT_EQ(r.component("ComboBox1").integer("ItemIndex"), 2);
    EXPECT_EQ(r.component("ComboBox1").text("Text"), "two");
    EXPECT_TRUE(rec.has("ComboBox1 OnSelect"));

    // setValue is enough here: the model follows the slider's value change, not a user-only
    // signal.
    inner<QSlider>(r, "TrackBar1")->setValue(7);
    EXPECT_EQ(r.component("TrackBar1").integer("Position"), 7);
    EXPECT_TRUE(rec.has("TrackBar1 OnChange"));

    // The group's third radio button, index 2, stands for item 'c'.
    QTest::mouseClick(r.viewOf("RadioGroup1").findChildren<QRadioButton*>().at(2), Qt::LeftButton);
    EXPECT_EQ(r.component("RadioGroup1").integer("ItemIndex"), 2);

    QListView* list = inner<QListView>(r, "ListBox1");
    list->setCurrentIndex(list->model()->index(1, 0));
    EXPECT_EQ(r.component("ListBox1").integer("ItemIndex"), 1);

    // The memo text is split at newlines into the Lines list.
    inner<QPlainTextEdit>(r, "Memo1")->setPlainText("first\nsecond");
    EXPECT_EQ(r.component("Memo1").strings("Lines"), (std::vector<std::string>{"first", "second"}));

    QTest::mouseClick(inner<QRadioButton>(r, "Radio2"), Qt::LeftButton);
    EXPECT_TRUE(r.component("Radio2").boolean("Checked"));
    EXPECT_FALSE(r.component("Radio1").boolean("Checked"));
    // The other button shows what the model says.
    EXPECT_FALSE(inner<QRadioButton>(r, "Radio1")->isChecked());
}

// The same click is made in both modes; the run-mode result shows that the click does reach the
// check box when input is allowed.
TEST(ModelSync, DesignModeLetsNoInputThrough)
{
    for (const ViewMode mode : {ViewMode::Design, ViewMode::Run}) {
        Rendered r = render(formWith(kControls), mode);
        // Showing the view gives it a window handle for the click, and this attribute keeps that
        // window off screen.
        r.view->setAttribute(Qt::WA_DontShowOnScreen);
        r.view->show();
        // A click on the form where the check box is, routed as the window system would.
        const QPoint box = r.view->componentRect(r.component("CheckBox1")).topLeft() + QPoint(7, 8);
        QTest::mouseClick(r.view->windowHandle(), Qt::LeftButton, {}, box);
        EXPECT_EQ(r.component("CheckBox1").boolean("Checked"), mode == ViewMode::Run);
        const bool focusable = inner<QLineEdit>(r, "Edit1")->focusPolicy() != Qt::NoFocus;
        EXPECT_EQ(focusable, mode == ViewMode::Run);
    }
}

TEST(ModelSync, ViewsFollowModelChanges)
{
    // Rendered in design mode, where views must still follow every change made to the model.
    Rendered r = render(
        formWith("  object P: TPanel\n    Left = 200\n    Top = 10\n    Width = 150\n    Height = 150\n"
                 "    Caption = ''\n  end\n"
                 "  object L: TLabel\n    Left = 10\n    Top = 10\n    Caption = 'one'\n  end\n"
                 "  object N: TNotebook\n    Left = 10\n    Top = 100\n"
                 "    object TPage\n      Caption = 'A'\n    end\n"
                 "    object TPage\n      Caption = 'B'\n    end\n  end\n"),
        ViewMode::Design);
    // Kept to check that a property change updates the same view object instead of replacing it.
    components::ComponentView* labelView = &r.viewOf("L");

    // A property: the same view shows the new value.
    r.component("L").setText("Caption", "a longer caption");
    EXPECT_EQ(&r.viewOf("L"), labelView);
    // The label's width must grow with the longer caption.
    EXPECT_GT(labelView->width(), 60);

    // Inserting and deleting.
    vcl::Component& b =
        vcl::insertComponent(*r.form, vcl::classes().classNamed("TButton"), &r.component("P"), 20, 30);
    ASSERT_NE(r.view->viewOf(b), nullptr);
    EXPECT_EQ(r.view->componentRect(b).topLeft(), QPoint(220, 40));
    EXPECT_EQ(r.view->componentAt(QPoint(225, 45)), &b);
    vcl::deleteComponents(*r.form, {&b});
    // After the delete, the same point hits the panel underneath.
    EXPECT_EQ(r.view->componentAt(QPoint(225, 45)), &r.component("P"));

    // Moving a control into another parent and changing the stacking order.
    r.component("L").setParent(&r.component("P"));
    EXPECT_EQ(r.view->componentRect(r.component("L")).topLeft(), QPoint(210, 20));
    // The new shape, at (205,15) on the form, must cover the label's point (212,22), so a newly
    // inserted control stacks above the label.
    vcl::Component& cover =
        vcl::insertComponent(*r.form, vcl::classes().classNamed("TShape"), &r.component("P"), 5, 5);
    EXPECT_EQ(r.view->componentAt(QPoint(212, 22)), &cover);
    // After sendToBack the label is on top again.
    cover.sendToBack();
    EXPECT_EQ(r.view->componentAt(QPoint(212, 22)), &r.component("L"));

    // A notebook shows the page at PageIndex.
    const auto& pages = r.component("N").controls();
    ASSERT_EQ(pages.size(), 2u);
    // Before PageIndex is changed, only the first page is shown.
    EXPECT_FALSE(r.view->viewOf(*pages[0])->isHidden());
    EXPECT_TRUE(r.view->viewOf(*pages[1])->isHidden());
    r.component("N").setInteger("PageIndex", 1);
    EXPECT_TRUE(r.view->viewOf(*pages[0])->isHidden());
    EXPECT_FALSE(r.view->viewOf(*pages[1])->isHidden());
}

TEST(ModelSync, RunModeReportsTheClassLibrarysEvents)
{
    Rendered r =
        render(formWith("  object L: TLabel\n    Left = 10\n    Top = 10\n    Caption = 'Click me'\n  end\n"
                        "  object Edit1: TEdit\n    Left = 10\n    Top = 40\n  end\n"),
               ViewMode::Run);
    Recorder rec;
    r.view->setEventSink(&rec);
    // Clicks at (5,6) in the label's own coordinates with Shift held.
    QTest::mouseClick(&r.viewOf("L"), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
    const std::vector<std::string> mouse(rec.log.begin(), rec.log.end());
    // Exactly three reports are expected, because the recorder drops moves and the click falls
    // between down and up.
    ASSERT_EQ(mouse.size(), 3u);
    EXPECT_EQ(mouse[0], "L OnMouseDown 0 9 5,6"); // ssShift + ssLeft
    EXPECT_EQ(mouse[1], "L OnClick");
    EXPECT_EQ(mouse[2], "L OnMouseUp 0 1 5,6");

    rec.log.clear();
    QLineEdit* edit = inner<QLineEdit>(r, "Edit1");
    // Pressing x gives key code 88, which is swallowed at key-down, so its character never
    // arrives; 'a' is replaced by 'b'. Typing "axc" thus leaves "bc", both in the edit and in the
    // model.
    rec.swallowKey = 'X';
    rec.replaceFrom = u'a';
    rec.replaceWith = u'b';
    QTest::keyClicks(edit, "axc");
    EXPECT_EQ(edit->text(), "bc");
    EXPECT_EQ(r.component("Edit1").text("Text"), "bc");
    // Key-down and key-up report the key code, 65 for A, while OnKeyPress reports the character as
    // typed, before its replacement.
    EXPECT_TRUE(rec.has("Edit1 OnKeyDown 65"));
    EXPECT_TRUE(rec.has("Edit1 OnKeyPress a"));
    EXPECT_TRUE(rec.has("Edit1 OnKeyUp 65"));
    // x gets no key-press report, since its key-down was swallowed.
    EXPECT_FALSE(rec.has("Edit1 OnKeyPress x"));

    // Nothing is reported while designing.
    Rendered d = render(formWith("  object L: TLabel\n    Caption = 'x'\n  end\n"), ViewMode::Design);
    Recorder quiet;
    d.view->setEventSink(&quiet);
    QTest::mouseClick(&d.viewOf("L"), Qt::LeftButton);
    EXPECT_TRUE(quiet.log.empty());
}

} // namespace

namespace {

TEST(ModelSync, KeyboardReachesTheControlsAsTheModelOrdersThem)
{
    Rendered r =
        render(formWith("  object L: TLabel\n    Left = 8\n    Top = 8\n    Caption = '&Name:'\n"
                        "    FocusControl = Second\n  end\n"
                        "  object First: TEdit\n    Left = 8\n    Top = 30\n    TabOrder = 1\n  end\n"
                        "  object Second: TEdit\n    Left = 8\n    Top = 60\n    TabOrder = 0\n  end\n"
                        "  object Skipped: TButton\n    Left = 8\n    Top = 90\n    TabOrder = 2\n"
                        "    TabStop = False\n  end\n"),
               ViewMode::Run);
    QLineEdit* first = inner<QLineEdit>(r, "First");
    QLineEdit* second = inner<QLineEdit>(r, "Second");
    // TabOrder, not the order in the form text, sets the focus chain: Second (0) comes before
    // First (1).
    EXPECT_EQ(second->nextInFocusChain(), first);
    // TabStop = False takes tab focus away from the button.
    EXPECT_FALSE(inner<QPushButton>(r, "Skipped")->focusPolicy() & Qt::TabFocus);

    // The label's accelerator puts the focus into its FocusControl.
    r.view->show();
    // The window must be active for the Alt shortcut to be delivered.
    QApplication::setActiveWindow(r.view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.view.get()));
    // Focus starts in First, so that a move into Second shows the accelerator worked.
    first->setFocus();
    // Alt+N matches the & before N in the label's caption.
    QTest::keyClick(r.view.get(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(second->hasFocus());

    // A screen reader hears what a custom-painted view shows.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&r.viewOf("L"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::StaticText);
    // The accessible name is the caption without its & marker.
    EXPECT_EQ(a->text(QAccessible::Name), "Name:");
}

} // namespace
