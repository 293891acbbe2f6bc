// The runtime's version block and its About text; see runtime_version.h.
//
// The block is one constant placed in its own section. The linker keeps it in every runtime (the
// program is linked with --undefined=lmb_runtime_version_block), and it is read through a pointer
// the compiler cannot see through, so the About box shows the bytes the export wrote, never the
// ones compiled in.
#include "player/runtime_version.h"

#include "export/file_version_text.h"

#ifndef LMB_VERSION_QUAD
#define LMB_VERSION_QUAD 0, 0, 0, 0
#endif
#ifndef LMB_VERSION_TEXT
#define LMB_VERSION_TEXT "0.0.0.0"
#endif

namespace {

using exporting::kVersionTextRoom;
using exporting::VersionTextSpec;

constexpr exporting::VersionQuad kVersion{LMB_VERSION_QUAD};
constexpr VersionTextSpec kTexts[] = {
    {"CompanyName", "Orvane", kVersionTextRoom},
    {"FileDescription", "Lumeni Player", kVersionTextRoom},
    {"FileVersion", LMB_VERSION_TEXT, kVersionTextRoom},
    {"InternalName", "player"},
    {"LegalCopyright", "Copyright (C) Orvane"},
    {"OriginalFilename", "player"},
    {"ProductName", "Lumeni Zarerud"},
    {"ProductVersion", LMB_VERSION_TEXT},
};
constexpr std::size_t kSize = exporting::versionBlockSize(kTexts);

} // namespace

// External and unmangled, so that the link can name it.
extern "C" {
extern const std::array<unsigned char, kSize> lmb_runtime_version_block;
__attribute__((section(".lmb.version"), used, aligned(4))) constinit const std::array<unsigned char, kSize>
    lmb_runtime_version_block = exporting::buildVersionBlock<kSize>(kVersion, kVersion, kTexts);
}

namespace player {

std::span<const unsigned char> runtimeVersionBlock()
{
    const unsigned char* p = lmb_runtime_version_block.data();
    // Hides where p points, so reads are never folded into the compiled-in values.
    asm volatile("" : "+r"(p));
    return {p, kSize};
}

std::optional<exporting::VersionInfo> runtimeVersionInfo()
{
    return exporting::parseVersionBlock(runtimeVersionBlock());
}

std::string runtimeAboutText()
{
    const auto info = runtimeVersionInfo();
    if (!info)
        return "Lumeni Player";
    auto text = [&](const char* key) {
        const exporting::VersionText* t = info->text(key);
        return t ? t->value : std::string();
    };
    std::string out = text("FileDescription");
    const std::string version = text("FileVersion");
    out += "\nVersion " + (version.empty() ? exporting::versionQuadText(info->fileVersion()) : version);
    if (const std::string company = text("CompanyName"); !company.empty())
        out += "\n" + company;
    out +=
        "\n\n" + text("ProductName") + " " + text("ProductVersion") + " runtime. " + text("LegalCopyright");
    return out;
}

} // namespace player
