// The accessory tools as a feature of the studio: Tools > Customize, Help > Tip of the day, Version
// History, Check for update and About, the tip of the day at start, and the help window in which
// every help page of the studio opens (F1, Help > Contents, topics and the "?" buttons).
//
// The picture editor (picture_editor.h) and the image-button generator (imgbtn_generator.h) have
// no menu command: the inspector's picture properties and the designer's image-button command open
// them with ui(), which answers through the frame.
#pragma once

#include "frame/studio_frame.h"
#include "tools/tools_ui.h"

#include <QPointer>
#include <memory>

namespace tools {

class HelpWindow;

class ToolsFeature : public frame::Feature {
    Q_OBJECT
public:
    explicit ToolsFeature(QObject* parent = nullptr);
    ~ToolsFeature() override;

    void install(frame::StudioFrame& frame) override;
    void started(bool openedFromCommandLine) override;
    void closing() override;

    // The commands.
    void customizeTools();
    void tipOfTheDay();
    void versionHistory();
    void checkForUpdate();
    void about();

    // The dialogs' questions, answered through the frame.
    ToolsUi& ui();
    // The help window, made on first use.
    HelpWindow& helpWindow();
    void showHelp(const QUrl& url);

private:
    class FrameUi;

    frame::StudioFrame* m_frame = nullptr;
    std::unique_ptr<FrameUi> m_ui;
    QPointer<HelpWindow> m_help;
};

} // namespace tools
