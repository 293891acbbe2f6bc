// The snapshot of a running project: the script runs, the picture is taken of the shown form.
#include "components/form_view.h"
#include "components/picture_data.h"
#include "platform/file_handle.h"
#include "player/player_session.h"
#include "player/snapshot.h"
#include "project/project_file.h"

#include <QImage>
#include <QTimer>
#include <cstdio>
#include <filesystem>

namespace player {

bool isProjectFile(const std::string& file)
{
    try {
        project::readProjectFile(std::filesystem::u8path(file));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int runScriptSnapshot(const SnapshotRequest& request)
{
    std::error_code ec;
    const std::filesystem::path input = std::filesystem::u8path(request.input);
    if (request.input.empty() || !std::filesystem::is_regular_file(input, ec)) {
        std::fprintf(stderr, "player: no file to load%s\n",
                     request.input.empty() ? "" : (": " + request.input).c_str());
        return kExitNoFile;
    }
    PlayerSession session(true);
    session.setOffscreen(true);
    if (!session.load(ProjectLocation{input, 0, false, {}}) || !session.compile())
        return kExitFailure;
    session.prepare();
    bool written = false;
    auto take = [&] {
        const QImage image = session.formView()->snapshot();
        written = components::writeImageFile(image, "PNG", platform::pathFromText(request.output));
        if (!written)
            std::fprintf(stderr, "player: cannot write %s\n", request.output.c_str());
    };
    session.setShownHook([&](FormWindow&) {
        QTimer::singleShot(request.delayMs, &session, [&] {
            take();
            session.stop(written ? kExitOk : kExitFailure);
        });
    });
    const int rc = session.runMainBlock();
    if (rc != kExitOk && rc != kExitFailure)
        return rc; // the script ended the run itself (ExitProcess)
    if (!written && rc == kExitOk)
        take(); // the main block ended without showing its form: the form as the script left it
    return written ? kExitOk : kExitFailure;
}

} // namespace player
