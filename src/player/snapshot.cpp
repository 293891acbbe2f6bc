// Building a form from a file and drawing it to a PNG.
#include "player/snapshot.h"

#include "components/form_view.h"
#include "components/picture_data.h"
#include "platform/errors.h"
#include "platform/file_handle.h"
#include "project/project_file.h"
#include "vcl/form_file.h"
#include "vcl/form_stream.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace player {
namespace {

bool startsWithNoCase(const std::string& s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// A switch starts with '/', as on the system the runtime comes from; an absolute path does too, so an
// argument that names an existing file or holds another '/' is a file.
bool isSwitch(const std::string& a)
{
    if (a.empty() || a[0] != '/' || a.find('/', 1) != std::string::npos)
        return false;
    std::error_code ec;
    return !std::filesystem::exists(std::filesystem::u8path(a), ec);
}

void fail(const std::string& message)
{
    std::fprintf(stderr, "player: %s\n", message.c_str());
}

// The form a file holds: a project file's designed form, or a form file in any of its formats.
std::unique_ptr<vcl::Component> readForm(const std::filesystem::path& path)
{
    // The format shows in the first bytes; a project is read by its own reader, not as a whole here.
    std::string head(64, '\0');
    {
        std::ifstream in(path, std::ios::binary);
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    }
    const vcl::FormFileFormat format = vcl::detectFormFileFormat(head);
    if (format == vcl::FormFileFormat::Resource || format == vcl::FormFileFormat::Text)
        return vcl::loadFormFile(path);
    // A project file also starts with the stream signature: try it as a project first.
    try {
        const project::ProjectFileContents contents = project::readProjectFile(path);
        return vcl::readFormStream(contents.values.formStream);
    } catch (const platform::Error& projectError) {
        if (format != vcl::FormFileFormat::Stream)
            throw;
        try {
            return vcl::loadFormFile(path);
        } catch (const platform::Error&) {
            throw projectError;
        }
    }
}

} // namespace

bool parseSnapshotArguments(const std::vector<std::string>& args, SnapshotRequest& request,
                            std::string& error)
{
    bool snapshot = false;
    for (const std::string& a : args) {
        if (startsWithNoCase(a, "/SNAPSHOTDELAY=")) {
            try {
                request.delayMs = std::clamp(std::stoi(a.substr(15)), 0, 60000);
            } catch (const std::exception&) {
                error = "the delay of " + a + " is not a number of milliseconds";
            }
        } else if (startsWithNoCase(a, "/SNAPSHOT=")) {
            snapshot = true;
            request.output = a.substr(10);
            if (request.output.empty())
                error = "/SNAPSHOT= names no output file";
        } else if (startsWithNoCase(a, "/DESIGN") && a.size() == 7) {
            request.design = true;
        } else if (!isSwitch(a) && request.input.empty()) {
            request.input = a;
        }
    }
    return snapshot;
}

int runSnapshot(const SnapshotRequest& request)
{
    std::error_code ec;
    const std::filesystem::path input = std::filesystem::u8path(request.input);
    if (request.input.empty() || !std::filesystem::is_regular_file(input, ec)) {
        fail(request.input.empty() ? "no file to load" : "no file to load: " + request.input);
        return kExitNoFile;
    }
    try {
        std::unique_ptr<vcl::Component> form = readForm(input);
        // The form's client area inside a window that is never on a screen.
        QWidget window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        components::FormView view(
            *form, request.design ? components::ViewMode::Design : components::ViewMode::Run, &window);
        window.resize(view.size());
        window.show();
        QApplication::processEvents();
        if (request.delayMs > 0) {
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < request.delayMs) {
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                QThread::msleep(5);
            }
        }
        const QImage image = view.snapshot();
        if (!components::writeImageFile(image, "PNG", platform::pathFromText(request.output))) {
            fail("cannot write " + request.output);
            return kExitFailure;
        }
        return kExitOk;
    } catch (const std::exception& e) {
        fail(request.input + ": " + e.what());
        return kExitFailure;
    }
}

} // namespace player
