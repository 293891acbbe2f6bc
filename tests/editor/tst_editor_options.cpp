// Editor.opt: the options object in text form, read back, applied to the editor, and kept when the
// file is damaged.
#include "editor/code_editor.h"
#include "editor/editor_keys.h"
#include "editor/editor_options.h"
#include "support/temp_home.h"
#include "support/unprivileged.h"
#include "vcl/component.h"

#include <QTest>
#include <Qsci/qscicommand.h>

using editor::EditorOptions;

class TestEditorOptions : public QObject {
    Q_OBJECT
private slots:
    void savedOptionsReadBackAndApply();
    void damagedOrMissingFileGivesTheBuiltInOptions();
    void unwritableInstallFolderUsesThePerUserFolder();
    void templateKeyIsAddedOnReadingAndLeftOutOfTheFile();
    void storedShortCuts_data();
    void storedShortCuts();
};

void TestEditorOptions::savedOptionsReadBackAndApply()
{
    lmbtest::TempHome home;
    EditorOptions options;
    // Options are set by dotted names that match the stored properties.
    options.container().setInteger("TabWidth", 4);
    options.container().setInteger("Font.Size", 14);
    options.container().setInteger("RightEdge", 100);
    options.container().setBoolean("Gutter.Visible", false);
    const auto file = home.root() / "Editor.opt";
    QVERIFY(options.save(file));
    const std::string text = lmbtest::readFile(file);
    // rfind(..., 0) == 0 checks that the text begins with the object header.
    QVERIFY2(text.rfind("object SynEditOptions: TSynEditorOptionsContainer", 0) == 0, text.c_str());
    QVERIFY(text.find("TabWidth = 4") != std::string::npos);

    EditorOptions back = EditorOptions::load(file);
    QCOMPARE(back.container().integer("TabWidth"), 4);
    QCOMPARE(back.container().integer("RightEdge"), 100);
    editor::CodeEditor e;
    // applyTo maps the options onto the editor: TabWidth, RightEdge as the edge column, Font.Size
    // as the point size, and Gutter.Visible false as a margin 0 width of 0.
    back.applyTo(e);
    QCOMPARE(e.tabWidth(), 4);
    QCOMPARE(e.edgeColumn(), 100);
    QCOMPARE(e.editorFont().pointSize(), 14);
    QCOMPARE(e.marginWidth(0), 0);
    // Written again, the file reads the same.
    QVERIFY(back.save(home.root() / "again.opt"));
    // Saving what was read gives the same bytes as the first save.
    QCOMPARE(lmbtest::readFile(home.root() / "again.opt"), text);
}

void TestEditorOptions::damagedOrMissingFileGivesTheBuiltInOptions()
{
    lmbtest::TempHome home;
    for (const char* bytes :
         {"object X: TForm\r\nend\r\n", "garbage",
          "object SynEditOptions: TSynEditorOptionsContainer\r\n  TabWidth = 'x'\r\nend\r\n"}) {
        const auto file = home.writeFile("Editor.opt", bytes);
        EditorOptions o = EditorOptions::load(file);
        // 8 is the built-in tab width.
        QCOMPARE(o.container().integer("TabWidth"), 8);
        QVERIFY(o.container().boolean("Gutter.ShowLineNumbers"));
    }
    // A file that does not exist also gives the built-in options.
    EditorOptions none = EditorOptions::load(home.root() / "none.opt");
    QCOMPARE(none.container().integer("TabWidth"), 8);
}

void TestEditorOptions::unwritableInstallFolderUsesThePerUserFolder()
{
    lmbtest::TempHome home;
    const auto install = home.root() / "install";
    std::filesystem::create_directories(install);
    // While the folder is writable, both paths are the install folder's file even though that file
    // does not exist yet.
    QCOMPARE(editor::editorOptionsWritePath(install), install / "Editor.opt");
    QCOMPARE(editor::editorOptionsReadPath(install), install / "Editor.opt");
    // A read-only install folder, seen by an ordinary user (root writes there all the same).
    lmbtest::handToUnprivileged(home.root());
    // Only read and search rights remain for the owner, so an ordinary user cannot write there.
    std::filesystem::permissions(install,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const auto user = home.root() / "share" / "Lumeni Zarerud" / "Editor.opt";
    const int failed = lmbtest::runUnprivileged([&] {
        if (::access(install.c_str(), W_OK) == 0)
            return 1; // the folder is writable after all: nothing would be shown
        if (editor::editorOptionsWritePath(install) != user)
            return 2;
        if (!EditorOptions().save(editor::editorOptionsWritePath(install)))
            return 3;
        // Once the per-user file exists, reading comes from it, and nothing was created in the
        // install folder.
        if (editor::editorOptionsReadPath(install) != user || std::filesystem::exists(install / "Editor.opt"))
            return 4;
        return 0;
    });
    QCOMPARE(failed, 0);
    // The per-user file is checked again outside the unprivileged run.
    QVERIFY(std::filesystem::exists(user));
    std::filesystem::permissions(install, std::filesystem::perms::owner_all);
}

void TestEditorOptions::templateKeyIsAddedOnReadingAndLeftOutOfTheFile()
{
    lmbtest::TempHome home;
    const int ctrlJ = editor::combinedKey(Qt::ControlModifier, Qt::Key_J);
    const int ctrlAltT = editor::combinedKey(Qt::ControlModifier | Qt::AltModifier, Qt::Key_T);
    EditorOptions options;
    QList<editor::KeyStroke> strokes = editor::readKeystrokes(options.container());
    // The built-in options carry a single keystroke: template completion on Ctrl+J, with 0 as the
    // second key.
    QCOMPARE(strokes, (QList<editor::KeyStroke>{{editor::kTemplateCompletionCommand, ctrlJ, 0}}));
    strokes.append({QsciCommand::LineTranspose, ctrlAltT, 0}); // the user's own binding
    editor::writeKeystrokes(options.container(), strokes);

    const auto file = home.root() / "Editor.opt";
    QVERIFY(options.save(file));
    // The file holds the user's binding only; the options in memory still bind Ctrl+J.
    const std::string text = lmbtest::readFile(file);
    // 16458 is 0x404A, the stored form of Ctrl+J given in storedShortCuts_data.
    QVERIFY2(text.find("ShortCut = 16458") == std::string::npos, text.c_str()); // Ctrl+J
    // 49236 is 0xC054: Ctrl 0x4000 plus Alt 0x8000 plus "T" 0x54.
    QVERIFY2(text.find("ShortCut = 49236") != std::string::npos, text.c_str()); // Ctrl+Alt+T
    // Saving leaves out Ctrl+J but keeps it in the options in memory: both keystrokes are still
    // there.
    QCOMPARE(editor::readKeystrokes(options.container()).size(), 2);

    // Read again (and again), Ctrl+J is bound exactly once.
    EditorOptions back = EditorOptions::load(file);
    QVERIFY(back.save(file));
    // Loading, saving and loading again must not add Ctrl+J a second time.
    back = EditorOptions::load(file);
    int templateKeys = 0;
    for (const editor::KeyStroke& k : editor::readKeystrokes(back.container()))
        templateKeys += k.command == editor::kTemplateCompletionCommand;
    QCOMPARE(templateKeys, 1);

    editor::CodeEditor e;
    back.applyTo(e);
    QCOMPARE(e.keysOf(QsciCommand::LineTranspose).key, ctrlAltT);
    QCOMPARE(e.keysOf(editor::kTemplateCompletionCommand).key, ctrlJ);
}

void TestEditorOptions::storedShortCuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<qint64>("stored");
    // The rows show the stored form: Ctrl adds 0x4000, Shift 0x2000 and Alt 0x8000 to a key code,
    // e.g. Ctrl+Shift+Backspace is 0x4000 + 0x2000 + 0x08 = 0x6008.
    QTest::newRow("Ctrl+J") << editor::combinedKey(Qt::ControlModifier, Qt::Key_J) << qint64(0x404A);
    QTest::newRow("Shift+F3") << editor::combinedKey(Qt::ShiftModifier, Qt::Key_F3) << qint64(0x2072);
    QTest::newRow("Alt+Up") << editor::combinedKey(Qt::AltModifier, Qt::Key_Up) << qint64(0x8026);
    QTest::newRow("Ctrl+Shift+Backspace")
        << editor::combinedKey(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Backspace) << qint64(0x6008);
    QTest::newRow("Ctrl+]") << editor::combinedKey(Qt::ControlModifier, Qt::Key_BracketRight)
                            << qint64(0x40DD);
    QTest::newRow("a key the stored form cannot name")
        << editor::combinedKey(Qt::ControlModifier, Qt::Key_Eacute) << qint64(0);
}

void TestEditorOptions::storedShortCuts()
{
    QFETCH(int, key);
    QFETCH(qint64, stored);
    QCOMPARE(editor::toStoredShortCut(key), stored);
    // A stored 0 cannot be read back to a key, so only keys that have a stored form are checked
    // both ways.
    if (stored)
        QCOMPARE(editor::fromStoredShortCut(stored), key);
}

QTEST_MAIN(TestEditorOptions)
#include "tst_editor_options.moc"
