// The tools' commands on the frame, and the frame's answers to the tools' questions.
#include "tools/tools_feature.h"

#include "platform/path_macros.h"
#include "platform/settings.h"
#include "tools/about_form.h"
#include "tools/help_window.h"
#include "tools/tip_form.h"
#include "tools/tools_form.h"
#include "tools/updater_form.h"
#include "tools/whats_new_form.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFontDialog>
#include <QMainWindow>

namespace tools {
namespace {

// The source folder from the platform layer, given to the tip and About dialogs.
QString installDir()
{
    return QString::fromStdString(platform::sourceDir().string());
}

} // namespace

// Answers the tools' questions with the frame's prompter and dialogs; each dialog call holds a
// DialogScope on the frame until the dialog returns.
class ToolsFeature::FrameUi : public ToolsUi {
public:
    explicit FrameUi(frame::StudioFrame& frame) : m_frame(frame) {}

    Answer ask(const QString& text, const QString& caption, Icon icon, Buttons buttons) override
    {
        // The frame's boxes have no question mark: a question shows the information icon.
        const frame::MessageIcon shown = icon == Icon::Error     ? frame::MessageIcon::Error
                                         : icon == Icon::Warning ? frame::MessageIcon::Warning
                                                                 : frame::MessageIcon::Information;
        const frame::DialogScope open(m_frame);
        const frame::BoxAnswer answer = m_frame.prompter().ask(
            text, caption, shown,
            buttons == Buttons::YesNo ? frame::BoxButtons::YesNo : frame::BoxButtons::Ok);
        // Any answer other than Yes or Ok counts as No.
        return answer == frame::BoxAnswer::Yes  ? Answer::Yes
               : answer == frame::BoxAnswer::Ok ? Answer::Ok
                                                : Answer::No;
    }
    QString openFileName(const FileRequest& r) override
    {
        const frame::DialogScope open(m_frame);
        return m_frame.prompter().openFileName({r.title, r.filter, r.defaultSuffix, false, r.directory});
    }
    QString saveFileName(const FileRequest& r) override
    {
        const frame::DialogScope open(m_frame);
        return m_frame.prompter().saveFileName({r.title, r.filter, r.defaultSuffix, true, r.directory});
    }
    bool chooseFont(QFont& font) override
    {
        const frame::DialogScope open(m_frame);
        bool ok = false;
        // The font passed in is the dialog's starting value, and it is overwritten only when the
        // user confirms.
        const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
        if (ok)
            font = chosen;
        return ok;
    }
    int execDialog(QDialog& dialog) override { return m_frame.runDialog(dialog); }
    bool openUrl(const QUrl& url) override { return m_frame.prompter().openUrl(url); }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        return m_frame.prompter().startDetached(program, arguments);
    }
    void beep() override { QApplication::beep(); }
    void showHelpTopic(int topic) override { m_frame.showHelpTopic(topic); }

private:
    frame::StudioFrame& m_frame;
};

ToolsFeature::ToolsFeature(QObject* parent) : frame::Feature(parent)
{}

ToolsFeature::~ToolsFeature()
{
    // m_help is parented to the frame window; if that window has already destroyed it, the
    // QPointer is null and the delete does nothing.
    delete m_help.data();
}

void ToolsFeature::install(frame::StudioFrame& frame)
{
    // Order matters: m_frame and m_ui must be set before helpWindow() below, which uses both.
    m_frame = &frame;
    m_ui = std::make_unique<FrameUi>(frame);
    // The triggered signal of each claimed menu command runs the matching command method of this
    // feature.
    connect(frame.claimCommand("TBXItem18"), &QAction::triggered, this, &ToolsFeature::customizeTools);
    connect(frame.claimCommand("TBXItem3"), &QAction::triggered, this, &ToolsFeature::tipOfTheDay);
    connect(frame.claimCommand("TBXItem56"), &QAction::triggered, this, &ToolsFeature::versionHistory);
    connect(frame.claimCommand("TBXItem4"), &QAction::triggered, this, &ToolsFeature::checkForUpdate);
    connect(frame.claimCommand("About1"), &QAction::triggered, this, &ToolsFeature::about);
    // Every help URL the frame opens goes to showHelp, so all help pages share one window.
    frame.setHelpViewer([this](const QUrl& url) { showHelp(url); });
    // Made now, hidden, so that every change of language translates it with the other windows.
    helpWindow();
}

void ToolsFeature::started(bool openedFromCommandLine)
{
    (void)openedFromCommandLine; // a project of the command line keeps the tip, not the Welcome dialog
    // The tip dialog opens at start only when the ShowTips general setting is on.
    if (platform::settings::general::ShowTips.read())
        tipOfTheDay();
}

void ToolsFeature::closing()
{
    // The QPointer is null when the window was never made or has already been destroyed.
    if (m_help)
        m_help->close();
}

ToolsUi& ToolsFeature::ui()
{
    return *m_ui;
}

HelpWindow& ToolsFeature::helpWindow()
{
    // Made lazily and parented to the frame window; install must have run first, since this uses
    // m_frame and m_ui.
    if (!m_help)
        m_help = new HelpWindow(*m_ui, &m_frame->window());
    return *m_help;
}

void ToolsFeature::showHelp(const QUrl& url)
{
    HelpWindow& help = helpWindow();
    // The help folder follows the language's help file.
    const QString folder = QFileInfo(url.toLocalFile()).absolutePath();
    // setFolder runs only when the page lies in another folder than the current index, so pages of
    // the same folder keep the loaded index.
    if (folder != help.index().folder())
        help.setFolder(folder);
    help.showUrl(url);
}

void ToolsFeature::customizeTools()
{
    // Each dialog lives on the stack and is shown modally through m_ui, so it is gone when the
    // command returns.
    TToolsForm form(*m_ui, &m_frame->window());
    m_ui->execDialog(form);
}

void ToolsFeature::tipOfTheDay()
{
    TTip tip(installDir(), &m_frame->window());
    // The title follows the menu command's text with its mnemonic ampersands removed, so "Tip of
    // the &day" becomes "Tip of the day"; without the action the dialog keeps its own title.
    if (QAction* command = m_frame->action("TBXItem3"))
        tip.setWindowTitle(command->text().remove(QLatin1Char('&')));
    m_ui->execDialog(tip);
}

void ToolsFeature::versionHistory()
{
    TWHATSNEW dialog(*m_ui, &m_frame->window());
    m_ui->execDialog(dialog);
}

void ToolsFeature::checkForUpdate()
{
    TUpdater dialog(*m_ui, &m_frame->window());
    m_ui->execDialog(dialog);
}

void ToolsFeature::about()
{
    TAboutForm box(*m_ui, installDir(), &m_frame->window());
    m_ui->execDialog(box);
}

} // namespace tools
