// Exporting the script: the HTML fragment and the RTF document of a small script compared with the
// expected files, and the File menu's export with its file question.
#include "editor/code_editor.h"
#include "editor/editor_ui.h"
#include "editor/script_export.h"
#include "support/temp_home.h"
#include "support/unprivileged.h"

#include <QTest>

using namespace editor;

// exportsMatchTheExpectedFiles runs once for each row added by its _data function.
class TestScriptExport : public QObject {
    Q_OBJECT
private slots:
    void exportsMatchTheExpectedFiles_data();
    void exportsMatchTheExpectedFiles();
    void exportCommand();
};

namespace {

// A short script with a brace comment, reserved words, a string holding <, >, &, double quotes and
// an accented letter, a line comment and a hex number, so both exports must handle every one of
// these.
const QStringList kScript{"{ Greets the user }",
                          "procedure Hello(const Name: string);",
                          "begin",
                          "  ShowMessage('Hi <' + Name + '> & \"\u00e9\"'); // done",
                          "  X := $1F + 2;",
                          "end;"};

// Returns answer to the save file question and records the request it was given, along with the
// text of every message box.
class FileUi : public EditorUi {
public:
    QString answer;
    FileRequest asked;
    QStringList boxes;
    void message(const QString& text, const QString&, Icon) override { boxes << text; }
    int execDialog(QDialog&) override { return 0; }
    QString saveFileName(const FileRequest& r) override
    {
        asked = r;
        return answer;
    }
};

} // namespace

void TestScriptExport::exportsMatchTheExpectedFiles_data()
{
    QTest::addColumn<bool>("rtf");
    QTest::addColumn<QString>("expected");
    // Each row names the format and the fixture file that holds its expected bytes.
    QTest::newRow("html") << false << "export.htm";
    QTest::newRow("rtf") << true << "export.rtf";
}

void TestScriptExport::exportsMatchTheExpectedFiles()
{
    QFETCH(bool, rtf);
    QFETCH(QString, expected);
    CodeEditor e;
    e.setLines(kScript);
    e.setErrorLine(2); // marks of the editor are not part of the export
    const QByteArray out = rtf ? exportScriptRtf(e) : exportScriptHtml(e);
    const auto file = lmbtest::sourceDir() / "tests" / "fixtures" / "editor" / expected.toStdString();
    // When LMB_WRITE_EXPECTED is set, the fixture is first overwritten with the current output, so
    // the comparison below passes for that run.
    if (qEnvironmentVariableIsSet("LMB_WRITE_EXPECTED")) {
        QFile f(QString::fromStdString(file.string()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(out);
    }
    // The output must match the fixture byte for byte.
    QCOMPARE(out.toStdString(), lmbtest::readFile(file));
}

void TestScriptExport::exportCommand()
{
    lmbtest::TempHome home;
    CodeEditor e;
    FileUi ui;
    // An empty script is not exported.
    QVERIFY(!exportScript(ui, e, false));
    QVERIFY(ui.asked.defaultSuffix.isEmpty());

    e.setLines(kScript);
    ui.answer = QString::fromStdString((home.root() / "out.htm").string());
    QVERIFY(exportScript(ui, e, false));
    QCOMPARE(ui.asked.defaultSuffix, QString("htm"));
    // The HTML filter also offers the .html extension.
    QVERIFY(ui.asked.filter.contains("*.html"));
    QCOMPARE(lmbtest::readFile(home.root() / "out.htm"), exportScriptHtml(e).toStdString());

    ui.answer = QString::fromStdString((home.root() / "out.rtf").string());
    QVERIFY(exportScript(ui, e, true));
    QCOMPARE(ui.asked.defaultSuffix, QString("rtf"));
    // rfind with start 0 only tests whether the file begins with the RTF header.
    QVERIFY(lmbtest::readFile(home.root() / "out.rtf").rfind("{\\rtf1", 0) == 0);

    // Cancelled, nothing is written; a folder that cannot be written says so.
    ui.answer.clear();
    // An empty answer counts as cancelled: nothing is written, and the call returns false.
    QVERIFY(!exportScript(ui, e, true));
    ui.answer = QString::fromStdString((home.root() / "missing" / "deeper" / "x.rtf").string());
    // (as an ordinary user: root writes there all the same)
    lmbtest::handToUnprivileged(home.root());
    // With only read and execute rights on the root, "missing/deeper" cannot be created there.
    std::filesystem::permissions(home.root(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The block returns 1 if the export succeeded anyway and 2 unless exactly one box was shown.
    const int failed = lmbtest::runUnprivileged([&] {
        if (exportScript(ui, e, true))
            return 1;
        if (ui.boxes.size() != 1)
            return 2;
        return 0;
    });
    // The rights are restored before the comparison, so the temporary root can still be removed if
    // the check fails.
    std::filesystem::permissions(home.root(), std::filesystem::perms::owner_all);
    QCOMPARE(failed, 0);
}

QTEST_MAIN(TestScriptExport)
#include "tst_script_export.moc"
