// The test run as a feature of the studio: Run (F9), Stop Running (Ctrl+F2), Evaluate Constant and
// Parameters... of the Run menu, the runtime's rows in the Messages list, the exit code in the status
// bar, and the running state of the windows (caption, read-only editor, the design form stepping
// aside, no closing). The audio settings of the studio's own audio backend are read at start-up and
// written at shutdown in the runtime's section of its path; until the studio has an audio backend
// there is nothing to move.
#pragma once

#include "frame/studio_frame.h"
#include "platform/player_audio_settings.h"
#include "testrun/test_run.h"

#include <QColor>
#include <memory>

class QShortcut;

namespace testrun {

class TEvaluateConstForm;

class TestRunFeature : public frame::Feature, private TestRunHost {
    Q_OBJECT
public:
    explicit TestRunFeature(QObject* parent = nullptr);
    ~TestRunFeature() override;

    void install(frame::StudioFrame& frame) override;
    // The command enabling (for the frame and for the controller alike): Stop Running and Evaluate
    // Constant exactly while a runtime runs, Run exactly while none does and no compile runs.
    void updateCommandStates() override;
    void readSettings() override;
    void writeSettings() override;
    void themeChanged(const QColor& dockColor) override { m_themeColor = dockColor; }

    // The commands.
    void Run();
    void StopRunning();
    void EvaluateConstant();
    void Parameters();

    TestRunController& controller() { return *m_run; }
    // The studio's audio backend, once it has one (none today).
    void setAudio(platform::AudioConfig* audio) { m_audio = audio; }

private:
    // TestRunHost
    bool saveBeforeRun() override;
    QString projectFile() const override;
    QStringList editorLines() const override;
    bool compiling() const override;
    void clearMessages() override;
    void addMessage(const RunRow& row) override;
    void setStatusText(int panel, const QString& text) override;
    void setStatusHint(int panel, const QString& hint) override;
    void setStatusIcon(int index) override;
    void enterRunning() override;
    void leaveRunning() override;
    void warning(const QString& text, const QString& caption) override;
    void error(const QString& text, const QString& caption) override;
    void information(const QString& text, const QString& caption) override;

    frame::StudioFrame* m_frame = nullptr;
    std::unique_ptr<TestRunController> m_run;
    std::unique_ptr<TEvaluateConstForm> m_evaluate;
    // F9 while a runtime runs (the Run command is disabled then): Run's warning tells why.
    QShortcut* m_runWhileRunning = nullptr;
    QString m_caption;
    QColor m_themeColor;
    platform::AudioConfig* m_audio = nullptr;
};

} // namespace testrun
