// Small executables for the export tests: a 64-bit ELF file whose section ".lmb.version" holds a
// version block, as our runtime carries it, and a PE file whose version resource holds one.
#pragma once

#include "export/version_block.h"

#include <cstdint>
#include <string>

namespace exporttest {

inline void put(std::string& s, std::size_t at, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + i] = static_cast<char>(v >> (8 * i));
}

// The block of a runtime: CompanyName, FileDescription and FileVersion with room for 255
// characters, the product name as short as its value.
inline std::string runtimeBlock()
{
    using exporting::kVersionTextRoom;
    static constexpr exporting::VersionTextSpec kTexts[] = {
        {"CompanyName", "Orvane", kVersionTextRoom},
        {"FileDescription", "Lumeni Player", kVersionTextRoom},
        {"FileVersion", "2.0.0.0", kVersionTextRoom},
        {"ProductName", "Lumeni Zarerud"},
    };
    constexpr std::size_t kSize = exporting::versionBlockSize(kTexts);
    constexpr auto bytes = exporting::buildVersionBlock<kSize>({2, 0, 0, 0}, {2, 0, 0, 0}, kTexts);
    return std::string(bytes.begin(), bytes.end());
}

// ELF64: header, `code` bytes, the block, the section names, then the section headers (null,
// .lmb.version, .shstrtab).
inline std::string elfWithBlock(const std::string& block, std::size_t code = 256)
{
    const std::string names = std::string("\0.lmb.version\0.shstrtab\0", 24);
    const std::size_t blockAt = 64 + code;
    const std::size_t namesAt = blockAt + block.size();
    const std::size_t headersAt = (namesAt + names.size() + 7) & ~std::size_t(7);
    std::string s(headersAt + 3 * 64, '\0');
    s.replace(0, 4,
              "\x7F"
              "ELF");
    s[4] = 2; // 64-bit
    s[5] = 1; // little-endian
    s[6] = 1;
    put(s, 16, 2, 2);  // executable
    put(s, 18, 62, 2); // x86-64
    put(s, 20, 1, 4);
    put(s, 40, headersAt, 8);
    put(s, 52, 64, 2); // header size
    put(s, 58, 64, 2); // section header size
    put(s, 60, 3, 2);  // sections
    put(s, 62, 2, 2);  // names section
    for (std::size_t i = 0; i < code; ++i)
        s[64 + i] = static_cast<char>(0x90 + i % 7);
    s.replace(blockAt, block.size(), block);
    s.replace(namesAt, names.size(), names);
    auto section = [&](int index, std::uint32_t name, std::uint32_t type, std::uint64_t at,
                       std::uint64_t size) {
        const std::size_t h = headersAt + index * 64;
        put(s, h, name, 4);
        put(s, h + 4, type, 4);
        put(s, h + 24, at, 8);
        put(s, h + 32, size, 8);
    };
    section(1, 1, 1, blockAt, block.size());
    section(2, 14, 3, namesAt, names.size());
    return s;
}

// PE32: DOS header, PE header with the resource directory, one section ".rsrc" holding the tree
// type 16 / name 1 / language 1033 and the block.
inline std::string peWithBlock(const std::string& block)
{
    constexpr std::size_t kPe = 0x80, kOpt = kPe + 24, kSections = kOpt + 224, kRaw = 0x200;
    constexpr std::uint32_t kRva = 0x1000;
    // Three directories of one entry each (16 bytes, then an entry of id and offset; the high bit
    // marks a subdirectory), the data entry, then the block.
    constexpr std::size_t kDataEntry = 0x48, kBlockAt = 0x58;
    std::string rsrc(kBlockAt + block.size(), '\0');
    auto dir = [&](std::size_t at, std::uint32_t id, std::uint32_t target) {
        put(rsrc, at + 14, 1, 2);
        put(rsrc, at + 16, id, 4);
        put(rsrc, at + 20, target, 4);
    };
    dir(0x00, 16, 0x80000000u | 0x18);
    dir(0x18, 1, 0x80000000u | 0x30);
    dir(0x30, 1033, kDataEntry);
    put(rsrc, kDataEntry, kRva + kBlockAt, 4);
    put(rsrc, kDataEntry + 4, block.size(), 4);
    rsrc.replace(kBlockAt, block.size(), block);

    std::string s(kRaw + rsrc.size(), '\0');
    s[0] = 'M';
    s[1] = 'Z';
    put(s, 0x3C, kPe, 4);
    s.replace(kPe, 4, std::string("PE\0\0", 4));
    put(s, kPe + 4, 0x14C, 2); // i386
    put(s, kPe + 6, 1, 2);     // one section
    put(s, kPe + 20, 224, 2);  // optional header size
    put(s, kOpt, 0x10B, 2);    // PE32
    put(s, kOpt + 92, 16, 4);  // data directories
    put(s, kOpt + 96 + 16, kRva, 4);
    put(s, kOpt + 96 + 20, rsrc.size(), 4);
    s.replace(kSections, 5, ".rsrc");
    put(s, kSections + 8, rsrc.size(), 4);
    put(s, kSections + 12, kRva, 4);
    put(s, kSections + 16, rsrc.size(), 4);
    put(s, kSections + 20, kRaw, 4);
    s.replace(kRaw, rsrc.size(), rsrc);
    return s;
}

} // namespace exporttest
