// The tools' commands on the frame, and the frame's answers to the tools' questions.
#include "tools/tools_feature.h"

#include "platform/path_macros.h"
#include "platform/settings.h"
#include "tools/about_form.h"
#include "tools/frame_ui.h"
#include "tools/help_window.h"
#include "tools/tip_form.h"
#include "tools/tools_form.h"
#include "tools/updater_form.h"
#include "tools/whats_new_form.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>

namespace tools {
namespace {

QString installDir()
{
    return QString::fromStdString(platform::sourceDir().string());
}

} // namespace

ToolsFeature::ToolsFeature(QObject* parent) : frame::Feature(parent)
{}

ToolsFeature::~ToolsFeature()
{
    delete m_help.data();
}

void ToolsFeature::install(frame::StudioFrame& frame)
{
    m_frame = &frame;
    m_ui = std::make_unique<FrameUi>(frame);
    connect(frame.claimCommand("TBXItem18"), &QAction::triggered, this, &ToolsFeature::customizeTools);
    connect(frame.claimCommand("TBXItem3"), &QAction::triggered, this, &ToolsFeature::tipOfTheDay);
    connect(frame.claimCommand("TBXItem56"), &QAction::triggered, this, &ToolsFeature::versionHistory);
    connect(frame.claimCommand("TBXItem4"), &QAction::triggered, this, &ToolsFeature::checkForUpdate);
    connect(frame.claimCommand("About1"), &QAction::triggered, this, &ToolsFeature::about);
    frame.setHelpViewer([this](const QUrl& url) { showHelp(url); });
    // Made now, hidden, so that every change of language translates it with the other windows.
    helpWindow();
}

void ToolsFeature::started(bool openedFromCommandLine)
{
    (void)openedFromCommandLine; // a project of the command line keeps the tip, not the Welcome dialog
    if (platform::settings::general::ShowTips.read())
        tipOfTheDay();
}

void ToolsFeature::closing()
{
    if (m_help)
        m_help->close();
}

ToolsUi& ToolsFeature::ui()
{
    return *m_ui;
}

HelpWindow& ToolsFeature::helpWindow()
{
    if (!m_help)
        m_help = new HelpWindow(*m_ui, &m_frame->window());
    return *m_help;
}

void ToolsFeature::showHelp(const QUrl& url)
{
    HelpWindow& help = helpWindow();
    // The help folder follows the language's help file.
    const QString folder = QFileInfo(url.toLocalFile()).absolutePath();
    if (folder != help.index().folder())
        help.setFolder(folder);
    help.showUrl(url);
}

void ToolsFeature::customizeTools()
{
    TToolsForm form(*m_ui, &m_frame->window());
    m_ui->execDialog(form);
}

void ToolsFeature::tipOfTheDay()
{
    TTip tip(installDir(), &m_frame->window());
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
