// One run of a project: read it, compile its script, build the live form, bind the script's variables,
// run the main block (which binds the handlers, calls the form's create handler and shows the form
// modally), and end with the exit code the studio explains.
//
// With a debugger link the run announces itself, answers evaluation requests with the constant's
// text expanded as a path macro, passes SendCommandToDebugger on, and reports its outcome: the
// script's successful end, a run-time error with its source position, or a project that could not
// run. Stop Running ends the run with 10; a run stuck in a script loop that cannot hear it is ended
// by the link's own thread a moment later (the studio kills it after two seconds otherwise).
//
// Every failure inside a handler (a run-time error, ExitProcess) ends the run: the waits end, open
// dialogs are cancelled, and the main block is unwound past any handler of the script.
#pragma once

#include "pascal/interpreter.h"
#include "platform/debug_link.h"
#include "player/bindings/runtime.h"
#include "player/bindings/timer_driver.h"
#include "player/form_window.h"
#include "player/loaded_project.h"
#include "player/run_compile.h"
#include "player/runtime_dialogs.h"
#include "player/view_event_sink.h"

#include <QObject>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace components {
class FormView;
}

namespace player {

class PlayerSession : public QObject, public RuntimeHost {
    Q_OBJECT
public:
    explicit PlayerSession(bool headless);
    ~PlayerSession() override;

    // Connects to the studio that listens under `number` and announces this runtime. False when no
    // studio listens (the run goes on without a link).
    bool connectDebugger(std::uint64_t number);

    // Runs the project found at `where`; the exit code.
    int run(const ProjectLocation& where);

    // The parts of a run, for the snapshot switch and the tests. load() and compile() report their
    // failures themselves and return false.
    bool load(const ProjectLocation& where);
    bool compile();
    void prepare(); // the live form and the script's variables
    int runMainBlock();

    // Called once the main block's form is shown (the snapshot switch takes its picture there).
    void setShownHook(std::function<void(FormWindow&)> hook) { m_shownHook = std::move(hook); }
    // Windows are made but never put on a screen (the snapshot switch).
    void setOffscreen(bool on) { m_offscreen = on; }
    // Ends the run from outside with an exit code (Stop Running: 10).
    void stop(int exitCode);

    vcl::Component* form() const { return m_form.get(); }
    FormWindow* window() const { return m_window.get(); }
    components::FormView* formView() const { return m_view; }
    Runtime* runtime() const { return m_rt.get(); }
    RuntimeDialogs& dialogs() { return m_dialogs; }

    // ---- RuntimeHost
    int messageBox(const std::string& text, const std::string& caption, int flags) override;
    bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    std::optional<std::string> openFileName(const FileDialogRequest& request) override;
    std::optional<std::string> saveFileName(const FileDialogRequest& request) override;
    std::optional<std::string> selectDirectory(const std::string& prompt, const std::string& start) override;
    std::optional<std::string> selectFromList(const std::string& caption, const std::string& prompt,
                                              const std::string& selected,
                                              const std::vector<std::string>& items) override;
    std::optional<int> selectColor(int color) override;
    int showModal(vcl::Component& form) override;
    void showForm(vcl::Component& form) override;
    void hideForm(vcl::Component& form) override;
    void closeForm(vcl::Component& form) override;
    void setFocus(vcl::Component& control) override;
    bool hasFocus(const vcl::Component& control) override;
    void setModalResult(vcl::Component& form, int result) override;
    int modalResult(const vcl::Component& form) override;
    void screenOrigin(const vcl::Component& control, int& x, int& y) override;
    TextSelection selection(const vcl::Component& edit) override;
    void setSelection(vcl::Component& edit, int start, int length) override;
    void replaceSelection(vcl::Component& edit, const std::string& text) override;
    bool editCommand(vcl::Component& edit, EditCommand command) override;
    void processMessages() override;
    void terminate() override;
    std::string programFile() const override;
    const std::vector<std::string>& parameters() const override { return m_parameters; }
    bool debuggerAttached() const override;
    void sendToDebugger(int command, const std::string& text) override;

private:
    void onLinkPacket(const platform::DebugPacket& packet);
    void report(const std::string& outcome, std::int64_t position);
    void reportCannotRun();
    void ended(std::exception_ptr error);
    int finish(std::exception_ptr error);
    void throwIfEnded() const;
    QWidget* viewOf(const vcl::Component& control) const;

    RuntimeDialogs m_dialogs;
    platform::DebugLinkClient m_link;
    std::atomic<bool> m_exiting{false};
    std::vector<std::string> m_parameters;
    LoadedProject m_project;
    std::unique_ptr<vcl::Component> m_form;
    RunProgram m_program;
    std::unique_ptr<Runtime> m_rt;
    std::unique_ptr<pascal::Interpreter> m_vm;
    std::unique_ptr<TimerDriver> m_timers;
    std::unique_ptr<ViewEventSink> m_sink;
    std::unique_ptr<FormWindow> m_window;
    components::FormView* m_view = nullptr; // owned by the window
    std::exception_ptr m_end;               // why the run ended early
    bool m_terminated = false;
    std::function<void(FormWindow&)> m_shownHook;
    bool m_offscreen = false;
};

// The outcome texts the studio knows.
inline constexpr const char* kOutcomeSuccess = "Successfully executed";
inline constexpr const char* kOutcomeCannotRun = "[Error] Unable to succesfully run this project.";

} // namespace player
