// lmbtool text2form: a text form back to a binary form resource file (or a bare stream with --raw).
#include "lmbtool/command.h"
#include "platform/whole_file.h"
#include "vcl/form_file.h"
#include "vcl/form_stream.h"
#include "vcl/text_form.h"

#include <cstdio>
#include <exception>

namespace {

// Splits the arguments into the --raw flag, which may stand anywhere, and exactly two paths, the
// text input and the output; any other count is a usage error.
int run(const std::vector<std::string>& args)
{
    bool raw = false;
    std::vector<std::string> files;
    for (const auto& a : args) {
        if (a == "--raw")
            raw = true;
        else
            files.push_back(a);
    }
    if (files.size() != 2) {
        std::fprintf(stderr, "usage: lmbtool text2form FILE.txt OUT [--raw]\n");
        return lmbtool::kUsageError;
    }
    try {
        // An input larger than kMaxInputFile throws, and so does a failure to parse or write; the
        // catch below turns each into exit status 1 with its message.
        const std::string text = platform::readWholeFileOrThrow(files[0], lmbtool::kMaxInputFile);
        const std::vector<std::string> streams = vcl::textToComponentStreams(text);
        // With --raw every object's stream is concatenated without a header, so a text holding
        // several objects still converts.
        if (raw) {
            std::string all;
            for (const auto& s : streams)
                all += s;
            platform::replaceFile(files[1], all);
            return 0;
        }
        // A resource wraps exactly one stream, so a text with no objects also fails here.
        if (streams.size() != 1) {
            std::fprintf(stderr, "lmbtool: %s holds %zu objects; a form resource holds one (use --raw)\n",
                         files[0].c_str(), streams.size());
            return 1;
        }
        const std::string& stream = streams.front();
        const std::string className = vcl::streamRootClassName(stream);
        // The header takes the root class name read back out of the stream and the stream's byte
        // length, and the stream follows it.
        platform::replaceFile(files[1], vcl::formResourceHeader(className, stream.size()) + stream);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lmbtool: %s\n", e.what());
        return 1;
    }
}

} // namespace

LMBTOOL_COMMAND("text2form", "FILE.txt OUT [--raw]  a text form as a binary form resource (or bare stream)",
                run);
