// The Evaluate Constant and Run Parameters dialogs: the history in the settings, the layout that a
// long label pushes down.
#include "platform/reg_values.h"
#include "support/temp_home.h"
#include "testrun/run_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QApplication& qtApp()
{
    static int argc = 1;
    static char name[] = "test_testrun";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

TEST(EvaluateConstForm, HistoryIsKeptWhateverTheAnswer)
{
    qtApp();
    lmbtest::TempHome home;
    testrun::TEvaluateConstForm form;
    form.prepare(QColor());
    EXPECT_EQ(form.items(), testrun::TEvaluateConstForm::defaultItems());
    EXPECT_EQ(form.combo()->currentText(), "%SRCDIR%");
    EXPECT_EQ(form.combo()->maxVisibleItems(), 15);

    // OK with a text the list holds in another case adds nothing; a new text is appended.
    const auto answer = [](const QString& text, bool ok) {
        return [text, ok](QDialog& d) {
            static_cast<testrun::TEvaluateConstForm&>(d).combo()->setEditText(text);
            if (ok)
                d.accept();
            else
                d.reject();
            return d.result();
        };
    };
    EXPECT_EQ(form.ask(answer("%tmp%", true)), "%tmp%");
    EXPECT_EQ(form.items().size(), testrun::TEvaluateConstForm::defaultItems().size());
    EXPECT_EQ(form.ask(answer("%SRCDIR%\\data", true)), "%SRCDIR%\\data");
    EXPECT_EQ(form.items().back(), "%SRCDIR%\\data");

    // Cancel gives no text but still stores the list and the text.
    EXPECT_EQ(form.ask(answer("typed", false)), "");
    EXPECT_EQ(platform::ReadRegValue("General", "LastConstant", "none"), "typed");
    testrun::TEvaluateConstForm again;
    again.prepare(QColor());
    EXPECT_EQ(again.items().back(), "%SRCDIR%\\data");
    EXPECT_EQ(again.combo()->currentText(), "typed");
}

TEST(AutorunParameters, LongLabelPushesEverythingDown)
{
    qtApp();
    testrun::TAutorunParameters dialog("-x 1", QColor(200, 210, 220));
    EXPECT_EQ(dialog.parameters(), "-x 1");
    auto* label = dialog.findChild<QLabel*>("Label1");
    auto* ok = dialog.findChild<QPushButton*>("BitBtn1");
    ASSERT_TRUE(label && ok);
    EXPECT_EQ(dialog.edit()->y(), label->geometry().bottom() + 1 + 11);
    EXPECT_EQ(ok->y(), dialog.edit()->geometry().bottom() + 1 + 22);
    EXPECT_EQ(dialog.height(), ok->geometry().bottom() + 1 + 16);
    dialog.edit()->setText("new");
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.parameters(), "new");
}

} // namespace
