// Completion and parameter hints: what is offered at each caret position of a small script against
// a data folder of small lists, the script's own declarations, the pop-ups driven by keys, and
// jumping to declarations.
#include "editor/code_completion.h"
#include "editor/code_editor.h"
#include "editor/completion_popup.h"
#include "support/temp_home.h"

#include <QListWidget>
#include <QTest>

using editor::CodeCompletion;
using editor::CodeEditor;
using editor::CompletionSource;

class TestCompletion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void offeredAtCaret_data();
    void offeredAtCaret();
    void paramHint_data();
    void paramHint();
    void listFilesFoundWithoutRegardToCase();
    void formattedRows();
    void scriptDeclarationsTakePart();
    void popupNarrowsAndInserts();
    void automaticOpeningWaitsAndAnyKeyCancelsIt();
    void hintFollowsTheCaretWithTheCurrentParameterInBold();
    void jumpToDeclaration();

private:
    // One temporary home for the whole test class, filled once by initTestCase and shared by every
    // test function.
    std::unique_ptr<lmbtest::TempHome> m_home;
    QString m_data;
};

namespace {

// Builds one list entry as three CRLF-ended lines; record("property", "ButtonMember", ": Integer")
// gives "property\r\nButtonMember\r\n: Integer\r\n".
std::string record(const char* kind, const char* name, const char* rest)
{
    return std::string(kind) + "\r\n" + name + "\r\n" + rest + "\r\n";
}

// A form named Form1 with a button and a label.
std::vector<CompletionSource::FormObject> form()
{
    // Object name and class pairs handed to CompletionSource::setForm; these give the first rows
    // of the general list.
    return {{"Form1", "TForm"}, {"Button1", "TButton"}, {"Label1", "TLabel"}};
}

// Designer form information for CodeCompletion's form provider; it lists Button1 as its only
// component.
script::DesignFormInfo formInfo()
{
    script::DesignFormInfo f;
    f.form.name = "Form1";
    f.form.className = "TForm";
    f.components.push_back({"Button1", "TButton", {}, {}});
    return f;
}

} // namespace

void TestCompletion::initTestCase()
{
    m_home = std::make_unique<lmbtest::TempHome>();
    // Every list file is written under the data folder that m_data points to.
    const std::string d = "data/";
    // One row per list, named after its class, so the order of the lists shows in the insert list.
    for (const char* cls :
         {"TButton", "TWinControl", "TObject", "TPersistent", "TControl", "TComponent", "TForm",
          "TInternalPlayList", "TStringList", "TLabel", "TCustomLabel", "TScrollingWinControl"})
        m_home->writeFile(d + "code/" + cls + ".lst",
                          record("property", (std::string(cls + 1) + "Member").c_str(), ": Integer"));
    // The upper-case file name can only be found through the case-blind lookup, and its row shows
    // up for InternalPlayList.
    m_home->writeFile(d + "code/TSTRINGS.LST", record("function", "StringsMember", "(S: string): Integer;"));
    m_home->writeFile(d + "funcs.lst", record("function", "Abs", "(X: Extended): Extended;") +
                                           record("procedure", "ShowMessage", "(const Msg: string);"));
    // Each function name is followed by one line of its parameters, quoted and separated by
    // commas: three for F, two for G.
    m_home->writeFile(d + "paramcompletion.lst", "F\r\n\"A: Integer;\",\"B: string;\",\"C: Boolean\"\r\n"
                                                 "G\r\n\"X: Integer;\",\"Y: Integer\"\r\n");
    m_data = QString::fromStdString((m_home->root() / "data").string());
}

void TestCompletion::offeredAtCaret_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    // Columns are 1-based: "  Button1." has 10 characters, so column 11 is just after the dot.
    QTest::addColumn<QStringList>("offered"); // insert list; "cancelled" for no pop-up

    // Expected order of the class lists read for a TButton, one row per list.
    const QStringList button{"ButtonMember",     "WinControlMember", "ObjectMember",
                             "PersistentMember", "ControlMember",    "ComponentMember"};
    // The form's lists also take in TScrollingWinControl, fourth in the order.
    const QStringList formRows{
        "FormMember",       "WinControlMember", "ObjectMember",   "ScrollingWinControlMember",
        "PersistentMember", "ControlMember",    "ComponentMember"};
    const QStringList general{"Form1", "Button1", "Label1", "Abs", "ShowMessage"};
    QTest::newRow("dot after a button at the line end") << "  Button1." << 11 << button;
    QTest::newRow("dot after the form's name") << "Form1." << 7 << formRows;
    // "self" in lower case and MainForm both stand for the form.
    QTest::newRow("dot after Self") << "  self." << 8 << formRows;
    QTest::newRow("dot after MainForm") << "MainForm." << 10 << formRows;
    QTest::newRow("dot after InternalPlayList")
        << "InternalPlayList." << 18
        << QStringList{"InternalPlayListMember", "StringsMember", "StringListMember"};
    // A class name gives only that class's own list, not the rows of the other lists an object of
    // that class gets.
    QTest::newRow("class name in other letter case") << "tbutton." << 9 << QStringList{"ButtonMember"};
    // With part of a member typed, the source still offers the full list; narrowing by the typed
    // letters is left to the pop-up.
    QTest::newRow("inside a member name") << "  Button1.Ca" << 13 << button;
    QTest::newRow("after a space") << "x := " << 6 << QStringList{"cancelled"};
    QTest::newRow("after =") << "if a =" << 7 << QStringList{"cancelled"};
    QTest::newRow("after :") << "x:" << 3 << QStringList{"cancelled"};
    // Column 1 is before the line's first character; the general list is form objects followed by
    // funcs.lst.
    QTest::newRow("start of a line") << "  Button1" << 1 << general;
    QTest::newRow("empty line") << "" << 1 << general;
    // The word before the caret does not narrow the general list either.
    QTest::newRow("word at the line start") << "Sho" << 4 << general;
    // The caret sits after the dot but text follows it, so "Button1.Caption" as a whole is looked
    // up, finds nothing, and gives an empty list rather than a cancelled one.
    QTest::newRow("dot with text after it: the whole line is the object")
        << "Button1.Caption" << 9 << QStringList{};
    QTest::newRow("unknown object") << "Nothing." << 9 << QStringList{};
}

void TestCompletion::offeredAtCaret()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QStringList, offered);
    CompletionSource source(m_data);
    source.setForm(form());
    const editor::CompletionList list = source.complete(line, column);
    if (offered == QStringList{"cancelled"}) {
        QVERIFY(list.cancelled);
        return;
    }
    QVERIFY(!list.cancelled);
    QCOMPARE(list.insert, offered);
    // Display rows and insert texts run in parallel, one display row for each insert text.
    QCOMPARE(list.display.size(), list.insert.size());
}

void TestCompletion::paramHint_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("function"); // empty: no hint
    // 0-based number of the parameter the caret is in.
    QTest::addColumn<int>("index");

    QTest::newRow("after the parenthesis") << "  F("
                                           << "F" << 0;
    QTest::newRow("after two commas") << "  F(1, 2, "
                                      << "F" << 2;
    // The closed call G(1, 2) adds no commas to F, so the caret is in F's second parameter.
    QTest::newRow("closed inner call") << "F(G(1, 2), "
                                       << "F" << 1;
    QTest::newRow("open inner call of a listed function") << "F(1, G(3, "
                                                          << "G" << 1;
    // H is not in paramcompletion.lst, so its commas are counted as F's: two commas, index 2.
    QTest::newRow("open inner call of an unlisted function counts its commas") << "F(H(1, 2, "
                                                                               << "F" << 2;
    // The name is reported as typed, while the lookup ignores case.
    QTest::newRow("letter case of the name") << "x := f(1, "
                                             << "f" << 1;
    QTest::newRow("no call") << "x := 1"
                             << "" << 0;
    QTest::newRow("unlisted call") << "H(1, "
                                   << "" << 0;
}

void TestCompletion::paramHint()
{
    QFETCH(QString, line);
    QFETCH(QString, function);
    QFETCH(int, index);
    CompletionSource source(m_data);
    source.loadStartupLists();
    // Column size + 1 (1-based) puts the caret at the end of the line.
    const editor::ParamHint hint = source.paramHint(line, static_cast<int>(line.size()) + 1);
    QCOMPARE(hint.found, !function.isEmpty());
    if (!hint.found)
        return;
    QCOMPARE(hint.function, function);
    QCOMPARE(hint.index, index);
    // The items are the parameters listed for the function: two for G, three for F.
    QCOMPARE(hint.items.size(), function.compare("G", Qt::CaseInsensitive) == 0 ? 2 : 3);
}

void TestCompletion::listFilesFoundWithoutRegardToCase()
{
    // Each part of the relative path is matched without regard to case, and the name as it is on
    // disk comes back.
    QVERIFY(editor::findFileNoCase(m_data, "code/TStrings.lst").endsWith("code/TSTRINGS.LST"));
    QVERIFY(editor::findFileNoCase(m_data, "CODE/tbutton.LST").endsWith("code/TButton.lst"));
    QVERIFY(editor::findFileNoCase(m_data, "ParamCompletion.lst").endsWith("paramcompletion.lst"));
    QVERIFY(editor::findFileNoCase(m_data, "code/TMissing.lst").isEmpty());
    // An empty string means no match, whether the file or the base folder is missing.
    QVERIFY(editor::findFileNoCase(m_data + "/nowhere", "funcs.lst").isEmpty());
}

void TestCompletion::formattedRows()
{
    // "\color{clteal}" sets teal, "\column{}" starts the next column, and
    // "\style{+B}"/"\style{-B}" turn bold on and off, so this row splits into three runs.
    const QList<editor::FormattedRun> runs = editor::parseFormattedRow(
        "\\color{clteal}property \\column{}\\color{clWindowText}\\style{+B}Caption\\style{-B}: string");
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs[0].text, QString("property "));
    QCOMPARE(runs[0].color, QColor(0x00, 0x80, 0x80));
    QCOMPARE(runs[0].column, 0);
    QCOMPARE(runs[1].text, QString("Caption"));
    QVERIFY(runs[1].bold);
    // clWindowText leaves the colour invalid, that is the default text colour.
    QVERIFY(!runs[1].color.isValid());
    QCOMPARE(runs[1].column, 1);
    QCOMPARE(runs[2].text, QString(": string"));
    QVERIFY(!runs[2].bold);
    // In plain text "\column{}" becomes a space and an unknown command is kept literally.
    QCOMPARE(editor::plainTextOfRow("a\\column{}b\\unknown{x}"), QString("a b\\unknown{x}"));
}

void TestCompletion::scriptDeclarationsTakePart()
{
    CodeEditor e;
    // The trailing numbers are the 1-based rows passed to complete() and paramHint() below.
    e.setLines({"var Counter: Integer; Lbl: TLabel;",          // 1
                "function MakeLabel(N: Integer): TLabel;",     // 2
                "var Local: TButton;",                         // 3
                "begin",                                       // 4
                "  Result := Lbl;",                            // 5
                "end;",                                        // 6
                "procedure Use(A: Integer; const S: string);", // 7
                "begin",                                       // 8
                "end;"});
    CodeCompletion cc(&e);
    cc.source() = CompletionSource(m_data);
    cc.source().loadStartupLists();
    cc.setFormProvider([] { return std::optional<script::DesignFormInfo>(formInfo()); });
    // Compiles the script with the form from the provider and collects its declarations.
    cc.refreshSymbols();
    QVERIFY2(cc.symbols().compiled(), "the script should compile");
    // The source gets a pointer to cc.symbols(), so later refreshSymbols() calls reach it without
    // calling setSymbols again.
    cc.source().setSymbols(&cc.symbols());
    cc.source().setForm(form());

    const auto members = [&](const QString& line, int row) {
        // The third argument is the 1-based row, which decides the routine whose declarations are
        // visible.
        return cc.source().complete(line, line.size() + 1, row).insert;
    };
    // A global variable, a local one, a function result and Result inside that function.
    QCOMPARE(members("  Lbl.", 8).value(0), QString("LabelMember"));
    QVERIFY(members("  Lbl.", 8).contains("CustomLabelMember"));
    // TCustomLabel's list comes before TControl's for a TLabel.
    QVERIFY(members("  Lbl.", 8).indexOf("CustomLabelMember") <
            members("  Lbl.", 8).indexOf("ControlMember"));
    QCOMPARE(members("  Local.", 5).value(0), QString("ButtonMember"));
    // Row 8 is inside Use, where MakeLabel's local Local is not declared.
    QCOMPARE(members("  Local.", 8), QStringList{}); // not visible in another routine
    // A call gives its function's result type, TLabel.
    QCOMPARE(members("  MakeLabel(1).", 8).value(0), QString("LabelMember"));
    QCOMPARE(members("  Result.", 5).value(0), QString("LabelMember"));

    // The general list: form objects, then the script's names visible there, then funcs.lst.
    const editor::CompletionList general = cc.source().complete("", 1, 5);
    QCOMPARE(general.insert.mid(0, 3), (QStringList{"Form1", "Button1", "Label1"}));
    for (const char* name : {"Counter", "Lbl", "MakeLabel", "Use", "N", "Local"})
        QVERIFY2(general.insert.contains(name), name);
    QVERIFY(!general.insert.contains("A")); // a parameter of another routine
    QVERIFY(general.insert.indexOf("Use") < general.insert.indexOf("Abs"));
    const QString useRow = general.display.at(general.insert.indexOf("Use"));
    // The row shows the declaration as rebuilt from the compiled symbols, which spell the type
    // "String" although the script writes "string".
    QVERIFY2(editor::plainTextOfRow(useRow).contains("Use(A: Integer; const S: String);"),
             qPrintable(useRow));

    // The script's routines have parameter hints too.
    const editor::ParamHint hint = cc.source().paramHint("  Use(1, ", 10, 8);
    QVERIFY(hint.found);
    QCOMPARE(hint.index, 1);
    // Each parameter keeps its ";" except the last.
    QCOMPARE(hint.items, (QStringList{"A: Integer;", "const S: String"}));

    // A line being typed does not compile; what was declared stays known.
    e.setLines({"var Counter: Integer; Lbl: TLabel;", "procedure P;", "begin", "  Lbl.", "end;",
                "var Later: TButton;"});
    cc.refreshSymbols();
    // The open "Lbl." line stops the script from compiling.
    QVERIFY(!cc.symbols().compiled());
    QCOMPARE(members("  Lbl.", 4).value(0), QString("LabelMember"));
    // MakeLabel is no longer in the text, yet it is still offered from the last compiled reading.
    QVERIFY(cc.source().complete("", 1, 4).insert.contains("MakeLabel")); // from the last good reading
}

void TestCompletion::popupNarrowsAndInserts()
{
    CodeEditor e;
    e.resize(400, 200);
    e.show();
    CodeCompletion cc(&e);
    cc.source() = CompletionSource(m_data);
    cc.setFormProvider([] { return std::optional<script::DesignFormInfo>(formInfo()); });
    e.setLines({"  Button1.Co"});
    e.setCursorPosition(0, 12);
    // Ctrl+Space opens the pop-up at once.
    QTest::keyClick(&e, Qt::Key_Space, Qt::ControlModifier);
    editor::CompletionPopup* popup = cc.completionPopup();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->title(), QString("Code Completion"));
    // The pop-up shows only the rows that start with "Co": ControlMember and ComponentMember.
    QCOMPARE(popup->visibleCount(), 2); // only the "Co" rows
    QCOMPARE(popup->currentInsert(), QString("ControlMember"));
    QTest::keyClicks(&e, "m");
    // Typing "m" narrows the rows to ComponentMember; QTRY allows the narrowing to happen after
    // the key event is handled.
    QTRY_COMPARE(popup->visibleCount(), 1);
    QCOMPARE(popup->currentInsert(), QString("ComponentMember"));
    QTest::keyClick(&e, Qt::Key_Return);
    QVERIFY(!popup->isVisible());
    // The typed "Co" plus "m" is replaced by the whole member name.
    QCOMPARE(e.lines(), QStringList{"  Button1.ComponentMember"});

    // A character that ends a word completes, then is typed.
    e.setLines({"  Button1.Bu"});
    e.setCursorPosition(0, 12);
    QTest::keyClick(&e, Qt::Key_Space, Qt::ControlModifier);
    // "Bu" leaves ButtonMember as the current row; ":" inserts it and is then typed after it.
    QTest::keyClicks(&e, ":");
    QCOMPARE(e.lines(), QStringList{"  Button1.ButtonMember:"});

    // Escape closes without inserting; after a space nothing opens.
    e.setLines({"  Button1."});
    e.setCursorPosition(0, 10);
    QTest::keyClick(&e, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(popup->isVisible());
    QTest::keyClick(&e, Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    QCOMPARE(e.lines(), QStringList{"  Button1."});
    e.setLines({"x := "});
    e.setCursorPosition(0, 5);
    // After a space the source cancels, so Ctrl+Space opens nothing.
    QTest::keyClick(&e, Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(!popup->isVisible());
}

void TestCompletion::automaticOpeningWaitsAndAnyKeyCancelsIt()
{
    CodeEditor e;
    e.show();
    CodeCompletion cc(&e);
    cc.source() = CompletionSource(m_data);
    cc.setFormProvider([] { return std::optional<script::DesignFormInfo>(formInfo()); });
    // The pop-up opens 30 ms after the trigger rather than at once.
    cc.setCompletionDelay(30);
    QTest::keyClicks(&e, "Button1.");
    // Right after the dot the delay has not run out yet.
    QVERIFY(!cc.completionPopup()->isVisible());
    QTRY_VERIFY(cc.completionPopup()->isVisible());
    QCOMPARE(cc.completionPopup()->currentInsert(), QString("ButtonMember"));
    cc.closePopups();

    // Empties the editor so the next keys start on a blank buffer.
    e.setLines({});
    QTest::keyClicks(&e, "Button1.C");
    // "C" typed within the delay stops the pending opening; 80 ms is well past the 30 ms delay.
    QTest::qWait(80);
    QVERIFY(!cc.completionPopup()->isVisible());
}

void TestCompletion::hintFollowsTheCaretWithTheCurrentParameterInBold()
{
    CodeEditor e;
    e.show();
    CodeCompletion cc(&e);
    cc.source() = CompletionSource(m_data);
    cc.source().loadStartupLists();
    cc.setParamDelay(10);
    // After "F(" the hint for F appears once the 10 ms parameter delay has passed.
    QTest::keyClicks(&e, "F(");
    editor::ParamHintPopup* hint = cc.paramPopup();
    QTRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->current(), 0);
    QTest::keyClicks(&e, "1, 2, ");
    // Two commas put the caret in F's third parameter.
    QTRY_COMPARE(hint->current(), 2);
    QVERIFY2(hint->hintText().contains("<b>C: Boolean</b>"), qPrintable(hint->hintText()));
    // The earlier parameters are joined with a space after each ";".
    QVERIFY(hint->hintText().contains("A: Integer; B: string; "));
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClick(&e, Qt::Key_Backspace);
    // The two backspaces remove ", ", leaving "F(1, 2" with one comma, index 1.
    QTRY_COMPARE(hint->current(), 1);
    QTest::keyClicks(&e, "); x");
    // ")" closes the call, and the hint is gone once the caret is past it.
    QTRY_VERIFY(!hint->isVisible());
}

void TestCompletion::jumpToDeclaration()
{
    CodeEditor e;
    e.resize(500, 300);
    e.show();
    // Waits until the window is shown, so the pixel positions taken from Scintilla below fit the
    // real view.
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.setLines({"var Total: Integer;",           // 1
                "procedure AddOne(N: Integer);", // 2
                "var Step: Integer;",            // 3
                "begin",                         // 4
                "  Step := N;",                  // 5
                "  Total := Total + Step;",      // 6
                "end;",                          // 7
                "procedure Run;",                // 8
                "begin",                         // 9
                "  AddOne(1);",                  // 10
                "end;"});
    CodeCompletion cc(&e);
    struct Case {
        // toLine and toIndex are 0-based too.
        int line, index; // 0-based place of the click
        int toLine, toIndex;
    };
    // Case by case: AddOne at index 4 of "  AddOne(1);" goes to index 10 of its procedure line;
    // Total at 3 goes to "var Total" index 4; Step at 21 goes to "var Step" index 4; N at 10 goes
    // to index 17, the parameter in "procedure AddOne(N".
    for (const Case& c : {Case{9, 4, 1, 10}, Case{5, 3, 0, 4}, Case{5, 21, 2, 4}, Case{4, 10, 1, 17}}) {
        e.setCursorPosition(c.line, c.index);
        QTest::keyClick(&e, Qt::Key_Up, Qt::AltModifier);
        int line = 0, index = 0;
        e.getCursorPosition(&line, &index);
        QCOMPARE(line, c.toLine);
        QCOMPARE(index, c.toIndex);
    }
    // A name the script does not declare leaves the caret where it is.
    e.setCursorPosition(9, 0);
    QVERIFY(!cc.jumpToDeclaration(0, 1)); // "var"
    // Ctrl+click on the call.
    const long pos = e.positionFromLineIndex(9, 4);
    // Small pixel offsets move the point from the character's corner into its cell.
    const QPoint p(static_cast<int>(e.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos)) + 2,
                   static_cast<int>(e.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos)) + 4);
    QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::ControlModifier, p);
    int line = 0, index = 0;
    e.getCursorPosition(&line, &index);
    // Ctrl+click on the AddOne call lands on its declaration line.
    QCOMPARE(line, 1);
}

QTEST_MAIN(TestCompletion)
#include "tst_completion.moc"
