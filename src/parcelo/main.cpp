// parcelo: hands a saved project file to the user's mail client, which opens a new message with
// the project attached and a short standard subject and text; the user adds the recipients and
// sends it from the mail client's own window. Nothing is shown by parcelo itself: the outcome is
// its exit status.
//
//   parcelo FILE.lmb
//
// The mail client is reached through the desktop's `xdg-email`. Exit status, in the numbers the
// studio explains (those of the classic mail interface): 0 when the file is missing (nothing is
// done) or the message was handed over; 1 when no mail hand-off is available (no xdg-email, or one
// that cannot be started, or no mail client); 2 a general failure; 11 the attachment was not found;
// 12 the attachment could not be read.
#include "platform/file_handle.h"
#include "platform/process.h"

#include <filesystem>
#include <string>

namespace {

constexpr int kSuccess = 0;
constexpr int kNotAvailable = 1;
constexpr int kFailure = 2;
constexpr int kAttachmentNotFound = 11;
constexpr int kAttachmentOpenFailure = 12;

const char* const kSubject = "Lumeni Zarerud Project";
const char* const kNote = "To open this file you need Lumeni Zarerud\r\n"
                          "Get your free copy of Lumeni Zarerud from https://lumeni-zarerud.example/";

// xdg-email's exit statuses in the mail interface's terms.
int mailStatus(int xdgStatus)
{
    switch (xdgStatus) {
    case 0:
        return kSuccess;
    case 2: // a file given on its command line does not exist
        return kAttachmentNotFound;
    case 3: // a tool it needs (a mail client) cannot be found
        return kNotAvailable;
    case 5: // no permission to read a file given on its command line
        return kAttachmentOpenFailure;
    default: // 1: wrong command line, 4: the action failed
        return kFailure;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return kSuccess;
    std::error_code ec;
    const std::filesystem::path given = platform::pathFromText(argv[1]);
    if (!std::filesystem::is_regular_file(given, ec))
        return kSuccess;
    const std::filesystem::path file = std::filesystem::absolute(given, ec);
    const auto mailer = platform::findProgram("xdg-email");
    if (!mailer)
        return kNotAvailable;
    const auto status = platform::runProgram({platform::pathText(*mailer), "--subject", kSubject, "--body",
                                              kNote, "--attach", platform::pathText(file)});
    return status ? mailStatus(*status) : kNotAvailable;
}
