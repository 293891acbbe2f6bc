// The runtime's entry point. Today it draws forms (the snapshot switch); running a project's script
// comes with the runtime itself.
#include "player/snapshot.h"

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    player::SnapshotRequest request;
    std::string error;
    if (player::parseSnapshotArguments(args, request, error)) {
        if (!error.empty()) {
            std::fprintf(stderr, "player: %s\n", error.c_str());
            return player::kExitFailure;
        }
        // A snapshot never needs a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return player::runSnapshot(request);
    }
    std::puts("player: the runtime is not built yet");
    return 0;
}
