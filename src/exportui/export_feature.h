// Export and packaging as a feature of the studio: File > Export (F7) and Project > Export, Tools >
// Stand-alone 2 Data File..., and File > Send as E-mail. The export itself is the standard-C++
// command of export/export_command.h; this class answers its questions with the export dialog
// (Texport), logs into the log window (TStatus) and runs the packer under the compression window.
#pragma once

#include "frame/studio_frame.h"

#include <memory>

namespace exportui {

class ExportUi;
class TStatus;

class ExportFeature : public frame::Feature {
    Q_OBJECT
public:
    explicit ExportFeature(QObject* parent = nullptr);
    ~ExportFeature() override;

    void install(frame::StudioFrame& frame) override;
    void updateCommandStates() override;

    // The commands.
    void exportProject();
    void standaloneToDataFile();
    void sendAsEmail();

    ExportUi& ui();
    // The log window, made on first use and kept (it is cleared after each export).
    TStatus& statusWindow();

private:
    class FrameUi;
    class CommandPrompter;

    frame::StudioFrame* m_frame = nullptr;
    std::unique_ptr<FrameUi> m_ui;
    TStatus* m_status = nullptr;
};

// The text for an exit status of the mailer: the mail hand-off's own reasons, else the system's.
QString mailStatusText(int status);

} // namespace exportui
