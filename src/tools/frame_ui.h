// The tools' questions answered through the studio's frame: its message boxes and file dialogs, its
// modal dialog runner and help window. The tools feature and the designer's property editors share it.
#pragma once

#include "frame/studio_frame.h"
#include "tools/tools_ui.h"

namespace tools {

class FrameUi : public ToolsUi {
public:
    explicit FrameUi(frame::StudioFrame& frame) : m_frame(frame) {}

    Answer ask(const QString& text, const QString& caption, Icon icon, Buttons buttons) override;
    QString openFileName(const FileRequest& r) override;
    QString saveFileName(const FileRequest& r) override;
    bool chooseFont(QFont& font) override;
    int execDialog(QDialog& dialog) override;
    bool openUrl(const QUrl& url) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
    void beep() override;
    void showHelpTopic(int topic) override;

private:
    frame::StudioFrame& m_frame;
};

} // namespace tools
