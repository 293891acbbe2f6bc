// parcelo's version information, in the section where the studio's tools look for it
// (export/version_resource.h).
#include "export/version_block.h"

#include <array>

namespace {

// Key and value pairs stored as the block's version texts.
constexpr exporting::VersionTextSpec kTexts[] = {
    {"CompanyName", "Orvane"},
    {"FileDescription", "Simple Parcelo application"},
    {"FileVersion", "1.0.0.0"},
    {"OriginalFilename", "parcelo.exe"},
    {"ProductName", "Simple Parcelo application"},
    {"ProductVersion", "1.0.0.0"},
};
// Computed at compile time from the texts, so the array below has exactly the block's length.
constexpr std::size_t kSize = exporting::versionBlockSize(kTexts);

} // namespace

extern "C" {
// A namespace-scope const would otherwise have internal linkage; this declaration makes the symbol
// external under its plain C name.
extern const std::array<unsigned char, kSize> lmb_parcelo_version_block;
// Kept by the compiler though no code refers to it, and built entirely at compile time, with file
// and product version both 1.0.0.0.
__attribute__((section(".lmb.version"), used, aligned(4))) constinit const std::array<unsigned char, kSize>
    lmb_parcelo_version_block = exporting::buildVersionBlock<kSize>({1, 0, 0, 0}, {1, 0, 0, 0}, kTexts);
}
