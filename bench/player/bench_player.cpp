// The runtime's two speed targets:
//   - from the start of `player` to its form shown, on the Welcome sample: under 300 ms. Measured as
//     the whole run of `player /SNAPSHOT=... Samples/Welcome.lmb`, which loads the project, compiles
//     its script, builds the views, runs the main block until the form is shown, writes the picture
//     and ends: an upper bound of the time to the form shown;
//   - one handler call from a view event (a click dispatched into a handler that sets a label's
//     caption, which the label's view then shows): under 20 µs.
#include "components/form_view.h"
#include "pascal/compiler.h"
#include "player/bindings/runtime.h"
#include "player/view_event_sink.h"
#include "script/compiler_host.h"
#include "vcl/form_stream.h"
#include "vcl/text_form.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

// Handed to posix_spawn, so the child inherits this process's environment, including
// QT_QPA_PLATFORM.
extern char** environ;

namespace {

QApplication& app()
{
    // The statics outlive the QApplication, which keeps references to argc and argv.
    static int argc = 1;
    static char name[] = "bench_player";
    static char* argv[] = {name, nullptr};
    // Offscreen is set only when no platform is chosen, and before the application is created, so
    // the benchmark needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created on the first call only and never deleted.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

void StartToFormShown(benchmark::State& state)
{
    const std::filesystem::path dist = LMB_BENCH_DIST_DIR;
    const std::string exe = (dist / "player").string();
    const std::string snap =
        "/SNAPSHOT=" + (std::filesystem::temp_directory_path() / "bench_player.png").string();
    const std::string project = (dist / "Samples" / "Welcome.lmb").string();
    // The third argument 1 overwrites any existing value, so every spawned player runs offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(snap.c_str()),
                        const_cast<char*>(project.c_str()), nullptr};
        pid_t pid = 0;
        // posix_spawn does not search PATH, so exe must be the full path built from
        // LMB_BENCH_DIST_DIR.
        if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the runtime");
            return;
        }
        int status = 0;
        // Waiting for each child inside the iteration makes the time cover the whole run, up to
        // the player's exit.
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the runtime failed");
            return;
        }
    }
}
BENCHMARK(StartToFormShown)->Unit(benchmark::kMillisecond)->Iterations(20);

// A runtime host that shows no user interface. messageBox returns 1, queries and file, folder,
// list and colour choices return nothing, and the form and focus calls do nothing, so a handler
// can never block the loop.
class NoDialogs : public player::RuntimeHost {
public:
    // Empty, and returned by parameters().
    std::vector<std::string> params;
    int messageBox(const std::string&, const std::string&, int) override { return 1; }
    bool inputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    std::optional<std::string> openFileName(const player::FileDialogRequest&) override { return {}; }
    std::optional<std::string> saveFileName(const player::FileDialogRequest&) override { return {}; }
    std::optional<std::string> selectDirectory(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> selectFromList(const std::string&, const std::string&, const std::string&,
                                              const std::vector<std::string>&) override
    {
        return {};
    }
    std::optional<int> selectColor(int) override { return {}; }
    int showModal(vcl::Component&) override { return 0; }
    void showForm(vcl::Component&) override {}
    void hideForm(vcl::Component&) override {}
    void closeForm(vcl::Component&) override {}
    void setFocus(vcl::Component&) override {}
    bool hasFocus(const vcl::Component&) override { return false; }
    void setModalResult(vcl::Component&, int) override {}
    int modalResult(const vcl::Component&) override { return 0; }
    void screenOrigin(const vcl::Component&, int& x, int& y) override { x = y = 0; }
    TextSelection selection(const vcl::Component&) override { return {}; }
    void setSelection(vcl::Component&, int, int) override {}
    void replaceSelection(vcl::Component&, const std::string&) override {}
    bool editCommand(vcl::Component&, EditCommand) override { return false; }
    void processMessages() override {}
    void terminate() override {}
    std::string programFile() const override { return "player"; }
    const std::vector<std::string>& parameters() const override { return params; }
    bool debuggerAttached() const override { return false; }
    void sendToDebugger(int, const std::string&) override {}
};

void HandlerCallFromAViewEvent(benchmark::State& state)
{
    app();
    auto form = vcl::readFormStream(vcl::textToComponentStream("object Form1: TForm\n"
                                                               "  object Label1: TLabel\n"
                                                               "    Caption = 'Clicks'\n"
                                                               "  end\n"
                                                               "  object Button1: TButton\n"
                                                               "    Top = 40\n"
                                                               "  end\n"
                                                               "end\n"));
    pascal::Compiler compiler;
    script::configureProjectCompiler(compiler,
                                     {{"Form1", "TForm"}, {"Label1", "TLabel"}, {"Button1", "TButton"}});
    // Count is a global of the script, so it keeps rising across the timed clicks.
    const pascal::CompileResult r = compiler.compile("var Count: Integer;\n"
                                                     "procedure Button1OnClick(Sender: TObject);\n"
                                                     "begin\n"
                                                     "  Count := Count + 1;\n"
                                                     "  Label1.Caption := 'Clicks: ' + IntToStr(Count);\n"
                                                     "end;\n"
                                                     "begin\n"
                                                     "  Button1.OnClick := @Button1OnClick;\n"
                                                     "end.");
    if (!r.success) {
        state.SkipWithError("the script does not compile");
        return;
    }
    NoDialogs host;
    player::Runtime rt(host, *form);
    pascal::Interpreter vm(r.program, rt.bindings());
    rt.attach(&vm);
    player::bindVariables(rt, vm);
    // Runs the main block once, which sets Button1.OnClick to Button1OnClick, so the timed loop
    // runs only the handler.
    vm.run();
    // The sink passes view events to the runtime, and the view in Run mode uses it for the
    // button's click.
    player::ViewEventSink sink(rt);
    components::FormView view(*form, components::ViewMode::Run);
    view.setEventSink(&sink);
    vcl::Component& button = *form->findComponent("Button1");
    for (auto _ : state)
        view.eventSink()->notifyEvent(button, components::ViewEvent::Click);
    // A check that the handler ran: after 1,000 clicks the caption is 'Clicks: 1000', so the
    // counter reads 12 (8 characters plus the digits).
    state.counters["caption"] = static_cast<double>(form->findComponent("Label1")->text("Caption").size());
}
BENCHMARK(HandlerCallFromAViewEvent)->Unit(benchmark::kMicrosecond);

} // namespace

// Both benchmarks of this file are in one program, with the QApplication created only for the
// handler benchmark.
BENCHMARK_MAIN();
