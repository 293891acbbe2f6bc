// The external tools: rows read from and written to the tools key, the Edit Tools dialog with its
// entry editor, the shortcut field and the shortcut texts.
#include "platform/path_macros.h"
#include "platform/reg_values.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "scripted_ui.h"
#include "tools/menu_shortcut.h"
#include "tools/tools_form.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace lmbtest;
using tools::ToolRow;
namespace st = platform::settings;

namespace {

// Writes each name and value under the Tools key, then the entry count NR. Entry N keeps its
// program in value "N", its caption in Name_N and its shortcut in Short_N.
void writeKey(const std::vector<std::pair<std::string, std::string>>& values, int nr)
{
    for (const auto& [name, value] : values)
        platform::WriteRegValue("Tools", name, std::string_view(value));
    st::tools::NR.write(nr);
}

// Gives one string per row: the caption, or "-" for a separator, so a test can compare the whole
// order at once.
QStringList captions(const tools::TToolsForm& form)
{
    QStringList out;
    for (const ToolRow& r : form.rows())
        out << (r.separator ? QString("-") : r.caption);
    return out;
}

// Builds a tool row. The last field, false, marks it as not a separator.
ToolRow tool(const QString& caption, const QString& program, const QString& shortcut = {})
{
    return {caption, program, shortcut, false};
}

} // namespace

class TestToolsForm : public QObject {
    Q_OBJECT
private slots:
    void incompleteEntriesAreSkippedAndSavingRenumbers();
    void separatorsRoundTripInPlace();
    void addEditDeleteAndOrder();
    void editorExpandsMacrosAndTakesShortcuts();
    void shortcutTexts_data();
    void shortcutTexts();
    void toolCommandLines();
};

void TestToolsForm::incompleteEntriesAreSkippedAndSavingRenumbers()
{
    TempHome home;
    // Entry 2 has a program but no Name_2, so it is skipped when the form reads the key. NR is 3
    // so that entry 3 is still read.
    writeKey({{"1", "/bin/one"},
              {"Name_1", "One"},
              {"2", "/bin/two"},
              {"3", "/bin/three"},
              {"Name_3", "Three"},
              {"Short_3", "Ctrl+T"}},
             3);
    ScriptedUi ui;
    tools::TToolsForm form(ui);
    QCOMPARE(captions(form), (QStringList{"One", "Three"}));
    QCOMPARE(form.rows()[1], tool("Three", "/bin/three", "Ctrl+T"));

    // Saving shows one information box about restarting and accepts the dialog. It rewrites the
    // key with NR 2, so Three becomes entry 2 at index 1.
    form.save();
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(ui.boxes[0].icon, tools::Icon::Information);
    QVERIFY(ui.boxes[0].text.startsWith("The program has to be restarted"));
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(st::tools::NR.read(), 2);
    const auto entries = st::readTools();
    QCOMPARE(entries.size(), size_t(2));
    QCOMPARE(entries[1].command, std::string("/bin/three"));
    QCOMPARE(entries[1].name, std::string("Three"));
    QCOMPARE(entries[1].shortcut, std::string("Ctrl+T"));
    // The key was made anew: the default value warns, and nothing of the old entry 3 is left.
    platform::Registry reg(home.registryFile());
    QVERIFY(!reg.value(platform::studioKey("Tools"), "Name_3"));
    // The default value, named "", holds KeyWarning.
    QCOMPARE(reg.value(platform::studioKey("Tools"), "")->text, std::string(st::tools::KeyWarning));
}

void TestToolsForm::separatorsRoundTripInPlace()
{
    TempHome home;
    // A program value of "separator" marks a separator row, which needs no Name_2.
    writeKey({{"1", "/bin/one"}, {"Name_1", "One"}, {"2", "separator"}, {"3", "/bin/two"}, {"Name_3", "Two"}},
             3);
    ScriptedUi ui;
    tools::TToolsForm form(ui);
    QCOMPARE(captions(form), (QStringList{"One", "-", "Two"}));
    // A separator row is listed as "Separator" in the first column.
    QCOMPARE(form.list()->topLevelItem(1)->text(0), QString("Separator"));
    form.setCurrentRow(1);
    // On a separator, Edit is disabled and Delete is enabled.
    QVERIFY(!form.button("EditBtn")->isEnabled());
    QVERIFY(form.button("DeleteBtn")->isEnabled());
    form.edit(); // nothing to edit on a separator
    QVERIFY(ui.dialogNames.isEmpty());
    form.save();
    const auto entries = st::readTools();
    // After saving, the separator is still at index 1, between One and Two.
    QCOMPARE(entries.size(), size_t(3));
    QVERIFY(entries[1].isSeparator());
    QCOMPARE(entries[2].name, std::string("Two"));
}

void TestToolsForm::addEditDeleteAndOrder()
{
    TempHome home;
    writeKey({{"1", "/bin/one"}, {"Name_1", "One"}, {"2", "/bin/two"}, {"Name_2", "Two"}}, 2);
    ScriptedUi ui;
    tools::TToolsForm form(ui);
    // Nothing selected: only Add works.
    QVERIFY(!form.button("EditBtn")->isEnabled());
    QVERIFY(!form.button("UpBtn")->isEnabled());

    // Each queued work item runs on the next TToolEditor opened through ui. This one checks the
    // Add defaults and fills in the fields. add then appends Three as the last row and selects it.
    ui.dialogs << work<tools::TToolEditor>([](tools::TToolEditor& e) {
        QCOMPARE(e.windowTitle(), QString("Add Tool ..."));
        QCOMPARE(e.nameField()->text(), QString("New Tool"));
        QVERIFY(e.fileField()->text().isEmpty());
        // The icon label gets a pixmap even though the program field is empty.
        QVERIFY(!e.iconLabel()->pixmap().isNull()); // the plain icon of a program without one
        e.fileField()->setText("/bin/three");
        e.nameField()->setText("Three");
    });
    form.add();
    QCOMPARE(captions(form), (QStringList{"One", "Two", "Three"}));
    QCOMPARE(form.currentRow(), 2);
    // The last row does not go further down; the first does not go up.
    QVERIFY(!form.button("DownBtn")->isEnabled());
    // moveDown does nothing on the last row. Two moveUps bring Three from index 2 to 0, and the
    // third moveUp does nothing.
    form.moveDown();
    form.moveUp();
    form.moveUp();
    form.moveUp();
    QCOMPARE(captions(form), (QStringList{"Three", "One", "Two"}));
    QCOMPARE(form.currentRow(), 0);

    // The second queued editor serves edit. It changes only the name, so the shortcut stays empty.
    ui.dialogs << work<tools::TToolEditor>([](tools::TToolEditor& e) {
        QCOMPARE(e.windowTitle(), QString("Edit Tool ..."));
        QCOMPARE(e.fileField()->text(), QString("/bin/three"));
        e.nameField()->setText("Third");
    });
    form.setCurrentRow(0);
    form.edit();
    QCOMPARE(form.rows()[0], tool("Third", "/bin/three"));
    // A cancelled editor changes nothing.
    form.add();
    QCOMPARE(form.rows().size(), 3);

    form.setCurrentRow(1);
    form.remove();
    QCOMPARE(captions(form), (QStringList{"Third", "Two"}));
    // Removing goes on until no row is current, which the test expects once the list is empty.
    while (form.currentRow() >= 0)
        form.remove();
    QVERIFY(!form.button("DeleteBtn")->isEnabled());

    // Cancel writes nothing.
    form.reject();
    // reject drops every change, so the key still holds the two entries written at the start, One
    // then Two.
    QCOMPARE(st::readTools().size(), size_t(2));
    QCOMPARE(st::readTools()[0].name, std::string("One"));
}

void TestToolsForm::editorExpandsMacrosAndTakesShortcuts()
{
    TempHome home;
    // Setting the source dir makes %SRCDIR% expand to the home root.
    platform::setSourceDir(home.root());
    ScriptedUi ui;
    tools::TToolEditor editor(ui);
    // prepare expands the macro in the program field.
    editor.prepare("Edit Tool ...", tool("Paint", "%SRCDIR%/paint --new"));
    QCOMPARE(editor.fileField()->text(), QString::fromStdString(home.root().string()) + "/paint --new");

    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QString text;
    };
    // Each press is checked in turn against the field text. The lone Control press keeps the text
    // left by the press before it.
    const Press presses[] = {
        {Qt::Key_P, Qt::NoModifier, "Alt+P"},          // a key alone gets Alt
        {Qt::Key_P, Qt::ShiftModifier, "Shift+Alt+P"}, // and so does Shift alone
        {Qt::Key_F5, Qt::ControlModifier, "Ctrl+F5"},  // other modifiers stay as pressed
        {Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier, "Shift+Ctrl+PgDn"},
        {Qt::Key_Control, Qt::ControlModifier, "Shift+Ctrl+PgDn"}, // a lone modifier changes nothing
        {Qt::Key_Backspace, Qt::NoModifier, ""},                   // clears
    };
    for (const Press& p : presses) {
        QTest::keyClick(editor.shortcutField(), p.key, p.mods);
        QCOMPARE(editor.shortcutField()->text(), p.text);
    }
    QTest::keyClick(editor.shortcutField(), Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
    // row() returns the expanded program path, not the %SRCDIR% form, together with the last
    // shortcut.
    QCOMPARE(editor.row(),
             tool("Paint", QString::fromStdString(home.root().string()) + "/paint --new", "Ctrl+Alt+N"));

    // ScriptedUi answers the file dialog that browse opens with this path.
    ui.openAnswers << "/usr/bin/env";
    editor.browse();
    QCOMPARE(editor.fileField()->text(), QString("/usr/bin/env"));
}

// Each row gives the text to parse, the expected key sequence, and the text written back from its
// first key. Parsing ignores case and the order of modifiers. Writing puts them in Shift, Ctrl,
// Alt order. An unknown key or modifier gives an empty sequence.
void TestToolsForm::shortcutTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("written");
    QTest::newRow("letter") << "Ctrl+T" << QKeySequence(Qt::CTRL | Qt::Key_T) << "Ctrl+T";
    QTest::newRow("order of modifiers")
        << "Alt+Shift+F12" << QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_F12) << "Shift+Alt+F12";
    QTest::newRow("named key") << "Ctrl+Del" << QKeySequence(Qt::CTRL | Qt::Key_Delete) << "Ctrl+Del";
    QTest::newRow("case") << "ctrl+pgup" << QKeySequence(Qt::CTRL | Qt::Key_PageUp) << "Ctrl+PgUp";
    QTest::newRow("empty") << "" << QKeySequence() << "";
    QTest::newRow("unknown key") << "Ctrl+Banana" << QKeySequence() << "";
    QTest::newRow("unknown modifier") << "Hyper+A" << QKeySequence() << "";
}

void TestToolsForm::shortcutTexts()
{
    QFETCH(QString, text);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, written);
    QCOMPARE(tools::shortcutFromText(text), keys);
    // An empty sequence has no first key, so only non-empty rows check the written text.
    if (!keys.isEmpty())
        QCOMPARE(tools::shortcutText(keys[0]), written);
}

void TestToolsForm::toolCommandLines()
{
    TempHome home;
    // The file exists and its path contains a space.
    const auto spaced = home.writeFile("my tools/run me", "#!/bin/sh\n");
    const QString path = QString::fromStdString(spaced.string());
    // The whole path with the space stays one argument. Quoted text is one argument without its
    // quotes, and a command of only blanks gives no arguments.
    QCOMPARE(tools::splitToolCommand(path), QStringList{path});
    QCOMPARE(tools::splitToolCommand("/usr/bin/env \"a b\" c"), (QStringList{"/usr/bin/env", "a b", "c"}));
    QVERIFY(tools::splitToolCommand("  ").isEmpty());
}

QTEST_MAIN(TestToolsForm)
#include "tst_tools_form.moc"
