// lmbtool form2text: a form file (binary resource or bare stream) in the component stream's text notation.
#include "lmbtool/command.h"
#include "platform/whole_file.h"
#include "vcl/form_file.h"
#include "vcl/text_form.h"

#include <cstdio>
#include <exception>

namespace {

// Returns 0 on success; 1 when FILE cannot be read, is not a form, or the text cannot be written;
// the usage code for a wrong number of arguments.
int run(const std::vector<std::string>& args)
{
    if (args.empty() || args.size() > 2) {
        std::fprintf(stderr, "usage: lmbtool form2text FILE [OUT]\n");
        return lmbtool::kUsageError;
    }
    try {
        const std::string bytes = platform::readWholeFileOrThrow(args[0], lmbtool::kMaxInputFile);
        std::string_view stream;
        std::string converted;
        // Each format is first brought to a bare component stream, so the one conversion below
        // serves all three.
        switch (vcl::detectFormFileFormat(bytes)) {
        case vcl::FormFileFormat::Resource:
            stream = vcl::formResourceStream(bytes);
            break;
        case vcl::FormFileFormat::Stream:
            stream = bytes;
            break;
        case vcl::FormFileFormat::Text:
            // `converted` holds these bytes because `stream` is only a view and must stay valid
            // until the conversion below.
            converted = vcl::textToComponentStream(bytes); // already text: normalised
            stream = converted;
            break;
        case vcl::FormFileFormat::Unknown:
            std::fprintf(stderr, "lmbtool: %s is not a form file\n", args[0].c_str());
            return 1;
        }
        // With OUT the text gets CRLF line ends and replaces that file; on standard output lines
        // end in a bare LF.
        if (args.size() == 2) {
            platform::replaceFile(args[1], vcl::componentStreamToText(stream, "\r\n"));
        } else {
            return lmbtool::writeOutput(vcl::componentStreamToText(stream, "\n")) ? 0 : 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lmbtool: %s\n", e.what());
        return 1;
    }
}

} // namespace

LMBTOOL_COMMAND("form2text", "FILE [OUT]  a binary form file (resource or stream) as text, to OUT or stdout",
                run);
