// The runtime's entry point: the switches, the temporary folder and its guard, then one run of the
// project. See player_command_line.h for the command line and exit_codes.h for the exit codes.
#include "platform/system_folders.h"
#include "platform/temp_files.h"
#include "platform/temp_folder_guard.h"
#include "platform/version.h"
#include "player/audio/audio_engine.h"
#include "player/exit_codes.h"
#include "player/player_command_line.h"
#include "player/player_session.h"
#include "player/project_location.h"
#include "player/runtime_version.h"
#include "player/snapshot.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Whether windows can be shown to someone (not offscreen or without a display).
bool hasRealDisplay()
{
    const char* platformName = std::getenv("QT_QPA_PLATFORM");
    const std::string p = platformName ? platformName : "";
    if (p.rfind("offscreen", 0) == 0 || p.rfind("minimal", 0) == 0 || p.rfind("vnc", 0) == 0)
        return false;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// The version information this runtime copy carries (an export rewrites it in the copy).
std::string aboutText()
{
    return player::runtimeAboutText() +
           "\n\nRuns the autorun menus and multimedia applications made with the "
           "Lumeni Zarerud studio.";
}

// A box when someone can see it, else the text on standard output.
int inform(int argc, char** argv, const std::string& title, const std::string& text, int exitCode)
{
    if (!hasRealDisplay()) {
        std::printf("%s\n", text.c_str());
        return exitCode;
    }
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, QString::fromStdString(title), QString::fromStdString(text));
    return exitCode;
}

// %TMPAPPDIR% and the helper that removes it however the run ends, started before any thread exists
// and before the folder itself, so that no moment leaves the folder behind.
bool makeGuardedAppDir()
{
    const std::filesystem::path dir = platform::TemporaryFiles::newAppDirName();
    platform::guardTemporaryFolder(dir);
    try {
        platform::TemporaryFiles::instance().createAppDir(dir);
        return true;
    } catch (const std::exception& e) {
        platform::releaseTemporaryFolderGuard();
        std::fprintf(stderr, "player: %s\n", e.what());
        return false;
    }
}

// /SNAPSHOT=OUT.png [/SNAPSHOTDELAY=MS] [/DESIGN] FILE: a picture of the form, then the end.
int snapshot(int argc, char** argv, const player::SnapshotRequest& request)
{
    // A snapshot never needs a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool script = !request.design && player::isProjectFile(request.input);
    if (script) {
        if (!makeGuardedAppDir())
            return player::kExitScriptError;
    }
    int rc = player::kExitScriptError;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        rc = script ? player::runScriptSnapshot(request) : player::runSnapshot(request);
        player::audio::shutdownEngine();
    }
    platform::TemporaryFiles::instance().removeAll();
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    // The web engine shares its GPU context with the windows; this must be said before any
    // QApplication exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const std::vector<std::string> args(argv + 1, argv + argc);
    player::SnapshotRequest request;
    std::string error;
    if (player::parseSnapshotArguments(args, request, error)) {
        if (!error.empty()) {
            std::fprintf(stderr, "player: %s\n", error.c_str());
            return player::kExitScriptError;
        }
        return snapshot(argc, argv, request);
    }
    const player::PlayerCommandLine cmd = player::parsePlayerCommandLine(args);
    switch (cmd.action) {
    case player::PlayerAction::Usage:
        return inform(argc, argv, "Lumeni Zarerud runtime", player::playerUsageText(), player::kExitUsage);
    case player::PlayerAction::About:
        return inform(argc, argv, "About", aboutText(), player::kExitAbout);
    case player::PlayerAction::Dfp:
        return player::kExitDfp;
    case player::PlayerAction::Run:
        break;
    }

    const auto where = player::locateProject(cmd.arguments, platform::executableFile());
    if (!where) {
        std::fprintf(stderr, "player: no project to run\n");
        return player::kExitNoProject;
    }
    // Before any thread exists: the folder and the helper that removes it however the run ends.
    if (!makeGuardedAppDir())
        return player::kExitScriptError;

    int rc = player::kExitScriptError;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        {
            player::PlayerSession session(!hasRealDisplay());
            if (cmd.debugger)
                session.connectDebugger(*cmd.debugger);
            rc = session.run(*where);
        }
        // After the run's objects (the play list stops its channel), while the program still knows
        // its own path for the audio settings.
        player::audio::shutdownEngine();
    }
    platform::TemporaryFiles::instance().removeAll();
    return rc;
}
