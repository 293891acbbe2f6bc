// Script files and their includes.
#include "lmbtool/script_files.h"

#include "platform/text_encoding.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lmbtool {

bool readScriptFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // read straight into the text (a long script is not copied on the way); convert only what is no
    // UTF-8 already
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    } else if (size < 0) { // not a file one can seek in
        in.clear();
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad())
        return false;
    if (platform::isPlainAscii(bytes) || platform::isValidUtf8(bytes))
        text = std::move(bytes);
    else
        text = platform::ansiToUtf8(bytes);
    return true;
}

pascal::IncludeCallback includeFromFolder()
{
    return [](const std::string& including, const std::string& name, pascal::IncludeFile& out) {
        const std::filesystem::path p =
            (std::filesystem::path(including).parent_path() / name).lexically_normal();
        std::string text;
        if (!readScriptFile(p.string(), text))
            return false;
        out.text = std::move(text);
        out.path = p.string();
        return true;
    };
}

} // namespace lmbtool
