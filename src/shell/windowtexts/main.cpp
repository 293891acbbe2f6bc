// Build step: writes the window sections of the studio's English texts (captions and hints of every
// named component, as the windows carry them) into a language file, so that English.lng names every
// text the windows translate and switching back to English restores them all.
//
//   lmb_windowtexts FILE.lng
#include "editor/code_editor.h"
#include "editor/editor_options_dialog.h"
#include "editor/editor_ui.h"
#include "editor/print_dialogs.h"
#include "editor/search_dialogs.h"
#include "platform/ini_file.h"
#include "platform/path_macros.h"
#include "projectfiles/embedded_form.h"
#include "projectfiles/make_template_form.h"
#include "projectfiles/slide_wizard_form.h"
#include "projectfiles/templates_form.h"
#include "projectfiles/welcome_form.h"
#include "shell/main_form.h"
#include "shell/project_settings_form.h"
#include "shell/small_forms.h"
#include "shell/translate.h"
#include "tools/about_form.h"
#include "tools/convert_image_form.h"
#include "tools/effect_form.h"
#include "tools/help_window.h"
#include "tools/image_effects.h"
#include "tools/imgbtn_generator.h"
#include "tools/picture_editor.h"
#include "tools/tip_form.h"
#include "tools/tools_form.h"
#include "tools/tools_ui.h"
#include "tools/updater_form.h"
#include "tools/whats_new_form.h"

#include <QApplication>
#include <QDialog>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// Nothing is asked while the windows are only looked at.
class SilentPrompter : public shell::Prompter {
public:
    // Cancel is the answer to every question, so no window goes on with an action while its texts
    // are only being read.
    shell::BoxAnswer ask(const QString&, const QString&, shell::MessageIcon, shell::BoxButtons) override
    {
        return shell::BoxAnswer::Cancel;
    }
    QString openFileName(const shell::FileDialogRequest&) override { return {}; }
    QString saveFileName(const shell::FileDialogRequest&) override { return {}; }
    int execDialog(QDialog&) override { return QDialog::Rejected; }
    bool openUrl(const QUrl&) override { return false; }
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

class SilentUi : public tools::ToolsUi {
public:
    tools::Answer ask(const QString&, const QString&, tools::Icon, tools::Buttons) override
    {
        return tools::Answer::No;
    }
    QString openFileName(const tools::FileRequest&) override { return {}; }
    QString saveFileName(const tools::FileRequest&) override { return {}; }
    bool chooseFont(QFont&) override { return false; }
    int execDialog(QDialog&) override { return QDialog::Rejected; }
    bool openUrl(const QUrl&) override { return false; }
    bool startDetached(const QString&, const QStringList&) override { return false; }
    void beep() override {}
    void showHelpTopic(int) override {}
};

class SilentEditorUi : public editor::EditorUi {
public:
    void message(const QString&, const QString&, Icon) override {}
    int execDialog(QDialog&) override { return QDialog::Rejected; }
};

} // namespace

int main(int argc, char** argv)
{
    // The exit code is 2 for wrong usage and 1 when the file cannot be read or written.
    if (argc != 2) {
        std::fputs("usage: lmb_windowtexts FILE.lng\n", stderr);
        return 2;
    }
    const std::filesystem::path file = argv[1];
    // The offscreen platform lets every window be built without a display. It must be set before
    // QApplication is constructed, because the platform is chosen there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The source directory is the grandparent of the language file: for
    // "/work/lmb/lang/English.lng" it is "/work/lmb". Windows that read installed files use it.
    platform::setSourceDir(file.parent_path().parent_path());

    platform::IniFile ini;
    // The existing file is loaded first, so its other sections stay and only the keys written
    // below are replaced.
    if (!ini.load(file)) {
        std::fprintf(stderr, "lmb_windowtexts: cannot read %s\n", file.c_str());
        return 1;
    }
    SilentPrompter prompter;
    // The main window owns the project settings and select forms, which are collected through it
    // below.
    shell::TMainForm main(prompter);
    SilentUi ui;
    const QString install = QString::fromStdString(platform::sourceDir().string());
    // The tool windows are owned here and destroyed when main returns.
    std::vector<std::unique_ptr<QWidget>> tools;
    tools.push_back(std::make_unique<tools::TToolsForm>(ui));
    tools.push_back(std::make_unique<tools::TToolEditor>(ui));
    tools.push_back(std::make_unique<tools::TImagEdit>(ui));
    tools.push_back(std::make_unique<tools::TConvertImage>());
    tools.push_back(std::make_unique<tools::TEffectForm>(ui));
    tools.push_back(std::make_unique<tools::TGenerateImgBtnImags>(ui, QString()));
    tools.push_back(std::make_unique<tools::TTip>(install));
    tools.push_back(std::make_unique<tools::TAboutForm>(ui, install));
    tools.push_back(std::make_unique<tools::TUpdater>(ui));
    tools.push_back(std::make_unique<tools::TWHATSNEW>(ui));
    tools.push_back(std::make_unique<tools::HelpWindow>(ui));
    project::CompressionSetting compression;
    tools.push_back(std::make_unique<projectfiles::TEmbeddedForm>(main, compression));
    tools.push_back(std::make_unique<projectfiles::TTemplates>());
    tools.push_back(std::make_unique<projectfiles::TMakeTemplate>(prompter));
    tools.push_back(std::make_unique<projectfiles::TWelcome>());
    tools.push_back(std::make_unique<projectfiles::TSlideWizard>());
    QList<QWidget*> windows{&main, main.projectSettingsForm(), main.selectForm()};
    for (const auto& w : tools)
        windows << w.get();
    // The editor's dialogs, made on use in the studio.
    SilentEditorUi editorUi;
    // The studio builds these dialogs only when they are used, so each one is built here
    // explicitly. The print preview needs a printer and a script editor to show.
    editor::TTextSearchDialog search;
    editor::TTextReplaceDialog replace;
    editor::TConfirmReplaceDialog confirm;
    editor::TGotoLineForm gotoLine;
    editor::TCodeTempEditor templateEditor;
    editor::TEditorOptionsDialog options(editorUi);
    editor::TELPrint print;
    editor::TPageSetupDlg pageSetup(editorUi);
    editor::ScriptPrinter printer;
    editor::CodeEditor script;
    editor::TTestPrintPreviewDlg preview(printer, script, editorUi);
    windows << &search << &replace << &confirm << &gotoLine << &templateEditor << &options << &print
            << &pageSetup << &preview;
    for (QWidget* w : windows) {
        // The section is the window's object name, the same one TranslateForm reads, so each pair
        // lands where that window looks it up.
        const std::string section = w->objectName().toStdString();
        for (const auto& [key, text] : shell::windowTexts(w))
            ini.writeString(section, key.toStdString(), text.toStdString());
    }
    // windowTexts visits only a window's children and never its title. These window titles and
    // file dialog titles are therefore written by hand under fixed keys.
    ini.writeString("ProjectSettings", "Caption", "Project Settings");
    ini.writeString("ConvertImage", "Caption", "Change Format");
    ini.writeString("EffectForm", "Caption", "Special Effects");
    ini.writeString("EmbeddedForm", "Caption", "Embedded Files");
    ini.writeString("EmbeddedForm", "AddDialog", "Add Files");
    ini.writeString("EmbeddedForm", "AddFolderDialog", "Add the Files of a Folder");
    ini.writeString("Templates", "Caption", "New from Template");
    ini.writeString("MakeTemplate", "Caption", "Make Template");
    ini.writeString("SlideWizard", "Caption", "Slide Show Wizard");
    // Each effect's caption is stored under its index, from "Effect0" to "Effect" followed by
    // kEffectCount minus one, in effectList order.
    for (int i = 0; i < tools::kEffectCount; ++i)
        ini.writeString("EffectForm", "Effect" + std::to_string(i), tools::effectList()[i].caption);
    // Nothing reaches the disk until every section has been gathered, so a failure while the
    // windows are built leaves the old file untouched.
    if (!ini.save(file)) {
        std::fprintf(stderr, "lmb_windowtexts: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}
