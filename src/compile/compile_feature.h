// Compile as a feature of the studio: the Compile command of the Run menu, and the compile every
// save runs first. The compile runs on the compiler host while the window shows its progress,
// keeps the script read-only and the caption marked; its messages fill the Messages list, and the
// first error moves the caret there, marks the line and is shown in a box.
#pragma once

#include "frame/studio_frame.h"
#include "script/compiler_host.h"
#include "script/event_handlers.h"

#include <QString>

namespace compile {

class CompileFeature : public frame::Feature {
    Q_OBJECT
public:
    explicit CompileFeature(QObject* parent = nullptr);

    void install(frame::StudioFrame& frame) override;
    void updateCommandStates() override;

    // Compiles the editor's script against the design form; true on success.
    bool Compile();
    // The Compile command.
    void CompileCommand();
    // The composed script of the last successful compile.
    QString composedScript() const { return m_composedScript; }

private:
    frame::StudioFrame* m_frame = nullptr;
    script::CompilerHost m_compiler;
    script::EventLists m_eventLists;
    QString m_composedScript;
};

} // namespace compile
