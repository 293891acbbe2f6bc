// The studio's entry point: the start-up before any window (temporary folder, language, switches,
// single instance), then the windows and the event loop, then the shutdown removal of the temporary
// files.
#include "platform/command_line.h"
#include "platform/lang.h"
#include "platform/temp_files.h"
#include "shell/display_check.h"
#include "shell/early_startup.h"
#include "shell/main_form.h"
#include "shell/startup.h"
#include "shell/termination_signals.h"

#include <optional>

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

int main(int argc, char** argv)
{
    shell::catchTerminationSignals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    shell::EarlyStartup early = shell::runEarlyStartup(args, stdout);
    if (early.exitCode) {
        if (early.commandLine.action == platform::StartAction::ShowUsage && shell::hasRealDisplay()) {
            // The usage is on standard output already; a display that fails only costs the box.
            std::optional<shell::DisplayFailureGuard> guard(
                std::in_place, [] { platform::TemporaryFiles::instance().removeAll(); }, *early.exitCode);
            QApplication app(argc, argv);
            guard.reset();
            // A termination signal closes the box, as it ends the studio.
            shell::quitOnTerminationSignals();
            shell::DesktopPrompter prompter;
            prompter.message(qs(platform::usageText()), qs(platform::GetLangString("Sinfo")),
                             shell::MessageIcon::Information);
        }
        platform::TemporaryFiles::instance().removeAll();
        return *early.exitCode;
    }
    if (shell::terminationRequested()) {
        platform::TemporaryFiles::instance().removeAll();
        return 0;
    }

    // Without a display Qt would abort; the studio ends in its own way, whatever the switches.
    auto endWithoutDisplay = [&early] {
        early.instance.reset();
        platform::TemporaryFiles::instance().removeAll();
    };
    if (const std::string reason = shell::missingDisplayReason(); !reason.empty()) {
        endWithoutDisplay();
        shell::reportNoDisplay(reason);
        return platform::kExitNoDisplay;
    }
    std::optional<shell::DisplayFailureGuard> guard(std::in_place, endWithoutDisplay,
                                                    platform::kExitNoDisplay);
    shell::StudioApplication app(argc, argv);
    guard.reset();
    shell::quitOnTerminationSignals();
    shell::HeadlessAwarePrompter prompter(!shell::hasRealDisplay());
    app.setPrompter(&prompter);

    shell::StartupOptions options;
    options.languageFile = qs(early.languageFile.string());
    options.firstArgument = qs(early.commandLine.firstArgument);
    std::unique_ptr<shell::TMainForm> window = shell::startStudio(prompter, options);
    prompter.setParent(window.get());

    if (early.instance)
        shell::installInstanceHandler(*early.instance, *window);
    const int rc = shell::terminationRequested() ? 0 : app.exec();
    early.instance.reset();
    // Ended by a termination signal: the settings are still written, without questions.
    if (window->isVisible())
        window->closeWithoutQuestions();
    window.reset();
    platform::TemporaryFiles::instance().removeAll();
    return rc;
}
