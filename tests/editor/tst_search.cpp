// Search and replace: each option and direction on a small text, regular expressions with groups,
// the answers to the confirmation, and the Edit menu's commands with their dialogs and remembered
// settings; go to line.
#include "editor/code_editor.h"
#include "editor/editor_search.h"
#include "editor/editor_ui.h"
#include "editor/search_dialogs.h"
#include "support/temp_home.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace editor;

// Each _data function adds the rows for the slot of the same name, and that slot runs once per
// row.
class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void searchOptions_data();
    void searchOptions();
    void regexReplaceWithGroups_data();
    void regexReplaceWithGroups();
    void confirmationAnswers_data();
    void confirmationAnswers();
    void identicalReplacementNeverAsksAndReplacingIsOneUndoStep();
    void badRegexIsRefused();
    void confirmationPlacement_data();
    void confirmationPlacement();
    void findDialogRemembersAndF3GoesOn();
    void historyKeepsTenAndMovesRepeats();
    void notFoundSaysSoAndCollapsesTheSelection();
    void replaceDialogThenF3OnlySearches();
    void settingsSurviveTheStore();
    void goToLine_data();
    void goToLine();
};

namespace {

// Answers every dialog through a function and records the boxes.
class ScriptedUi : public EditorUi {
public:
    // The default cancels, so a dialog that a test does not expect is simply dismissed.
    std::function<int(QDialog&)> onDialog = [](QDialog&) { return QDialog::Rejected; };
    QStringList boxes;
    // The status starts at "untouched", so a later empty value shows that the code cleared the
    // status.
    QString status = "untouched";
    void message(const QString& text, const QString& caption, Icon) override
    {
        boxes << caption + ": " + text;
    }
    int execDialog(QDialog& d) override { return onDialog(d); }
    void setStatusText(const QString& text) override { status = text; }
};

// The selection as "line:index-line:index".
QString selection(CodeEditor& e)
{
    // QScintilla's getSelection gives the anchor and end as line and index, or -1 for each of the
    // four when nothing is selected.
    int l1, i1, l2, i2;
    e.getSelection(&l1, &i1, &l2, &i2);
    return QString("%1:%2-%3:%4").arg(l1).arg(i1).arg(l2).arg(i2);
}

} // namespace

void TestSearch::searchOptions_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("select"); // an existing selection "l:i-l:i", or empty
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>(
        "flags"); // b backward, c case, w whole words, e entire scope, s selection, r regex
    QTest::addColumn<QString>("expected"); // the selection afterwards; empty: nothing found

    // line 0: "abc Abc xabc abc", line 1: "abc end"
    QTest::newRow("forward from the caret") << 0 << 1 << ""
                                            << "abc"
                                            << ""
                                            << "0:4-0:7";
    // With case on, "Abc" no longer counts, and the "abc" inside "xabc" at 0:9 does.
    QTest::newRow("case sensitive skips Abc") << 0 << 1 << ""
                                              << "abc"
                                              << "c"
                                              << "0:9-0:12";
    // From 0:5, with case and whole words on, "xabc" is skipped, leaving 0:13.
    QTest::newRow("whole words skip xabc") << 0 << 5 << ""
                                           << "abc"
                                           << "cw"
                                           << "0:13-0:16";
    // The match at 1:0-1:3 ends past the caret at 1:2, so the backward search takes the one at
    // 0:13.
    QTest::newRow("backward from the caret") << 1 << 2 << ""
                                             << "abc"
                                             << "b"
                                             << "0:13-0:16";
    // With entire scope, a backward search starts at the end of the text, where the last match is
    // 1:0.
    QTest::newRow("backward from the end of the text") << 0 << 0 << ""
                                                       << "abc"
                                                       << "be"
                                                       << "1:0-1:3";
    // With entire scope, a forward search starts at the top, whatever the caret.
    QTest::newRow("whole scope starts at the top") << 1 << 5 << ""
                                                   << "abc"
                                                   << "e"
                                                   << "0:0-0:3";
    // A search begins after the selected match, so the next case-insensitive hit is inside "xabc".
    QTest::newRow("forward after a selected match goes on") << 0 << 0 << "0:4-0:7"
                                                            << "abc"
                                                            << ""
                                                            << "0:9-0:12";
    // Backward, the search begins before the selection, so it finds "Abc" at 0:4.
    QTest::newRow("backward before a selected match") << 0 << 0 << "0:9-0:12"
                                                      << "abc"
                                                      << "b"
                                                      << "0:4-0:7";
    // Only 0:5-0:16 is searched, and the first case-sensitive "abc" in it is at 0:9.
    QTest::newRow("selected text only") << 0 << 0 << "0:5-0:16"
                                        << "abc"
                                        << "cs"
                                        << "0:9-0:12";
    QTest::newRow("regular expression") << 0 << 0 << ""
                                        << "x?a[bc]+\\s+e"
                                        << "re"
                                        << "1:0-1:5";
    QTest::newRow("regular expression, line start") << 0 << 3 << ""
                                                    << "^abc"
                                                    << "r"
                                                    << "1:0-1:3";
    QTest::newRow("not found") << 0 << 0 << ""
                               << "zzz"
                               << "e"
                               << "";
    // From 1:4 onwards, no "abc" is left.
    QTest::newRow("nothing after the caret") << 1 << 4 << ""
                                             << "abc"
                                             << ""
                                             << "";
    // The end of the text counts as a word boundary.
    QTest::newRow("whole word at the end of the text") << 0 << 0 << ""
                                                       << "end"
                                                       << "w"
                                                       << "1:4-1:7";
}

void TestSearch::searchOptions()
{
    QFETCH(int, line);
    QFETCH(int, index);
    QFETCH(QString, select);
    QFETCH(QString, search);
    QFETCH(QString, flags);
    QFETCH(QString, expected);
    CodeEditor e;
    e.setLines({"abc Abc xabc abc", "abc end"});
    e.setCursorPosition(line, index);
    if (!select.isEmpty()) {
        // The entry "l:i-l:i" is split on both separators into four numbers.
        const QStringList p = select.split(QRegularExpression("[:-]"));
        e.setSelection(p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toInt());
    }
    SearchOptions o;
    o.backward = flags.contains('b');
    o.caseSensitive = flags.contains('c');
    o.wholeWords = flags.contains('w');
    o.entireScope = flags.contains('e');
    o.selectedOnly = flags.contains('s');
    o.regex = flags.contains('r');
    // With an empty replacement, only the search runs; a positive result means a match was found.
    const int found = searchReplace(e, search, {}, o);
    QCOMPARE(found > 0, !expected.isEmpty());
    if (!expected.isEmpty())
        QCOMPARE(selection(e), expected);
}

void TestSearch::regexReplaceWithGroups_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    // The line "a=1, bb=22; x" gives each row its result; here the two groups swap around a colon.
    QTest::newRow("swapped groups") << "(\\w+)=(\\d+)"
                                    << "$2:$1"
                                    << "1:a, 22:bb; x";
    // The braces end the group number, so the 0 that follows is literal text: 1 becomes 10 and 22
    // becomes 220.
    QTest::newRow("braced group before a digit") << "(\\d+)"
                                                 << "${1}0"
                                                 << "a=10, bb=220; x";
    // "$$" gives a literal dollar, and "$0" gives the whole match.
    QTest::newRow("whole match and a dollar") << "\\d+"
                                              << "$$$0"
                                              << "a=$1, bb=$22; x";
    // With only one group, "$10" reads as group 1 followed by "0", so "bb" becomes "bb0".
    QTest::newRow("two digits name a missing group as one") << "(b+)"
                                                            << "$10"
                                                            << "a=1, bb0=22; x";
    // "; " is replaced by ";", a line break and one backslash, and the ", " is left alone.
    QTest::newRow("line break and backslash") << "; "
                                              << ";\\n\\\\"
                                              << "a=1, bb=22;\n\\x";
}

void TestSearch::regexReplaceWithGroups()
{
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    CodeEditor e;
    e.setLines({"a=1, bb=22; x"});
    SearchOptions o;
    // Entire scope makes the replacement start from the top and cover every match.
    o.regex = o.replace = o.entireScope = true;
    QVERIFY(searchReplace(e, pattern, replacement, o) > 0);
    QCOMPARE(e.text(), result);
}

void TestSearch::confirmationAnswers_data()
{
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QString>("answers"); // y yes, n no, a yes to all, c cancel
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("asked");
    // The first x is replaced, the second skipped, and "yes to all" replaces the third and fourth;
    // "é" never matches.
    QTest::newRow("yes, no, then yes to all") << false << "yna"
                                              << "y x y y é" << 3;
    QTest::newRow("cancel at once") << false << "c"
                                    << "x x x x é" << 1;
    QTest::newRow("no to every one") << false << "nnnn"
                                     << "x x x x é" << 4;
    // Backward, the last x is replaced first, and the cancel at the third stops the rest.
    QTest::newRow("backward: yes then cancel") << true << "yc"
                                               << "x x x y é" << 2;
    // Backward, the last x is skipped, and every earlier one is then replaced without asking.
    QTest::newRow("backward: yes to all") << true << "na"
                                          << "y y y x é" << 2;
}

void TestSearch::confirmationAnswers()
{
    QFETCH(bool, backward);
    QFETCH(QString, answers);
    QFETCH(QString, result);
    QFETCH(int, asked);
    CodeEditor e;
    e.setLines({"x x x x é"});
    SearchOptions o;
    o.replace = o.prompt = o.entireScope = true;
    o.backward = backward;
    int n = 0;
    QStringList selected;
    // The uppercase "X" still matches, because case sensitivity is off.
    searchReplace(e, "X", "y", o, [&](const PendingReplace& p) {
        selected << e.selectedText();
        const QChar a = answers.at(n++);
        Q_UNUSED(p);
        return a == 'y'   ? ReplaceAnswer::Replace
               : a == 'n' ? ReplaceAnswer::Skip
               : a == 'a' ? ReplaceAnswer::ReplaceAll
                          : ReplaceAnswer::Cancel;
    });
    QCOMPARE(n, asked);
    QCOMPARE(e.text(), result);
    QCOMPARE(selected, QStringList(asked, "x")); // each match is selected while it is asked about
}

void TestSearch::identicalReplacementNeverAsksAndReplacingIsOneUndoStep()
{
    CodeEditor e;
    e.setLines({"abc abc", "abc"});
    SearchOptions o;
    o.replace = o.prompt = o.entireScope = true;
    int asked = 0;
    const auto count = [&](const PendingReplace&) {
        ++asked;
        return ReplaceAnswer::ReplaceAll;
    };
    // A replacement equal to the match still counts 3 but asks nothing and leaves no undo step, so
    // the text is untouched.
    QCOMPARE(searchReplace(e, "abc", "abc", o, count), 3);
    QCOMPARE(asked, 0);
    QVERIFY(!e.isUndoAvailable());

    // One "yes to all" answer to the first question covers all three matches.
    QCOMPARE(searchReplace(e, "abc", "longer text", o, count), 3);
    QCOMPARE(asked, 1);
    QCOMPARE(e.lines(), (QStringList{"longer text longer text", "longer text"}));
    // A single undo brings back every replaced match at once.
    e.undo();
    QCOMPARE(e.lines(), (QStringList{"abc abc", "abc"}));
}

void TestSearch::badRegexIsRefused()
{
    CodeEditor e;
    e.setLines({"text"});
    SearchOptions o;
    o.regex = true;
    // An unclosed group must throw SearchPatternError rather than search.
    QVERIFY_THROWS_EXCEPTION(SearchPatternError, searchReplace(e, "(unclosed", {}, o));
}

void TestSearch::confirmationPlacement_data()
{
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QPoint>("match");
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QPoint>("expected");
    const QRect client(100, 100, 600, 300); // lower third starts below y = 300
    // The line height is 16, so the dialog is placed 16 plus a gap of 4 below the match, at y 170,
    // keeping the match's x.
    QTest::newRow("below the line") << client << QPoint(200, 150) << QSize(300, 80)
                                    << QPoint(200, 150 + 16 + 4);
    // 650 + 300 would pass the right edge at 700, so x becomes 700 - 300 = 400.
    QTest::newRow("pulled left to stay inside")
        << client << QPoint(650, 150) << QSize(300, 80) << QPoint(400, 170);
    // y 320 lies in the lower third, 300 to 400, so the dialog goes above the match: 320 - 80 - 4
    // = 236.
    QTest::newRow("above in the lower third")
        << client << QPoint(200, 320) << QSize(300, 80) << QPoint(200, 236);
    // The dialog is 800 wide against a client 600 wide, so it is centred: 100 + (600 - 800) / 2 =
    // 0.
    QTest::newRow("centred when as wide") << client << QPoint(650, 150) << QSize(800, 80) << QPoint(0, 170);
}

void TestSearch::confirmationPlacement()
{
    QFETCH(QRect, client);
    QFETCH(QPoint, match);
    QFETCH(QSize, dialog);
    QFETCH(QPoint, expected);
    QCOMPARE(confirmDialogPosition(client, match, 16, dialog), expected);
}

void TestSearch::findDialogRemembersAndF3GoesOn()
{
    CodeEditor e;
    e.setLines({"one two", "two one two"});
    // The word at the caret is offered as the search text.
    e.setCursorPosition(1, 0); // on "two"
    ScriptedUi ui;
    EditorSearch s(&e, ui);
    s.settings().regex = true; // remembered, but the dialog starts unticked
    QString prefilled;
    bool regexTicked = true;
    ui.onDialog = [&](QDialog& d) {
        auto& dlg = static_cast<TTextSearchDialog&>(d);
        prefilled = dlg.searchText();
        regexTicked = dlg.regex();
        // Whole words is ticked before OK, so it should be stored.
        dlg.setWholeWords(true);
        dlg.accept();
        return QDialog::Accepted;
    };
    s.find();
    QCOMPARE(prefilled, QString("two"));
    QVERIFY(!regexTicked);
    QVERIFY(!s.settings().regex); // OK stores the unticked state
    QVERIFY(s.settings().wholeWords);
    QCOMPARE(s.settings().searchHistory, QStringList{"two"});
    // The first "two" in the text is at 0:4, even though the caret was at 1:0.
    QCOMPARE(selection(e), QString("0:4-0:7")); // the first search covers the whole text
    QVERIFY(s.fromCaretNextTime());
    // F3 goes on from the selection, and Shift+F3 goes back from it.
    s.findNext();
    QCOMPARE(selection(e), QString("1:0-1:3"));
    s.findNext();
    QCOMPARE(selection(e), QString("1:8-1:11"));
    s.findPrevious();
    QCOMPARE(selection(e), QString("1:0-1:3"));
    QVERIFY(ui.boxes.isEmpty());
    // The status was cleared to an empty string rather than left at "untouched".
    QCOMPARE(ui.status, QString());
}

void TestSearch::historyKeepsTenAndMovesRepeats()
{
    CodeEditor e;
    e.setLines({"text"});
    ScriptedUi ui;
    EditorSearch s(&e, ui);
    QString next;
    ui.onDialog = [&](QDialog& d) {
        // Each find's dialog is given the next text and accepted.
        static_cast<TTextSearchDialog&>(d).setSearchText(next);
        d.accept();
        return QDialog::Accepted;
    };
    for (int i = 1; i <= 12; ++i) {
        next = QString("w%1").arg(i);
        s.find();
    }
    // Twelve different texts leave only the ten newest, newest first: w12 down to w3.
    QCOMPARE(s.settings().searchHistory.size(), 10);
    QCOMPARE(s.settings().searchHistory.first(), QString("w12"));
    QCOMPARE(s.settings().searchHistory.last(), QString("w3"));
    // A repeated text moves to the front instead of being added twice, so the size stays 10.
    next = "w5";
    s.find();
    QCOMPARE(s.settings().searchHistory.size(), 10);
    QCOMPARE(s.settings().searchHistory.mid(0, 2), (QStringList{"w5", "w12"}));
    QCOMPARE(s.settings().searchHistory.count("w5"), 1);
}

void TestSearch::notFoundSaysSoAndCollapsesTheSelection()
{
    CodeEditor e;
    e.setLines({"alpha beta"});
    e.setSelection(0, 1, 0, 4);
    ScriptedUi ui;
    EditorSearch s(&e, ui);
    s.settings().searchText = "zzz";
    // With a stored text, F3 searches at once, without a dialog.
    s.findNext();
    QCOMPARE(ui.status, QString("Text not found"));
    QCOMPARE(ui.boxes, QStringList{"Information: Search string \"zzz\" not found !"});
    QVERIFY(!e.hasSelectedText());
    // The selection 0:1-0:4 is dropped; forward leaves the caret at column 5, and backward, from
    // the same selection, at column 2.
    QCOMPARE(e.caretColumn(), 5);
    e.setSelection(0, 1, 0, 4);
    s.findPrevious();
    QCOMPARE(e.caretColumn(), 2);
    // Without a stored text, F3 opens the dialog instead.
    s.settings().searchText.clear();
    bool opened = false;
    ui.onDialog = [&](QDialog&) {
        opened = true;
        return QDialog::Rejected;
    };
    s.findNext();
    QVERIFY(opened);
}

void TestSearch::replaceDialogThenF3OnlySearches()
{
    CodeEditor e;
    e.setLines({"cat cat cat"});
    ScriptedUi ui;
    EditorSearch s(&e, ui);
    int confirmations = 0;
    ui.onDialog = [&](QDialog& d) {
        // qobject_cast tells the replace dialog apart from the confirmation dialogs that follow
        // it.
        if (auto* r = qobject_cast<TTextReplaceDialog*>(&d)) {
            r->setSearchText("cat");
            r->setReplaceText("dog");
            r->accept();
            return int(QDialog::Accepted);
        }
        auto* c = qobject_cast<TConfirmReplaceDialog*>(&d);
        Q_ASSERT(c);
        ++confirmations;
        Q_ASSERT(c->question() == "Replace this occurence of \"cat\"?");
        // The first match is refused and the next two accepted, which leaves the first "cat".
        return confirmations == 1 ? int(TConfirmReplaceDialog::No) : int(TConfirmReplaceDialog::Yes);
    };
    s.replace();
    QCOMPARE(confirmations, 3);
    QCOMPARE(e.text(), QString("cat dog dog"));
    QCOMPARE(s.settings().replaceHistory, QStringList{"dog"});
    e.setCursorPosition(0, 0);
    // After a replace, F3 only searches: no question is asked, the text stays as it is, and "cat"
    // at 0:0 is selected.
    s.findNext();
    QCOMPARE(confirmations, 3);
    QCOMPARE(e.text(), QString("cat dog dog"));
    QCOMPARE(e.selectedText(), QString("cat"));
}

void TestSearch::settingsSurviveTheStore()
{
    lmbtest::TempHome home;
    SearchSettings s;
    // The chained assignment sets all three flags to true.
    s.backwards = s.wholeWords = s.regex = true;
    s.searchText = "find me";
    s.searchHistory = {"find me", "b", "c"};
    s.replaceText = "r";
    s.replaceHistory = {"r"};
    s.write();
    const SearchSettings back = SearchSettings::read();
    QVERIFY(back.backwards && back.wholeWords && back.regex);
    // Flags that were never set must read back as false.
    QVERIFY(!back.caseSensitive && !back.fromCaret && !back.selectionOnly && !back.textAtCaret);
    QCOMPARE(back.searchText, s.searchText);
    QCOMPARE(back.searchHistory, s.searchHistory);
    QCOMPARE(back.replaceHistory, s.replaceHistory);
}

void TestSearch::goToLine_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("line");
    // The text has five lines, and entries are 1-based; "999" stops at the last line, while "0"
    // and a non-number go to the first.
    QTest::newRow("a line") << "3" << 3;
    QTest::newRow("blanks around") << " 2 " << 2;
    QTest::newRow("not a number goes to the first line") << "abc" << 1;
    QTest::newRow("beyond the text goes to the last line") << "999" << 5;
    QTest::newRow("zero") << "0" << 1;
}

void TestSearch::goToLine()
{
    QFETCH(QString, entry);
    QFETCH(int, line);
    CodeEditor e;
    e.setLines({"a", "b", "c", "d", "e"});
    e.setCursorPosition(3, 1);
    ScriptedUi ui;
    EditorSearch s(&e, ui);
    QString startedWith, title;
    ui.onDialog = [&](QDialog& d) {
        auto& f = static_cast<TGotoLineForm&>(d);
        startedWith = f.edit()->text();
        title = f.windowTitle();
        f.edit()->setText(entry);
        return QDialog::Accepted;
    };
    // The ampersand of the menu caption is dropped from the dialog title.
    s.goToLine("&Go to ...");
    QCOMPARE(startedWith, QString("4"));
    QCOMPARE(title, QString("Go to ..."));
    // caretLine is compared with the 1-based entries, and the caret's column of 1 is kept.
    QCOMPARE(e.caretLine(), line);
    QCOMPARE(e.caretColumn(), 1);
}

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestSearch)
#include "tst_search.moc"
