// Code templates: the record format both ways, the shipped file, and Ctrl+J in the editor with the
// caret marker, indentation and the template list.
#include "editor/code_editor.h"
#include "editor/code_templates.h"
#include "editor/completion_popup.h"
#include "support/temp_home.h"
#include "support/unprivileged.h"

#include <QTest>
#include <unistd.h>

using namespace editor;

class TestCodeTemplates : public QObject {
    Q_OBJECT
private slots:
    void recordFormat_data();
    void recordFormat();
    void readingIsTolerant();
    void shippedTemplatesReadBackUnchanged();
    void ctrlJInsertsWithCaretAndIndent();
    void ctrlJListsTemplatesStartingWithTheWord();
    void unwritableInstallFolderUsesThePerUserCopy();
};

// Each row pairs one template with the exact text expected for it: a header "[name |
// description]", then the code split at each "\n" with every piece ended by CRLF.
void TestCodeTemplates::recordFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("file");
    QTest::newRow("two lines") << "b"
                               << "begin end"
                               << "begin\n  |\nend;"
                               << "[b | begin end]\r\nbegin\r\n  |\r\nend;\r\n";
    // The code "procedure X;\n" splits into "procedure X;" and "", so the record ends with an
    // extra empty line.
    QTest::newRow("code ending with a line break") << "p"
                                                   << "proc"
                                                   << "procedure X;\n"
                                                   << "[p | proc]\r\nprocedure X;\r\n\r\n";
    // Empty code still splits into one empty piece, so "[e | ]" is followed by a single empty
    // line, and an empty description leaves nothing after the "| ".
    QTest::newRow("empty code") << "e"
                                << ""
                                << ""
                                << "[e | ]\r\n\r\n";
    // Blank lines inside the code are written out one by one and must come back as they were.
    QTest::newRow("blank lines inside") << "x"
                                        << "d"
                                        << "a\n\n\nb"
                                        << "[x | d]\r\na\r\n\r\n\r\nb\r\n";
}

void TestCodeTemplates::recordFormat()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, code);
    QFETCH(QString, file);
    CodeTemplateList list;
    // A second template follows the row's template, so the test also shows where one record stops;
    // the empty line from "procedure X;\n" must stay with "p" and not be lost before "[next".
    list.items = {{name, description, code}, {"next", "after", "n;"}};
    const QString text = list.toText();
    QCOMPARE(text, file + "[next | after]\r\nn;\r\n");
    // Parsing the written text must give the same items, so writing and reading are exact inverses
    // for every row, including trailing breaks and empty code.
    QCOMPARE(CodeTemplateList::parse(text).items, list.items);
}

void TestCodeTemplates::readingIsTolerant()
{
    // Reading accepts LF endings, skips text before the first header, trims spaces around the
    // name, and accepts a header with no "|" (empty description), an empty name, and a last header
    // with no code.
    const CodeTemplateList list = CodeTemplateList::parse(
        "stray line before any template\n[a|first]\nA;\n[  b  ]\n[|no name]\nX\n[c | third]");
    // Four items: the stray first line makes no template.
    QCOMPARE(list.items.size(), 4);
    QCOMPARE(list.items[0], (CodeTemplate{"a", "first", "A;"}));
    QCOMPARE(list.items[1], (CodeTemplate{"b", "", ""}));
    QCOMPARE(list.items[2], (CodeTemplate{"", "no name", "X"}));
    QCOMPARE(list.items[3], (CodeTemplate{"c", "third", ""}));
    // find() ignores letter case ("C" finds "c" at index 3) and gives -1 when no name matches.
    QCOMPARE(list.find("C"), 3);
    QCOMPARE(list.find("missing"), -1);
}

void TestCodeTemplates::shippedTemplatesReadBackUnchanged()
{
    // The shipped file is read from the source tree, not from an installed copy.
    const auto file = lmbtest::sourceDir() / "data" / "CodeTemplates.dci";
    const std::string bytes = lmbtest::readFile(file);
    QVERIFY(!bytes.empty());
    const CodeTemplateList list = CodeTemplateList::load(file);
    QVERIFY(list.items.size() >= 10);
    for (const CodeTemplate& t : list.items) {
        QVERIFY(!t.name.isEmpty());
        QVERIFY2(!t.description.isEmpty(), qPrintable(t.name));
        // At most one "|" per template, the character that marks the caret in
        // ctrlJInsertsWithCaretAndIndent.
        QVERIFY2(t.code.count('|') <= 1, qPrintable(t.name));
    }
    for (const char* name : {"onclick", "for", "while", "trye", "tryf", "msg", "msgyn"})
        QVERIFY2(list.find(name) >= 0, name);
    // Writing the loaded list again must reproduce the shipped file byte for byte.
    QCOMPARE(list.toText().toStdString(), bytes);
}

void TestCodeTemplates::ctrlJInsertsWithCaretAndIndent()
{
    CodeEditor e;
    e.show();
    CodeTemplateCompletion templates(&e);
    CodeTemplateList list;
    list.items = {{"tryf", "try finally", "try\n  |\nfinally\nend;"}, {"msg", "message", "ShowMessage('');"}};
    templates.setTemplates(list);
    e.setLines({"begin", "  x := 1; TRYF", "end."});
    e.setCursorPosition(1, 14);
    QTest::keyClick(&e, Qt::Key_J, Qt::ControlModifier);
    // Only one template matches, and Ctrl+J inserts it without any list being picked from. The
    // word starts at index 10, so every inserted line after the first is indented by 10 spaces:
    // the "  |" line becomes 12 spaces once the marker is removed.
    QCOMPARE(e.lines(), (QStringList{"begin", "  x := 1; try", QString(12, ' '), QString(10, ' ') + "finally",
                                     QString(10, ' ') + "end;", "end."}));
    QCOMPARE(e.caretLine(), 3);
    QCOMPARE(e.caretColumn(), 13);
    // A single undo takes back the whole insertion and restores the typed word.
    e.undo();
    QCOMPARE(e.lines(), (QStringList{"begin", "  x := 1; TRYF", "end."}));
    // Without "|" the caret goes to the end of the inserted text.
    e.setLines({"msg"});
    e.setCursorPosition(0, 3);
    // execute() does what Ctrl+J does.
    templates.execute();
    QCOMPARE(e.lines(), QStringList{"ShowMessage('');"});
    // "ShowMessage('');" is 16 characters, so the 1-based column after it is 17.
    QCOMPARE(e.caretColumn(), 17);
}

void TestCodeTemplates::ctrlJListsTemplatesStartingWithTheWord()
{
    CodeEditor e;
    e.show();
    CodeTemplateCompletion templates(&e);
    CodeTemplateList list;
    list.items = {{"for", "for loop", "for I := 0 to | do"},
                  {"ford", "downto", "for I := | downto 0 do"},
                  {"while", "while", "while | do"}};
    templates.setTemplates(list);
    e.setLines({"  fo"});
    e.setCursorPosition(0, 4);
    templates.execute();
    QVERIFY(templates.popup()->isVisible());
    // "fo" matches "for" and "ford" but not "while".
    QCOMPARE(templates.popup()->visibleCount(), 2);
    // Down moves the selection from "for" to "ford", as the inserted text shows.
    QTest::keyClick(&e, Qt::Key_Down);
    QTest::keyClick(&e, Qt::Key_Return);
    QVERIFY(!templates.popup()->isVisible());
    // "fo" is replaced and the "|" removed, leaving two spaces between ":=" and "downto".
    QCOMPARE(e.lines(), QStringList{"  for I :=  downto 0 do"});
    // "  for I := " is 11 characters, so the caret at the removed marker is 1-based column 12.
    QCOMPARE(e.caretColumn(), 12);
    // A word no template starts with opens nothing.
    e.setLines({"zz"});
    e.setCursorPosition(0, 2);
    templates.execute();
    QVERIFY(!templates.popup()->isVisible());
    // After a blank, every template.
    e.setLines({"a "});
    e.setCursorPosition(0, 2);
    templates.execute();
    QCOMPARE(templates.popup()->visibleCount(), 3);
}

void TestCodeTemplates::unwritableInstallFolderUsesThePerUserCopy()
{
    lmbtest::TempHome home;
    const auto install = home.root() / "install";
    CodeTemplateList list;
    list.items = {{"a", "b", "c"}};
    // While the install folder is writable, saving goes to install/data and reading comes from
    // there too.
    QVERIFY(list.save(codeTemplatesWritePath(install)));
    QCOMPARE(codeTemplatesReadPath(install), install / "data" / "CodeTemplates.dci");
    // A read-only install folder, seen by an ordinary user (root writes there all the same).
    lmbtest::handToUnprivileged(home.root());
    // Only read and search rights remain on install/data for its owner, so an ordinary user cannot
    // create files there.
    std::filesystem::permissions(install / "data",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::filesystem::permissions(install / "data" / "CodeTemplates.dci", std::filesystem::perms::owner_read);
    // Per-user copy expected under the temporary home's share folder.
    const auto user = home.root() / "share" / "Lumeni Zarerud" / "data" / "CodeTemplates.dci";
    // The checks run as an unprivileged user, and each failing step returns its own number, so the
    // QCOMPARE below shows which check failed.
    const int failed = lmbtest::runUnprivileged([&] {
        if (::access((install / "data").c_str(), W_OK) == 0)
            return 1; // the folder is writable after all: nothing would be shown
        if (codeTemplatesWritePath(install) != user)
            return 2;
        CodeTemplateList more = list;
        more.items.append({"d", "e", "f"});
        if (!more.save(codeTemplatesWritePath(install)))
            return 3;
        if (codeTemplatesReadPath(install) != user)
            return 4;
        // The per-user copy holds both templates.
        if (CodeTemplateList::load(codeTemplatesReadPath(install)).items.size() != 2)
            return 5;
        // The read-only install copy still holds the single template saved before.
        if (CodeTemplateList::load(install / "data" / "CodeTemplates.dci").items.size() != 1)
            return 6;
        return 0;
    });
    QCOMPARE(failed, 0);
    // Gives the owner back full rights on the data folder that the test made read-only.
    std::filesystem::permissions(install / "data", std::filesystem::perms::owner_all);
}

QTEST_MAIN(TestCodeTemplates)
#include "tst_code_templates.moc"
