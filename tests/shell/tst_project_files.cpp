// The project files in the studio: the Embedded Files dialog and what a save keeps of it, templates
// (New from Template with the project wizard, Save As Template, linked files), the Welcome dialog,
// the slide show wizard, and the templates, samples and slide show the studio ships.
#include "platform/reg_values.h"
#include "platform/settings.h"
#include "project/project_file.h"
#include "project/project_wizard.h"
#include "project/templates.h"
#include "projectfiles/embedded_form.h"
#include "projectfiles/input_box.h"
#include "projectfiles/make_template_form.h"
#include "projectfiles/slide_wizard_form.h"
#include "projectfiles/templates_form.h"
#include "projectfiles/welcome_form.h"
#include "shell/messages_panel.h"
#include "shell/password_forms.h"
#include "studio_fixture.h"
#include "support/run_program.h"
#include "vcl/form_stream.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <fstream>

using namespace lmbtest;
using projectfiles::TEmbeddedForm;
namespace fs = std::filesystem;
namespace general = platform::settings::general;

namespace {

QString qs(const fs::path& p)
{
    // Converts through the native narrow string, so a path whose bytes are not valid in that
    // encoding may come out altered; the test paths here are plain names.
    return QString::fromStdString(p.string());
}

void writeAt(const fs::path& file, const std::string& bytes)
{
    // Creates any missing parent folders first, so callers can write deep into a fresh tree such
    // as a subfolder of EmbeddedDir.
    fs::create_directories(file.parent_path());
    // Binary mode keeps the bytes exactly as given, with no newline translation, and an existing
    // file is truncated and overwritten.
    std::ofstream(file, std::ios::binary) << bytes;
}

// The install folder's Templates as a folder of the test's own (the fixture links the install tree's),
// holding copies of the named shipped templates.
void ownTemplates(const QStringList& shipped)
{
    const fs::path folder = platform::sourceDir() / "Templates";
    // fs::remove deletes only the link the fixture made, never the install tree it points to; it
    // would throw on a non-empty real folder, so this must run before anything fills the folder.
    fs::remove(folder);
    fs::create_directory(folder);
    for (const QString& name : shipped) {
        // Each template may come with a picture and a description beside it; a part that the
        // install tree lacks is skipped, not reported.
        for (const char* suffix : {".lmb", ".lmb.bmp", ".lmb.txt"}) {
            const fs::path file = distDir() / "Templates" / (name.toStdString() + suffix);
            // The folder was just made empty, so copy_file never meets an existing target and
            // never throws for that reason.
            if (fs::exists(file))
                fs::copy_file(file, folder / file.filename());
        }
    }
    // Copied whatever names were asked for, even none, because the Autorun Menu template links to
    // files in this folder and the linked-file test reads them from here.
    fs::copy(distDir() / "Templates" / "AutorunMenu", folder / "AutorunMenu", fs::copy_options::recursive);
}

// The designed form as the project holds it once the windows wrote theirs back.
std::unique_ptr<vcl::Component> savedForm(const QString& path)
{
    // Reads the whole project file back from disk and parses only its form stream, so the caller
    // sees what a save wrote, not what the open window holds.
    return vcl::readFormStream(project::readProjectFile(path.toStdString()).values.formStream);
}

std::vector<std::string> storedNames(const QString& path)
{
    std::vector<std::string> names;
    // Names come in the order the archive stores them, with the case the save gave them, which
    // lets tests compare against a lower-cased name.
    for (const project::ArchiveEntry& e : project::readProjectFile(path.toStdString()).block1.entries)
        names.push_back(e.name);
    return names;
}

bool saveAs(Studio& s, const QString& path)
{
    // The queued answer stands in for the save dialog, so SaveAs writes to exactly this path
    // without user input.
    s.prompter.saveAnswers = {path};
    s.main->SaveAs();
    // True only when the studio now names this file and the modified flag was cleared; a cancelled
    // or failed save keeps the old name or the flag and gives false.
    return s.main->projectFileName() == path && !s.main->modified();
}

// Runs the Embedded Files dialog with `body` acting in it.
void inEmbeddedFiles(Studio& s, const std::function<void(TEmbeddedForm&)>& body)
{
    // `body` is captured by reference; that holds only because trigger runs the dialog to its end
    // before this function returns.
    s.prompter.dialogs << [&body](QDialog& d) {
        body(dynamic_cast<TEmbeddedForm&>(d));
        // The dialog is reported as accepted whatever `body` did, so any effect of closing with OK
        // follows every call.
        return int(QDialog::Accepted);
    };
    s.main->action("EmbeddedFiles1")->trigger();
}

// Chooses a template by name in the Templates dialog.
std::function<int(QDialog&)> chooseTemplate(const QString& name)
{
    return [name](QDialog& d) {
        auto& t = dynamic_cast<projectfiles::TTemplates&>(d);
        // Exact matching means a near name, such as one differing in case, is not found, and the
        // dialog is then cancelled instead of opening another template.
        const auto found = t.list()->findItems(name, Qt::MatchExactly);
        if (found.isEmpty())
            return int(QDialog::Rejected);
        // Selection goes by row, so a name listed twice picks its first row.
        t.selectTemplate(t.list()->row(found.first()));
        return int(QDialog::Accepted);
    };
}

// Answers the project wizard's input box; an empty answer cancels it.
std::function<int(QDialog&)> answer(const QString& text, QStringList* prompts = nullptr)
{
    return [text, prompts](QDialog& d) {
        auto& box = dynamic_cast<projectfiles::TInputBox&>(d);
        if (prompts)
            *prompts << box.prompt()->text() + "=" + box.field()->text();
        // Cancelling stops only the question being asked; the tests that pass an empty answer
        // check what the project keeps of the defaults.
        if (text.isEmpty())
            return int(QDialog::Rejected);
        box.field()->setText(text);
        return int(QDialog::Accepted);
    };
}

// A picture of the project's form a moment after the runtime showed it.
ProgramRun runSnapshot(const fs::path& project, const fs::path& png, int delayMs)
{
    // The working folder is the picture's folder, so any file the runtime writes beside its output
    // lands in the test's own tree.
    return runProgram(
        distDir() / "player",
        {"/SNAPSHOT=" + png.string(), "/SNAPSHOTDELAY=" + std::to_string(delayMs), project.string()},
        png.parent_path());
}

// The runtime does not bind every routine and method of the script interface yet; a run that stops
// at one of those says so on standard error.
bool stoppedAtAnUnboundName(const ProgramRun& run)
{
    // Both a failed exit and the runtime's own wording are needed; a crash or another error still
    // fails the test instead of being skipped.
    return run.status != 0 && run.err.find("is not implemented yet") != std::string::npos;
}

// The interactive parts of a dialog's accessibility tree that have no name, and the lists, trees and
// tables (whose name does not say what they hold) that have no description. A combo box's drop-down
// list is spoken through the combo box.
void unnamedParts(QAccessibleInterface* iface, QStringList& faults, int depth = 0)
{
    // The depth limit guards against an accessibility tree that refers back to itself; 64 levels
    // is far deeper than any dialog here.
    if (!iface || !iface->isValid() || depth > 64)
        return;
    // Returning here also skips every child of the drop-down list, since its items are already
    // spoken through the combo box.
    if (iface->object() && iface->object()->inherits("QComboBoxListView"))
        return;
    using R = QAccessible::Role;
    const R role = iface->role();
    // The dialog itself counts as acted on, so a dialog with no window title is reported too.
    const bool acted = role == R::PushButton || role == R::CheckBox || role == R::RadioButton ||
                       role == R::ComboBox || role == R::EditableText || role == R::List || role == R::Tree ||
                       role == R::Table || role == R::Dialog;
    // Lists, trees and tables must carry both a name and a description; a part can be reported
    // twice, once for each.
    const bool described = role == R::List || role == R::Tree || role == R::Table;
    // Names the part by its class and object name so the warning can be traced to a widget; parts
    // with no object are named by their role number in hexadecimal.
    const QString where =
        iface->object() ? QString("%1 \"%2\"")
                              .arg(iface->object()->metaObject()->className(), iface->object()->objectName())
                        : QString("role 0x%1").arg(int(role), 0, 16);
    if (acted && iface->text(QAccessible::Name).trimmed().isEmpty())
        faults << "no name: " + where;
    if (described && iface->text(QAccessible::Description).trimmed().isEmpty())
        faults << "no description: " + where;
    // Recursion passes the same list down, so faults appear in the order the tree is walked,
    // parent before children.
    for (int i = 0; i < iface->childCount(); ++i)
        unnamedParts(iface->child(i), faults, depth + 1);
}

QStringList messageTexts(shell::TMainForm& m)
{
    QStringList out;
    // Reads every row the messages panel holds, so a test can look for a line without knowing its
    // position.
    for (int i = 0; i < m.messages()->count(); ++i)
        out << m.messages()->rowAt(i).text;
    return out;
}

} // namespace

// Each slot builds its own Studio, so no state passes from one test to the next except what a test
// writes itself.
class TestProjectFiles : public QObject {
    Q_OBJECT
private slots:
    void embeddedFilesDialog();
    void embeddedFilesTravelInTheProject();
    void compressionLevelOfTheDialog();
    void newFromTemplateWithoutTemplatesWarns();
    void newFromTemplateRunsTheWizard();
    void linkedFilesAreCopiedOnTheFirstSaveOnly();
    void aProtectedTemplateAsksItsPassword();
    void saveAsTemplateNeverOverwrites();
    void welcomeAtStart_data();
    void welcomeAtStart();
    void welcomeChoices_data();
    void welcomeChoices();
    void slideShowWizard_data();
    void slideShowWizard();
    void slideShowWizardWithoutItsProjectDoesNothing();
    void theSlideShowRunsItsPictures();
    void shippedProjectsCompileAndShowTheirPictures();
    void everyDialogSpeaksToAScreenReader();
};

void TestProjectFiles::embeddedFilesDialog()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    // Starting unmodified lets the later check show that adding files, and nothing else, marked
    // the project changed.
    m.setModified(false);
    const fs::path in = s.home.root() / "in";
    s.home.writeFile("in/Logo.PNG", "png bytes");
    s.home.writeFile("in/notes.txt", "notes");
    // On this platform a backslash is an ordinary character in a file name, but the project's own
    // paths use it as a separator, as the Properties text below shows.
    s.home.writeFile("in/odd\\name.txt", "refused");
    bool modal = false;
    inEmbeddedFiles(s, [&](TEmbeddedForm& f) {
        // Read inside the dialog, so it proves the studio counts as busy only while the dialog is
        // open, set against the check after it closes.
        modal = m.dialogActive();
        QCOMPARE(f.statusText(), QString("Files: 0"));
        f.addPaths({qs(in / "Logo.PNG"), qs(in / "notes.txt"), qs(in / "odd\\name.txt")});
        // The name the project file cannot carry is refused at once, with its name in the message.
        QCOMPARE(s.prompter.boxes.size(), 1);
        QVERIFY(s.prompter.boxes[0].text.contains("odd\\name.txt"));
        QCOMPARE(f.statusText(), QString("Files: 2"));
        QVERIFY(m.modified());
        QCOMPARE(f.list()->topLevelItem(0)->text(0), QString("Logo.PNG"));
        // "png bytes" is 9 characters long, so the size column shows the file's exact length in
        // bytes.
        QCOMPARE(f.list()->topLevelItem(0)->text(1), QString("9 bytes"));

        // Remove and Copy To need a selection, Properties exactly one file.
        const auto enabled = [&f](const char* name) { return f.findChild<QPushButton*>(name)->isEnabled(); };
        // An empty selection turns every selection button off; two files turn on Remove and Copy
        // To but still not Properties.
        f.select({});
        QVERIFY(!enabled("BtnRemove") && !enabled("BtnCopyTo") && !enabled("BtnProperties"));
        f.select({"Logo.PNG", "notes.txt"});
        QVERIFY(enabled("BtnRemove") && enabled("BtnCopyTo") && !enabled("BtnProperties"));

        // Copies go to a folder that does not exist yet, so Copy To must create it.
        f.copySelectedTo(qs(s.home.root() / "out"));
        QCOMPARE(readFile(s.home.root() / "out" / "notes.txt"), std::string("notes"));

        // Answering No to the warning leaves both files, so the count stays at 2 and the box is
        // the one captioned Warning.
        s.prompter.answers = {shell::BoxAnswer::No};
        f.removeSelected();
        QCOMPARE(f.statusText(), QString("Files: 2"));
        QCOMPARE(s.prompter.boxes.last().caption, QString("Warning"));

        f.select({"notes.txt"});
        QVERIFY(enabled("BtnProperties"));
        f.showProperties();
        // Properties shows the file under the %Embedded% prefix, not its real folder on disk.
        QVERIFY(s.prompter.boxes.last().text.contains("%Embedded%\\notes.txt"));
        f.openSelected();
        // Opening hands the real file in EmbeddedDir to the system as a URL, recorded by the
        // prompter instead of launching anything.
        QCOMPARE(s.prompter.urls.last().toLocalFile(), qs(m.currentProject().embeddedDir / "notes.txt"));

        s.prompter.answers = {shell::BoxAnswer::Yes};
        f.removeSelected();
        QCOMPARE(f.statusText(), QString("Files: 1"));
    });
    QVERIFY(modal);
    QVERIFY(!m.dialogActive());
    // The dialog works on EmbeddedDir directly: what was added stays on disk and what was removed
    // is gone once it closes.
    QVERIFY(fs::exists(m.currentProject().embeddedDir / "Logo.PNG"));
    QVERIFY(!fs::exists(m.currentProject().embeddedDir / "notes.txt"));
}

void TestProjectFiles::embeddedFilesTravelInTheProject()
{
    Studio s;
    shell::TMainForm& m = *s.main;
    s.home.writeFile("in/Photo Album.JPG", "jpeg");
    inEmbeddedFiles(s, [&](TEmbeddedForm& f) { f.addPaths({qs(s.home.root() / "in" / "Photo Album.JPG")}); });
    // A folder inside EmbeddedDir (a copy made by other means) is no part of the project.
    writeAt(m.currentProject().embeddedDir / "sub" / "inner.txt", "x");
    const QString path = s.path("album.lmb");
    QVERIFY(saveAs(s, path));
    // The one stored entry is the picture, its name lower-cased with the space kept; the subfolder
    // and its file are left out.
    QCOMPARE(storedNames(path), std::vector<std::string>{"photo album.jpg"});

    QVERIFY(m.LoadProject(path, true));
    inEmbeddedFiles(s, [&](TEmbeddedForm& f) {
        // After loading, the dialog lists the stored, lower-cased name, not the one the file was
        // added with.
        QCOMPARE(f.list()->topLevelItem(0)->text(0), QString("photo album.jpg"));
        f.select({"photo album.jpg"});
        s.prompter.answers = {shell::BoxAnswer::Yes};
        f.removeSelected();
    });
    m.Save();
    const project::ProjectFileContents contents = project::readProjectFile(path.toStdString());
    // A project with no embedded files left still writes a complete, empty block rather than
    // dropping it.
    QVERIFY(contents.block1.complete);
    QVERIFY(contents.block1.entries.empty());
}

void TestProjectFiles::compressionLevelOfTheDialog()
{
    // Level "Max" is stored, but until the dialog is shown saves use "None" (in a stored zlib block).
    Studio s([] { general::EmbeddedCompression.write(3); });
    // Content that compresses, so that the stored chunks tell the level.
    writeAt(s.main->currentProject().embeddedDir / "text.txt", std::string(40000, 'a'));
    const QString before = s.path("before.lmb");
    QVERIFY(saveAs(s, before));
    // Before the dialog is shown, the stored level index is 1, not the 3 the setting holds.
    QCOMPARE(project::readProjectFile(before.toStdString()).block1.levelIndex, std::optional<int>(1));

    inEmbeddedFiles(s, [](TEmbeddedForm& f) {
        // Opening the dialog shows the stored setting, and index 3 is the entry named Max.
        QCOMPARE(f.compressionList()->currentIndex(), 3);
        QCOMPARE(f.compressionList()->itemText(3), QString("Max"));
        f.compressionList()->setCurrentIndex(0);
    });
    // Choosing an entry writes the setting as soon as the dialog closes, before any save.
    QCOMPARE(general::EmbeddedCompression.read(), 0);
    const QString after = s.path("after.lmb");
    QVERIFY(saveAs(s, after));
    QCOMPARE(project::readProjectFile(after.toStdString()).block1.levelIndex, std::optional<int>(0));

    // "Max" chosen, the studio closed and started again: "Max" is selected.
    inEmbeddedFiles(s, [](TEmbeddedForm& f) { f.compressionList()->setCurrentIndex(3); });
    // Cleared so closing asks nothing, which would otherwise take an answer the prompter does not
    // hold.
    s.main->setModified(false);
    s.main->close();
    s.main.reset();
    // A new main window reads the setting again; seeing 3 there shows the choice outlived the
    // window that made it.
    s.create();
    int shown = -1;
    inEmbeddedFiles(s, [&](TEmbeddedForm& f) { shown = f.compressionList()->currentIndex(); });
    QCOMPARE(shown, 3);
}

void TestProjectFiles::newFromTemplateWithoutTemplatesWarns()
{
    // Only AutorunMenu is left in the Templates folder, so the template list is empty.
    Studio s([] { ownTemplates({}); });
    shell::TMainForm& m = *s.main;
    m.setModified(false);
    const QString caption = m.windowTitle();
    m.action("NewFromTemplate1")->trigger();
    QCOMPARE(s.prompter.boxes.size(), 1);
    QCOMPARE(s.prompter.boxes[0].text, QString::fromStdString(lang("SNOTEMPLATES")));
    QCOMPARE(s.prompter.boxes[0].icon, shell::MessageIcon::Warning);
    // The warning takes the place of the Templates dialog, which is never opened.
    QVERIFY(!s.prompter.dialogNames.contains("Templates"));
    // An unchanged caption shows no new project replaced the open one.
    QCOMPARE(m.windowTitle(), caption);
    QVERIFY(!m.dialogActive());
}

void TestProjectFiles::newFromTemplateRunsTheWizard()
{
    Studio s([] { ownTemplates({"Autorun Menu", "Empty Form"}); });
    shell::TMainForm& m = *s.main;
    m.setModified(false);
    QStringList prompts;
    QString description;
    bool picture = false;
    QStringList names;
    s.prompter.dialogs << [&](QDialog& d) {
        auto& t = dynamic_cast<projectfiles::TTemplates&>(d);
        for (int i = 0; i < t.list()->count(); ++i)
            names << t.list()->item(i)->text();
        // Row 0 is selected first to read its description and picture; the handler then selects by
        // name and accepts, so the checks do not depend on which row is current.
        t.selectTemplate(0);
        description = t.description()->toPlainText();
        picture = !t.picture()->pixmap().isNull();
        return chooseTemplate("Autorun Menu")(d);
    };
    // The wizard asks three questions in order; the third answer is empty and cancels only that
    // question.
    s.prompter.dialogs << answer("Demo", &prompts) << answer("ACME", &prompts) << answer(QString(), &prompts);
    m.action("NewFromTemplate1")->trigger();

    // Only the two copied templates are listed, each by its name without extension.
    QCOMPARE(names, (QStringList{"Autorun Menu", "Empty Form"}));
    QVERIFY(description.startsWith("An autorun menu"));
    QVERIFY(picture);
    // Every entry shows the template's default for that question, recorded before the test's
    // answer replaced it.
    QCOMPARE(prompts,
             (QStringList{"The title of your CD:=My Software CD",
                          "Your name or the name of your company:=My Company",
                          "The program on your CD that installs your software:=%SRCDIR%\\setup.exe"}));
    const vcl::Component* form = m.designedForm();
    QVERIFY(form);
    // The first answer fills the caption, both labels and, together with the second, the footer
    // "Demo - ACME".
    QCOMPARE(form->text("Caption"), std::string("Demo"));
    QCOMPARE(form->findComponent("LabelTitle")->text("Caption"), std::string("Demo"));
    QCOMPARE(form->findComponent("LabelCompany")->text("Caption"), std::string("ACME"));
    QCOMPARE(form->findComponent("LabelFooter")->text("Caption"), std::string("Demo - ACME"));
    // The cancelled third question keeps its default in the click action.
    QCOMPARE(form->findComponent("InteractiveLabel1")->text("RunFileOnClick"),
             std::string("%SRCDIR%\\setup.exe"));
    // Untitled and modified: closing asks to save.
    QVERIFY(m.projectFileName().isEmpty());
    QVERIFY(m.modified());
    QVERIFY(m.windowTitle().endsWith("[Untitled]"));
    QVERIFY(!m.dialogActive());
    // AskSaveChanges gives false here, and the last box shows the not-saved message, so the
    // untitled project counts as unsaved work.
    QVERIFY(!m.AskSaveChanges());
    QCOMPARE(s.prompter.boxes.last().text, QString::fromStdString(lang("SNOTSAVED2")));
}

void TestProjectFiles::linkedFilesAreCopiedOnTheFirstSaveOnly()
{
    Studio s([] { ownTemplates({"Autorun Menu"}); });
    shell::TMainForm& m = *s.main;
    m.setModified(false);
    // The third answer is not empty, so the wizard runs through all three questions.
    s.prompter.dialogs << chooseTemplate("Autorun Menu") << answer("Demo") << answer("ACME") << answer("x");
    m.action("NewFromTemplate1")->trigger();
    const fs::path folder = s.home.root() / "cd";
    fs::create_directories(folder);
    QVERIFY(saveAs(s, qs(folder / "menu.lmb")));
    // The first save copies the template's linked files beside the project, byte for byte.
    QCOMPARE(readFile(folder / "AutorunMenu" / "readme.txt"),
             readFile(distDir() / "Templates" / "AutorunMenu" / "readme.txt"));
    // The copy is reported in the messages panel with the linked file's relative path.
    QVERIFY(messageTexts(m).contains("Copying linked files (\"AutorunMenu\\readme.txt\")..."));

    // The linked copy is deleted, then a second save is forced, so the result shows whether saving
    // copies again.
    fs::remove_all(folder / "AutorunMenu");
    m.setModified(true);
    m.Save();
    QVERIFY(!m.modified());
    // No copy was made again: linked files go only with the first save after New from Template.
    QVERIFY(!fs::exists(folder / "AutorunMenu"));

    // A project opened after New from Template does not inherit its linked files.
    s.prompter.dialogs << chooseTemplate("Autorun Menu") << answer("Demo") << answer("ACME") << answer("x");
    m.setModified(false);
    m.action("NewFromTemplate1")->trigger();
    // Cleared so loading does not stop to ask about the untitled project from the template.
    m.setModified(false);
    QVERIFY(m.LoadProject(qs(folder / "menu.lmb"), true));
    const fs::path other = s.home.root() / "other";
    fs::create_directories(other);
    QVERIFY(saveAs(s, qs(other / "menu.lmb")));
    // Saving the loaded project elsewhere copies nothing, so loading dropped the linked files of
    // the earlier New from Template.
    QVERIFY(!fs::exists(other / "AutorunMenu"));
}

void TestProjectFiles::aProtectedTemplateAsksItsPassword()
{
    Studio s([] { ownTemplates({}); });
    shell::TMainForm& m = *s.main;
    // A template with a password, made the way any protected project is made.
    m.project().password = "secret";
    const QString path = qs(platform::sourceDir() / "Templates" / "Locked.lmb");
    QVERIFY(saveAs(s, path));
    // Starting a new project keeps the template file from being the open project when the
    // Templates dialog runs.
    m.NewProject();
    m.setModified(false);
    s.prompter.dialogs << chooseTemplate("Locked") << [](QDialog& d) {
        dynamic_cast<shell::TFormPassword&>(d).field()->setText("secret");
        return int(QDialog::Accepted);
    };
    m.action("NewFromTemplate1")->trigger();
    // The last two dialogs are the Templates list and then the password prompt, in that order.
    QCOMPARE(s.prompter.dialogNames.mid(s.prompter.dialogNames.size() - 2),
             (QStringList{"Templates", "FormPassword"}));
    QVERIFY(m.modified());
    QVERIFY(m.projectFileName().isEmpty());
    // The new project does not carry the template's password.
    QCOMPARE(m.projectPassword(), QString());

    // The wrong password opens nothing.
    m.setModified(false);
    const QString caption = m.windowTitle();
    s.prompter.dialogs << chooseTemplate("Locked") << [](QDialog& d) {
        dynamic_cast<shell::TFormPassword&>(d).field()->setText("wrong");
        return int(QDialog::Accepted);
    };
    m.action("NewFromTemplate1")->trigger();
    // A wrong password shows the bad-password box, and nothing is opened, so the project stays
    // unmodified.
    QCOMPARE(s.prompter.boxes.last().text, QString::fromStdString(lang("SBADPASS")));
    QVERIFY(!m.modified());
}

void TestProjectFiles::saveAsTemplateNeverOverwrites()
{
    Studio s([] { ownTemplates({}); });
    shell::TMainForm& m = *s.main;
    const fs::path folder = platform::sourceDir() / "Templates";
    // Files with these names already exist, so a template named Intro collides with all three.
    for (const char* f : {"Intro.lmb", "Intro.lmb.bmp", "Intro.lmb.txt"})
        writeAt(folder / f, "old");

    QString preset;
    QString refused;
    s.prompter.dialogs << [&](QDialog& d) {
        auto& make = dynamic_cast<projectfiles::TMakeTemplate&>(d);
        preset = make.nameField()->text();
        // A name that is no file name is refused and the dialog stays.
        make.nameField()->setText("../Intro");
        // accept is called directly; the dialog refuses the name, so its result stays unaccepted
        // and the last box holds the refusal text.
        make.accept();
        refused = d.result() == QDialog::Accepted ? QString() : s.prompter.boxes.last().text;
        // Blanks around the name are dropped, so this asks for Intro, which is taken.
        make.nameField()->setText(" Intro ");
        make.descriptionField()->setPlainText("First line\nSecond line");
        make.accept();
        return d.result();
    };
    m.action("SaveAsTemplate1")->trigger();
    QCOMPARE(preset, QString("New Template"));
    QCOMPARE(refused, QString::fromStdString(lang("SBADTEMPLATENAME")));
    for (const char* f : {"Intro.lmb", "Intro.lmb.bmp", "Intro.lmb.txt"})
        QCOMPARE(readFile(folder / f), std::string("old"));
    // Since Intro exists, the template is saved as Intro2 and becomes the open project under that
    // name.
    QCOMPARE(m.projectFileName(), qs(folder / "Intro2.lmb"));
    QVERIFY(m.recentFiles().contains(qs(folder / "Intro2.lmb")));
    // Each line of the description gets a CRLF ending, the last one included.
    QCOMPARE(readFile(folder / "Intro2.lmb.txt"), std::string("First line\r\nSecond line\r\n"));
    const QImage picture(qs(folder / "Intro2.lmb.bmp"));
    // The template's picture is saved at 210 by 157 pixels, the size the shipped templates also
    // have.
    QCOMPARE(picture.size(), QSize(210, 157));

    // The new template opens again, with its picture and description.
    fs::remove(folder / "Intro.lmb");
    fs::remove(folder / "Intro.lmb.bmp");
    fs::remove(folder / "Intro.lmb.txt");
    QString description;
    bool shown = false;
    s.prompter.dialogs << [&](QDialog& d) {
        auto& t = dynamic_cast<projectfiles::TTemplates&>(d);
        description = t.description()->toPlainText();
        shown = !t.picture()->pixmap().isNull() && t.list()->item(0)->text() == "Intro2";
        return int(QDialog::Accepted);
    };
    m.action("NewFromTemplate1")->trigger();
    QVERIFY(shown);
    // The dialog shows the description with LF line endings, the CRs of the file dropped.
    QCOMPARE(description, QString("First line\r\nSecond line\r\n").replace("\r\n", "\n"));
    // Opening a template leaves the new project untitled, even though the template file was the
    // open project just before.
    QVERIFY(m.projectFileName().isEmpty());
}

void TestProjectFiles::welcomeAtStart_data()
{
    // ShowWelcome is the stored setting; a project given on the command line should win over it.
    QTest::addColumn<bool>("showWelcome");
    QTest::addColumn<bool>("projectOnCommandLine");
    QTest::addColumn<int>("shown");
    QTest::newRow("shown") << true << false << 1;
    QTest::newRow("turned off") << false << false << 0;
    QTest::newRow("a project on the command line") << true << true << 0;
}

void TestProjectFiles::welcomeAtStart()
{
    QFETCH(bool, showWelcome);
    QFETCH(bool, projectOnCommandLine);
    QFETCH(int, shown);
    // The second argument leaves the main window to be built here, so the setting is written
    // before it exists.
    Studio s([&] { general::ShowWelcome.write(showWelcome); }, false);
    s.main = std::make_unique<shell::TMainForm>(s.prompter);
    s.main->show();
    const QString project = qs(distDir() / "Samples" / "Welcome.lmb");
    // afterShow gets the project path only in the command-line row, otherwise an empty string.
    s.main->afterShow(projectOnCommandLine ? project : QString());
    QCOMPARE(s.prompter.startupWelcomes, shown);
    // After the tip of the day, which the command line does not suppress.
    QCOMPARE(s.prompter.startupTips, 1);
}

void TestProjectFiles::welcomeChoices_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("dontShow");
    // The file name, with no folder, is compared against the opened project's file name, empty
    // when untitled.
    QTest::addColumn<QString>("opened"); // the project file afterwards
    QTest::addColumn<bool>("modified");
    // "Samples" and "any" each expect one file dialog, in the samples folder or with no folder
    // given; "Templates" expects the Templates dialog last.
    QTest::addColumn<QString>("next"); // the dialog that follows, or the file dialog's folder
    QTest::newRow("new empty project") << "new" << 0 << false << "" << true << "";
    QTest::newRow("not again") << "new" << 0 << true << "" << true << "";
    QTest::newRow("from a template") << "template" << 0 << false << "" << true << "Templates";
    // Row 2 is the recent file, after the two fixed rows Sample projects and More Files....
    QTest::newRow("a recent file") << "open" << 2 << false << "recent.lmb" << false << "";
    QTest::newRow("the samples") << "open" << 0 << false << "Welcome.lmb" << false << "Samples";
    QTest::newRow("more files, cancelled") << "open" << 1 << false << "" << true << "any";
}

void TestProjectFiles::welcomeChoices()
{
    QFETCH(QString, choice);
    QFETCH(int, row);
    QFETCH(bool, dontShow);
    QFETCH(QString, opened);
    QFETCH(bool, modified);
    QFETCH(QString, next);
    Studio s([] { ownTemplates({"Empty Form"}); }, false);
    // A file opened before; another one that is gone is not offered.
    const QString recent = s.path("recent.lmb");
    s.create();
    QVERIFY(saveAs(s, recent));
    // Saving gone.lmb after recent.lmb makes it the newer entry; it is deleted, so the list must
    // skip it.
    QVERIFY(saveAs(s, s.path("gone.lmb")));
    fs::remove(s.path("gone.lmb").toStdString());
    s.main->setModified(false);

    s.prompter.closeStartupWelcome = false;
    // Only the samples row gets a file to open; every other file dialog is cancelled by the empty
    // answer.
    s.prompter.openAnswers = {opened == "Welcome.lmb" ? qs(distDir() / "Samples" / "Welcome.lmb")
                                                      : QString()};
    QStringList rows;
    s.prompter.dialogs << [&](QDialog& d) {
        auto& w = dynamic_cast<projectfiles::TWelcome&>(d);
        for (int i = 0; i < w.files()->count(); ++i)
            rows << w.files()->item(i)->text();
        // The dialog opens with Open chosen, the list enabled and row 0 selected; other defaults
        // reject the dialog, and the checks below then fail.
        if (!w.openButton()->isChecked() || !w.files()->isEnabled() || w.files()->currentRow() != 0)
            return int(QDialog::Rejected);
        (choice == "new"        ? w.newButton()
         : choice == "template" ? w.templateButton()
                                : w.openButton())
            ->setChecked(true);
        // The list is enabled only while Open is chosen, so picking New or Template must disable
        // it.
        if (w.files()->isEnabled() != (choice == "open"))
            return int(QDialog::Rejected);
        w.files()->setCurrentRow(row);
        w.dontShow()->setChecked(dontShow);
        return int(QDialog::Accepted);
    };
    const qsizetype requests = s.prompter.fileRequests.size();
    s.main->afterShow(QString());

    QCOMPARE(rows, (QStringList{"Sample projects", "More Files...", recent}));
    // Ticking Don't show writes ShowWelcome off, since it is compared with the negated tick.
    QCOMPARE(general::ShowWelcome.read(), !dontShow);
    QCOMPARE(QFileInfo(s.main->projectFileName()).fileName(), opened);
    QCOMPARE(s.main->modified(), modified);
    if (next == "Templates")
        QCOMPARE(s.prompter.dialogNames.last(), QString("Templates"));
    // Counted against the size taken before afterShow, so file dialogs from the setup saves above
    // do not count.
    QCOMPARE(s.prompter.fileRequests.size() - requests,
             qsizetype(next == "Samples" || next == "any" ? 1 : 0));
    if (next == "Samples")
        QCOMPARE(s.prompter.fileRequests.last().directory, qs(platform::sourceDir() / "Samples"));
    if (next == "any")
        QVERIFY(s.prompter.fileRequests.last().directory.isEmpty());
}

void TestProjectFiles::slideShowWizard_data()
{
    QTest::addColumn<bool>("showMessage");
    // Seconds as typed; the slide show's Tag holds milliseconds, for example " 12 " gives 12000.
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<bool>("random");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("style");
    // Text that is not a number falls back to 3 seconds, 3000; a negative number gives 0.
    QTest::newRow("defaults") << false << "3" << true << 3000 << 0;
    QTest::newRow("a message") << true << "5" << true << 5000 << 0;
    QTest::newRow("not a number") << false << "abc" << true << 3000 << 0;
    // Style follows the random tick: 0 with random on, 1 with it off.
    QTest::newRow("zero") << false << "0" << false << 0 << 1;
    QTest::newRow("blanks around") << false << " 12 " << true << 12000 << 0;
    QTest::newRow("negative") << false << "-4" << true << 0 << 0;
    // The tag is capped at 2147483000, the largest whole number of seconds whose milliseconds fit
    // in an int (2147483647 / 1000 = 2147483 seconds).
    QTest::newRow("more than the tag holds") << false << "99999999999" << true << 2147483000 << 0;
}

void TestProjectFiles::slideShowWizard()
{
    QFETCH(bool, showMessage);
    QFETCH(QString, seconds);
    QFETCH(bool, random);
    QFETCH(int, tag);
    QFETCH(int, style);
    Studio s;
    shell::TMainForm& m = *s.main;
    m.setModified(false);
    s.home.writeFile("pictures/Beach.jpg", "jpeg");
    bool messageEnabledByTick = false;
    s.prompter.dialogs << [&](QDialog& d) {
        auto& w = dynamic_cast<projectfiles::TSlideWizard&>(d);
        // The wizard opens with the message field disabled, 3 seconds and random ticked; other
        // defaults cancel the dialog, and the checks below then fail.
        if (w.messageField()->isEnabled() || w.secondsField()->text() != "3" || !w.randomCheck()->isChecked())
            return int(QDialog::Rejected);
        w.messageCheck()->setChecked(showMessage);
        // The message field turns on and off with the tick.
        messageEnabledByTick = w.messageField()->isEnabled() == showMessage;
        // Text is entered even with the tick off, to show it is dropped then.
        w.messageField()->setText("Welcome to the show");
        w.secondsField()->setText(seconds);
        w.randomCheck()->setChecked(random);
        // The pictures of the show come in through the Embedded Files dialog.
        s.prompter.dialogs.prepend([&](QDialog& e) {
            dynamic_cast<TEmbeddedForm&>(e).addPaths({qs(s.home.root() / "pictures" / "Beach.jpg")});
            return int(QDialog::Accepted);
        });
        w.embeddedButton()->click();
        // Even though the wizard is rejected, its options are still written and the project is
        // saved through the queued save answer.
        return int(QDialog::Rejected); // closed however: the options are written all the same
    };
    const QString path = s.path("show.lmb");
    s.prompter.saveAnswers = {path};
    m.action("TBXItem113")->trigger();
    QVERIFY(messageEnabledByTick);
    // Exactly these two dialogs run, the save being answered by the prompter's save queue instead
    // of a dialog handler.
    QCOMPARE(s.prompter.dialogNames, (QStringList{"SlideWizard", "EmbeddedForm"}));
    QCOMPARE(m.projectFileName(), path);
    const auto form = savedForm(path);
    QCOMPARE(form->findComponent("PicShow1")->integer("Tag"), tag);
    QCOMPARE(form->findComponent("PicShow1")->integer("Style"), style);
    QCOMPARE(form->findComponent("Label1")->text("Caption"),
             std::string(showMessage ? "Welcome to the show" : ""));
    // The picture added from inside the wizard is stored in the saved project, under its
    // lower-cased name.
    QCOMPARE(storedNames(path), std::vector<std::string>{"beach.jpg"});
}

void TestProjectFiles::slideShowWizardWithoutItsProjectDoesNothing()
{
    Studio s([] {
        // The data folder without the slide show.
        const fs::path data = platform::sourceDir() / "data";
        // As with Templates, this removes the fixture's link; the new folder links back every data
        // file except the slide show project.
        fs::remove(data);
        fs::create_directory(data);
        for (const auto& e : fs::directory_iterator(distDir() / "data")) {
            if (e.path().filename() != "slideshow.dat")
                fs::create_symlink(e.path(), data / e.path().filename());
        }
    });
    shell::TMainForm& m = *s.main;
    m.setModified(true);
    const QString caption = m.windowTitle();
    // The menu entries stay enabled even though the slide show project is missing.
    QVERIFY(m.action("TBXItem113")->isEnabled());
    QVERIFY(m.menu("NewUsingWizard1")->menuAction()->isEnabled());
    m.action("TBXItem113")->trigger();
    // Triggering shows no message and no dialog and leaves caption and modified flag alone.
    QVERIFY(s.prompter.boxes.isEmpty());
    QVERIFY(s.prompter.dialogNames.isEmpty());
    QCOMPARE(m.windowTitle(), caption);
    QVERIFY(m.modified());
}

void TestProjectFiles::theSlideShowRunsItsPictures()
{
    Studio s;
    s.main->setModified(false);
    // Two pictures of one colour each: whichever is on screen shows in the middle of the form.
    const std::vector<std::pair<const char*, QColor>> pictures = {{"Red.jpg", QColor(220, 20, 20)},
                                                                  {"Blue.jpg", QColor(20, 20, 220)}};
    QStringList paths;
    for (const auto& [name, color] : pictures) {
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(color);
        const fs::path file = s.home.root() / "pictures" / name;
        fs::create_directories(file.parent_path());
        // JPEG is lossy, so the colour checks below use wide bounds, not exact values.
        QVERIFY(image.save(qs(file), "JPG"));
        paths << qs(file);
    }
    s.prompter.dialogs << [&](QDialog& d) {
        auto& w = dynamic_cast<projectfiles::TSlideWizard&>(d);
        w.messageCheck()->setChecked(true);
        w.messageField()->setText("Welcome to the show");
        // 60 seconds per picture keeps the first picture on screen well past the snapshot at 1500
        // ms.
        w.secondsField()->setText("60");
        w.randomCheck()->setChecked(false);
        s.prompter.dialogs.prepend([&](QDialog& e) {
            dynamic_cast<TEmbeddedForm&>(e).addPaths(paths);
            return int(QDialog::Accepted);
        });
        w.embeddedButton()->click();
        return int(QDialog::Accepted);
    };
    const QString path = s.path("show.lmb");
    s.prompter.saveAnswers = {path};
    s.main->action("TBXItem113")->trigger();
    QCOMPARE(s.main->projectFileName(), path);

    const fs::path png = s.home.root() / "show.png";
    const ProgramRun run = runSnapshot(path.toStdString(), png, 1500);
    if (stoppedAtAnUnboundName(run))
        QSKIP(("the runtime cannot show it yet: " + run.err).c_str());
    QVERIFY2(run.status == 0, (run.out + run.err).c_str());
    // The message of the wizard comes first (the runtime without a screen writes it out).
    QVERIFY2(run.err.find("Welcome to the show") != std::string::npos, run.err.c_str());
    const QImage shot(qs(png));
    QCOMPARE(shot.size(), QSize(640, 480));
    // The middle pixel of the 640 by 480 form, at (320, 240), lies inside the picture being shown.
    const QColor middle = shot.pixelColor(320, 240);
    // Red means a strong red channel and little blue; blue the other way round; anything else
    // fails with the colour's name.
    const bool red = middle.red() > 150 && middle.blue() < 100;
    const bool blue = middle.blue() > 150 && middle.red() < 100;
    QVERIFY2(red || blue, qPrintable(middle.name()));
}

void TestProjectFiles::shippedProjectsCompileAndShowTheirPictures()
{
    TempHome home;
    QStringList templates;
    // Reads the install tree's templates directly, so the test's own home is used only for run
    // output.
    for (const project::TemplateEntry& t : project::listTemplates({distDir() / "Templates"})) {
        templates << QString::fromStdString(t.name);
        const project::TemplateFiles files = project::templateFiles(t.file);
        // Every shipped template's picture is 210 by 157, the size Save As Template produces.
        QCOMPARE(QImage(qs(files.picture)).size(), QSize(210, 157));
        // A description needs more than 20 bytes, so an empty or placeholder file fails.
        QVERIFY2(readFile(files.description).size() > 20, t.name.c_str());
        // Every template asks for its title.
        const auto form = savedForm(qs(t.file));
        // The caption must parse as a wizard request, so New from Template asks for the title of
        // every shipped template.
        QVERIFY2(project::parseWizardRequest(form->text("Caption")).has_value(), t.name.c_str());
    }
    // The joined list of names is shown when fewer than six templates were found.
    QVERIFY2(templates.size() >= 6, qPrintable(templates.join(", ")));

    std::vector<fs::path> projects;
    for (const char* folder : {"Templates", "Samples"}) {
        for (const auto& e : fs::directory_iterator(distDir() / folder)) {
            if (e.path().extension() == ".lmb")
                projects.push_back(e.path());
        }
    }
    // lmbtool takes a project by its extension.
    fs::copy_file(distDir() / "data" / "slideshow.dat", home.root() / "slideshow.lmb");
    projects.push_back(home.root() / "slideshow.lmb");
    QStringList waiting;
    for (const fs::path& p : projects) {
        // lmbtool's check must exit with 0 for every project before the runtime is tried.
        const ProgramRun run = runProgram(distDir() / "lmbtool", {"check", p.string()}, home.root());
        QVERIFY2(run.status == 0, (p.string() + ": " + run.out + run.err).c_str());
        // Each runs: its script starts and the runtime shows its form.
        const fs::path png = home.root() / (p.stem().string() + ".png");
        // 300 ms is enough for the form to appear; only the existence of a picture is checked
        // here.
        const ProgramRun shown = runSnapshot(p, png, 300);
        if (stoppedAtAnUnboundName(shown)) {
            // Projects stopped at an unbound name are gathered and warned about together, not
            // failed.
            waiting << QString::fromStdString(p.filename().string() + ": " + shown.err);
            continue;
        }
        QVERIFY2(shown.status == 0, (p.string() + ": " + shown.out + shown.err).c_str());
        // A picture that loads proves the runtime drew the form.
        QVERIFY2(!QImage(qs(png)).isNull(), p.string().c_str());
    }
    if (!waiting.isEmpty())
        qWarning("not run to the end, the runtime lacks a name: %s", qPrintable(waiting.join("; ")));
    // The slide show without pictures tells how to add them, over its black form.
    const QImage empty(qs(home.root() / "slideshow.png"));
    int light = 0;
    for (int y = 200; y < 280 && y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            light += qGray(empty.pixel(x, y)) > 128;
    QVERIFY2(light > 0, "no hint on the empty slide show");
    // The slide show holds what the wizard writes into.
    const auto show = savedForm(qs(distDir() / "data" / "slideshow.dat"));
    QVERIFY(show->findComponent("Label1") && show->findComponent("PicShow1"));
}

void TestProjectFiles::everyDialogSpeaksToAScreenReader()
{
    Studio s;
    QStringList faults;
    const auto check = [&faults](QDialog& d) {
        // The dialog is shown and exposed first, so its accessibility tree reflects real widgets.
        d.show();
        if (!QTest::qWaitForWindowExposed(&d))
            faults << d.objectName() + ": not shown";
        QStringList own;
        unnamedParts(QAccessible::queryAccessibleInterface(&d), own);
        for (const QString& f : own)
            faults << d.objectName() + ": " + f;
        // Hiding and then returning Accepted lets the same handler serve both the prompter queue
        // and direct calls.
        d.hide();
        return int(QDialog::Accepted);
    };
    s.prompter.dialogs << check;
    // The Embedded Files dialog needs the studio around it, so it is run through its action; the
    // others are built directly.
    s.main->action("EmbeddedFiles1")->trigger();
    projectfiles::TTemplates templates;
    // fill must succeed with the shipped templates, so the list has rows to check.
    QVERIFY(templates.fill(project::listTemplates({distDir() / "Templates"})));
    check(templates);
    projectfiles::TMakeTemplate make(s.prompter);
    // prepare fills the dialog as Save As Template would, with its preset name.
    make.prepare("New Template");
    check(make);
    projectfiles::TWelcome welcome;
    // Prepared with no recent files, so the list holds only the fixed rows.
    welcome.prepare({}, true);
    check(welcome);
    projectfiles::TSlideWizard wizard;
    check(wizard);
    projectfiles::TInputBox box;
    box.prepare("Project Wizard", "The title:", "My CD");
    check(box);
    // Every fault is printed before the single check, so one run lists all unnamed parts at once.
    for (const QString& f : faults)
        qWarning("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), "parts a screen reader cannot tell apart, listed above");
}

QTEST_MAIN(TestProjectFiles)
#include "tst_project_files.moc"
