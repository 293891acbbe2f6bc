// lmbtool: the headless companion of the studio. It drives the same libraries as the studio (formats,
// compiler, export) from scripts, tests and CI. `lmbtool [--codepage=N] COMMAND ARGS...`; `lmbtool
// help` lists the commands.
//
// Text of files made on Windows that is not UTF-8 is read in the Windows code page N, by default the
// one of the user's locale, as the studio's default is.
#include "lmbtool/command.h"
#include "platform/text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace lmbtool {

static std::vector<Command>& table()
{
    static std::vector<Command> t;
    return t;
}

bool registerCommand(const Command& command)
{
    table().push_back(command);
    return true;
}

const std::vector<Command>& commands()
{
    auto& t = table();
    std::sort(t.begin(), t.end(), [](const Command& a, const Command& b) { return std::strcmp(a.name, b.name) < 0; });
    return t;
}

bool writeOutput(std::string_view text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (written && std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    std::fprintf(stderr, "lmbtool: cannot write the output: %s\n", std::strerror(errno ? errno : EIO));
    return false;
}

} // namespace lmbtool

static void printUsage(std::FILE* out)
{
    std::fprintf(out, "usage: lmbtool [--codepage=N] COMMAND [ARGS...]\n\n"
                      "  --codepage=N  the Windows code page of text that is not UTF-8 (1251, 932 ...);\n"
                      "                by default the one of the user's locale\n\ncommands:\n");
    for (const auto& c : lmbtool::commands())
        std::fprintf(out, "  %-10s %s\n", c.name, c.usage);
}

// Takes --codepage=N out of the arguments, wherever it stands, and sets the code page.
static bool takeCodePage(std::vector<std::string>& args)
{
    int codePage = platform::localeCodePage();
    constexpr std::string_view option = "--codepage=";
    for (auto it = args.begin(); it != args.end();) {
        if (it->compare(0, option.size(), option) != 0) {
            ++it;
            continue;
        }
        const std::string_view value = std::string_view(*it).substr(option.size());
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), codePage);
        if (ec != std::errc() || end != value.data() + value.size() ||
            !platform::isSupportedCodePage(codePage)) {
            std::fprintf(stderr, "lmbtool: code page '%s' is not one this system can read\n",
                         std::string(value).c_str());
            return false;
        }
        it = args.erase(it);
    }
    platform::setAnsiCodePage(codePage);
    return true;
}

int main(int argc, char** argv)
{
    std::vector<std::string> all(argv + 1, argv + argc);
    if (!takeCodePage(all))
        return lmbtool::kUsageError;
    if (all.empty()) {
        printUsage(stderr);
        return lmbtool::kUsageError;
    }
    const std::string name = all[0];
    if (name == "help" || name == "--help" || name == "-h") {
        printUsage(stdout);
        return 0;
    }
    for (const auto& c : lmbtool::commands()) {
        if (name == c.name) {
            std::vector<std::string> args(all.begin() + 1, all.end());
            return c.run(args);
        }
    }
    std::fprintf(stderr, "lmbtool: unknown command '%s'\n", name.c_str());
    printUsage(stderr);
    return lmbtool::kUsageError;
}
