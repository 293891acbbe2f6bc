// The script editor: its lines as the project's code lines, the error line painting, the status
// it reports, and files dropped on it.
#include "editor/code_editor.h"
#include "editor/text_search.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using editor::CodeEditor;

class TestCodeEditor : public QObject {
    Q_OBJECT
private slots:
    void linesRoundTrip_data();
    void linesRoundTrip();
    void setLinesIsNoEdit();
    void typingIsAnEdit();
    void errorLinePaintsWhiteOnDarkRed();
    void errorMarkDroppedWithoutRepaintKeepsThePaint();
    void caretAndReadOnlyStatus();
    void droppedFilesAreHandedOver();
    void bookmarksFollowTheirLines();
    void bookmarkKeys();
    void keysAUserWouldNotExpectAndReservedKeysAreUnbound();
};

namespace {

// The colours the editor draws at the start of a line: the error marker's background and the
// indicator's text colour, read back from Scintilla.
bool lineHasErrorMarker(CodeEditor& e, int line)
{
    return (e.markersAtLine(line - 1) & (1 << 1)) != 0;
}

bool lineHasErrorIndicator(CodeEditor& e, int line)
{
    const long pos = e.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line - 1);
    return e.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 9, pos) != 0;
}

// The drop handler as the viewport calls it.
class DropTarget : public CodeEditor {
public:
    void drop(QDropEvent* event) { dropEvent(event); }
};

} // namespace

void TestCodeEditor::linesRoundTrip_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("none") << QStringList{};
    QTest::newRow("one blank") << QStringList{" "};
    QTest::newRow("script") << QStringList{"procedure A;", "begin", "end;"};
    QTest::newRow("empty lines inside and at the end") << QStringList{"a", "", "b", ""};
    QTest::newRow("not ascii") << QStringList{"Caption := 'Français – ünïcödé';"};
}

void TestCodeEditor::linesRoundTrip()
{
    QFETCH(QStringList, lines);
    CodeEditor e;
    e.setLines(lines);
    QCOMPARE(e.lines(), lines);
}

void TestCodeEditor::setLinesIsNoEdit()
{
    CodeEditor e;
    QSignalSpy edits(&e, &CodeEditor::textEdited);
    e.setLines({"begin", "end."});
    QCOMPARE(edits.count(), 0);
    QVERIFY(!e.isUndoAvailable());
}

void TestCodeEditor::typingIsAnEdit()
{
    CodeEditor e;
    e.setLines({"begin"});
    QSignalSpy edits(&e, &CodeEditor::textEdited);
    e.setCaret(1, 6);
    e.insert(" end");
    QVERIFY(edits.count() >= 1);
    QCOMPARE(e.lines(), QStringList{"begin end"});
    QVERIFY(e.isUndoAvailable());
    e.undo();
    QCOMPARE(e.lines(), QStringList{"begin"});
}

void TestCodeEditor::errorLinePaintsWhiteOnDarkRed()
{
    CodeEditor e;
    e.setLines({"a", "b", "c"});
    e.setErrorLine(2);
    QCOMPARE(e.errorLine(), 2);
    QVERIFY(lineHasErrorMarker(e, 2));
    QVERIFY(lineHasErrorIndicator(e, 2));
    QVERIFY(!lineHasErrorMarker(e, 1));
    // $000080 in BGR is dark red, the text white.
    QCOMPARE(QColor(static_cast<QRgb>(e.SendScintilla(QsciScintillaBase::SCI_INDICGETFORE, 9))),
             QColor(0xFF, 0xFF, 0xFF));

    // Moving the mark repaints the old line and the new one.
    e.setErrorLine(3);
    QVERIFY(!lineHasErrorMarker(e, 2));
    QVERIFY(!lineHasErrorIndicator(e, 2));
    QVERIFY(lineHasErrorMarker(e, 3));
    e.setErrorLine(-1);
    QVERIFY(!lineHasErrorMarker(e, 3));
    QCOMPARE(e.paintedErrorLine(), -1);

    // A line past the end marks nothing.
    e.setErrorLine(40);
    QCOMPARE(e.paintedErrorLine(), -1);
}

void TestCodeEditor::errorMarkDroppedWithoutRepaintKeepsThePaint()
{
    CodeEditor e;
    e.setLines({"a", "b"});
    e.setErrorLine(1);
    e.setErrorLine(-1, false);
    QCOMPARE(e.errorLine(), -1);
    QCOMPARE(e.paintedErrorLine(), 1);
    QVERIFY(lineHasErrorMarker(e, 1));
    // Editing the script ends the highlight.
    e.setCaret(2, 2);
    e.show();
    QTest::keyClicks(&e, "x");
    QCOMPARE(e.lines(), (QStringList{"a", "bx"}));
    QCOMPARE(e.paintedErrorLine(), -1);
    QVERIFY(!lineHasErrorMarker(e, 1));
}

void TestCodeEditor::caretAndReadOnlyStatus()
{
    CodeEditor e;
    e.setLines({"first", "second line"});
    QSignalSpy status(&e, &CodeEditor::statusChanged);
    e.setCaret(2, 4);
    QCOMPARE(e.caretLine(), 2);
    QCOMPARE(e.caretColumn(), 4);
    QVERIFY(status.count() >= 1);
    // Out of range is kept inside the text.
    e.setCaret(9, 99);
    QCOMPARE(e.caretLine(), 2);
    QCOMPARE(e.caretColumn(), 12);

    status.clear();
    e.setReadOnly(true);
    QCOMPARE(status.count(), 1);
    e.show();
    QTest::keyClicks(&e, "xyz");
    QCOMPARE(e.lines(), (QStringList{"first", "second line"}));
    // Loading a project into a read-only editor still works.
    e.setLines({"other"});
    QCOMPARE(e.lines(), QStringList{"other"});
    QVERIFY(e.isReadOnly());
}

void TestCodeEditor::droppedFilesAreHandedOver()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.lmb");
    const QString b = dir.filePath("b.lmb");
    for (const QString& p : {a, b}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    DropTarget e;
    e.setLines({"keep"});
    QSignalSpy dropped(&e, &CodeEditor::filesDropped);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl::fromLocalFile(dir.filePath("gone"))});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    e.drop(&drop);
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.first().first().toStringList(), (QStringList{a, b}));
    // The paths are not pasted into the script.
    QCOMPARE(e.lines(), QStringList{"keep"});
}

void TestCodeEditor::bookmarksFollowTheirLines()
{
    CodeEditor e;
    e.setLines({"one", "two", "three", "four"});
    QVERIFY(e.setBookmark(0, 2, 3));
    QVERIFY(e.setBookmark(9, 4, 1));
    // Refused: a number beyond 9, lines outside the text.
    QVERIFY(!e.setBookmark(10, 1, 1));
    QVERIFY(!e.setBookmark(-1, 1, 1));
    QVERIFY(!e.setBookmark(3, 0, 1));
    QVERIFY(!e.setBookmark(3, 5, 1));
    QVERIFY(!e.isBookmarkSet(3));
    // Shown in the gutter, on their lines.
    QVERIFY(e.markersAtLine(1) & (1 << 2));
    QVERIFY(e.markersAtLine(3) & (1 << 11));

    // Lines inserted above move them; a replacing run over the line keeps them.
    e.setCaret(1, 1);
    e.insert("new\n");
    QCOMPARE(e.bookmarkLine(0), 3);
    QCOMPARE(e.bookmarkLine(9), 5);
    editor::SearchOptions o;
    o.replace = o.entireScope = true;
    editor::searchReplace(e, "t", "TT", o);
    QCOMPARE(e.bookmarkLine(0), 3);

    // As the project keeps them, and back.
    const project::Bookmarks marks = e.bookmarks();
    QCOMPARE(marks[0], (project::Bookmark{3, 3}));
    QCOMPARE(marks[9], (project::Bookmark{1, 5}));
    QVERIFY(!marks[1].isSet());
    CodeEditor other;
    other.setLines(e.lines());
    project::Bookmarks withOutside = marks;
    withOutside[4] = {1, 40}; // a line the text does not have
    withOutside[5] = {-1, 2}; // half set: not applied
    other.setBookmarks(withOutside);
    QCOMPARE(other.bookmarks(), marks);
    QVERIFY(other.gotoBookmark(0));
    QCOMPARE(other.caretLine(), 3);
    QCOMPARE(other.caretColumn(), 3);
    QVERIFY(!other.gotoBookmark(4));

    // New text drops them.
    other.setLines({"x"});
    QVERIFY(!other.isBookmarkSet(0));
    QCOMPARE(other.markersAtLine(0), 0u);
}

void TestCodeEditor::bookmarkKeys()
{
    CodeEditor e;
    e.setLines({"a", "bb", "ccc"});
    e.show();
    QSignalSpy toggled(&e, &CodeEditor::bookmarkToggled);
    e.setCaret(2, 2);
    // Ctrl+Shift+3 as a US keyboard reports it: the shifted symbol.
    QTest::keyClick(&e, Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(e.bookmarkLine(3), 2);
    QCOMPARE(toggled.count(), 1);
    e.setCaret(3, 1);
    QTest::keyClick(&e, Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(e.caretLine(), 2);
    QCOMPARE(e.caretColumn(), 2);
    // Toggling on the same line clears it.
    QTest::keyClick(&e, Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!e.isBookmarkSet(3));
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(e.lines(), (QStringList{"a", "bb", "ccc"}));
}

void TestCodeEditor::keysAUserWouldNotExpectAndReservedKeysAreUnbound()
{
    CodeEditor e;
    e.setLines({"first", "second"});
    e.show();
    const QList<int> bound = e.boundKeys();
    for (int key : editor::unexpectedDefaultKeys())
        QVERIFY2(!bound.contains(key), qPrintable(QKeySequence(key).toString()));
    e.setCaret(2, 1);
    QTest::keyClick(&e, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(&e, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(e.lines(), (QStringList{"first", "second"}));

    // The studio's menus take their keys from the editor, also after new bindings are applied.
    const int ctrlZ = editor::combinedKey(Qt::ControlModifier, Qt::Key_Z);
    const int ctrlJ = editor::combinedKey(Qt::ControlModifier, Qt::Key_J);
    QVERIFY(e.boundKeys().contains(ctrlZ));
    e.setReservedKeys({ctrlZ});
    QVERIFY(!e.boundKeys().contains(ctrlZ));
    e.applyKeystrokes({});
    QVERIFY(!e.boundKeys().contains(ctrlZ));
    QVERIFY(e.boundKeys().contains(ctrlJ));

    // A studio command's key is handed over instead of typed.
    QSignalSpy commands(&e, &CodeEditor::studioCommand);
    QTest::keyClick(&e, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(commands.count(), 1);
    QCOMPARE(commands.first().first().toInt(), int(editor::kTemplateCompletionCommand));
}

QTEST_MAIN(TestCodeEditor)
#include "tst_code_editor.moc"
