// The version information block of an executable, laid out as a Windows version resource
// (VS_VERSIONINFO): the fixed part with the numeric file and product versions, then a string table
// ("040904e4": U.S. English, Windows Latin-1) of named texts, then the translation list.
//
// Our runtimes carry such a block as data in a section of their own ELF file (version_resource.h
// finds it); a Windows program carries it as its version resource. The export rewrites the texts
// in place, so every text has a fixed room and the block never changes size.
//
// buildVersionBlock makes a block at compile time, so a program can place it in its file as it is;
// parseVersionBlock reads any block (ours or one a resource compiler made) without ever reading
// outside the bytes it is given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace exporting {

// major, minor, release, build: each 16 bits in the block.
using VersionQuad = std::array<std::uint16_t, 4>;

// The string table the export writes.
inline constexpr std::string_view kVersionStringTable = "040904e4";

// The room of the texts the export rewrites: 255 characters and the terminating NUL.
inline constexpr std::size_t kVersionTextRoom = 256;

// One text of a block to build: ASCII key and value; `room` in UTF-16 units including the
// terminating NUL (0: just the value). The unused room is NUL.
struct VersionTextSpec {
    std::string_view key;
    std::string_view value;
    std::size_t room = 0;
};

namespace detail {

constexpr std::size_t align4(std::size_t n)
{
    return (n + 3) & ~std::size_t(3);
}
// A node's header (wLength, wValueLength, wType) and its NUL-terminated UTF-16 key, aligned.
constexpr std::size_t headerSize(std::string_view key)
{
    return align4(6 + (key.size() + 1) * 2);
}
constexpr std::size_t textRoom(const VersionTextSpec& t)
{
    return t.room > t.value.size() ? t.room : t.value.size() + 1;
}
constexpr std::size_t textSize(const VersionTextSpec& t)
{
    return headerSize(t.key) + textRoom(t) * 2;
}
constexpr std::size_t tableSize(std::span<const VersionTextSpec> texts)
{
    std::size_t n = headerSize(kVersionStringTable);
    for (const auto& t : texts)
        n = align4(n) + textSize(t);
    return align4(n);
}
constexpr std::size_t kFixedInfoSize = 52;
constexpr std::size_t kVarFileInfoSize = 32 + 32 + 4; // VarFileInfo, Translation and its one value

template <std::size_t N> struct Writer {
    std::array<unsigned char, N> bytes{};
    std::size_t at = 0;

    constexpr void u16(std::uint16_t v)
    {
        bytes[at++] = static_cast<unsigned char>(v);
        bytes[at++] = static_cast<unsigned char>(v >> 8);
    }
    constexpr void u32(std::uint32_t v)
    {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    constexpr void setU16(std::size_t where, std::size_t v)
    {
        bytes[where] = static_cast<unsigned char>(v);
        bytes[where + 1] = static_cast<unsigned char>(v >> 8);
    }
    constexpr void text(std::string_view s, std::size_t units)
    {
        for (std::size_t i = 0; i < units; ++i)
            u16(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
    }
    constexpr void pad() { at = align4(at); }
    // Starts a node; returns where its length goes.
    constexpr std::size_t node(std::string_view key, std::size_t valueLength, std::uint16_t type)
    {
        pad();
        const std::size_t start = at;
        u16(0);
        u16(static_cast<std::uint16_t>(valueLength));
        u16(type);
        text(key, key.size() + 1);
        pad();
        return start;
    }
    constexpr void close(std::size_t start) { setU16(start, at - start); }
};

} // namespace detail

// The size of the block buildVersionBlock makes for `texts`.
constexpr std::size_t versionBlockSize(std::span<const VersionTextSpec> texts)
{
    const std::size_t root = detail::headerSize("VS_VERSION_INFO") + detail::kFixedInfoSize;
    const std::size_t strings = detail::headerSize("StringFileInfo") + detail::tableSize(texts);
    return detail::align4(root) + strings + detail::kVarFileInfoSize;
}

// A whole block: the fixed part (file type: application), the texts in table "040904e4" and the
// translation 0x0409/1252.
template <std::size_t N>
constexpr std::array<unsigned char, N> buildVersionBlock(const VersionQuad& fileVersion,
                                                         const VersionQuad& productVersion,
                                                         std::span<const VersionTextSpec> texts)
{
    detail::Writer<N> w;
    const std::size_t root = w.node("VS_VERSION_INFO", detail::kFixedInfoSize, 0);
    w.u32(0xFEEF04BD); // signature
    w.u32(0x00010000); // structure version
    w.u32(std::uint32_t(fileVersion[0]) << 16 | fileVersion[1]);
    w.u32(std::uint32_t(fileVersion[2]) << 16 | fileVersion[3]);
    w.u32(std::uint32_t(productVersion[0]) << 16 | productVersion[1]);
    w.u32(std::uint32_t(productVersion[2]) << 16 | productVersion[3]);
    w.u32(0x3F);       // flags mask
    w.u32(0);          // flags
    w.u32(0x00040004); // operating system: 32-bit Windows NT
    w.u32(1);          // file type: application
    w.u32(0);          // subtype
    w.u32(0);          // date, high
    w.u32(0);          // date, low
    const std::size_t info = w.node("StringFileInfo", 0, 1);
    const std::size_t table = w.node(kVersionStringTable, 0, 1);
    for (const auto& t : texts) {
        const std::size_t room = detail::textRoom(t);
        const std::size_t s = w.node(t.key, room, 1);
        w.text(t.value, room);
        w.close(s);
    }
    w.pad();
    w.close(table);
    w.close(info);
    const std::size_t vars = w.node("VarFileInfo", 0, 1);
    const std::size_t translation = w.node("Translation", 4, 0);
    w.u16(0x0409);
    w.u16(1252);
    w.close(translation);
    w.close(vars);
    w.close(root);
    return w.bytes;
}

// One text of a block as read.
struct VersionText {
    std::string table; // "040904e4"
    std::string key;
    std::string value;      // UTF-8, up to the first NUL
    std::size_t offset = 0; // of the value's first byte in the block
    std::size_t room = 0;   // UTF-16 units the value may fill, its terminating NUL included
};

struct VersionInfo {
    std::uint32_t fileVersionMS = 0, fileVersionLS = 0;
    std::uint32_t productVersionMS = 0, productVersionLS = 0;
    std::vector<VersionText> texts;

    VersionQuad fileVersion() const;
    // The text `key` of the table the export writes ("040904e4", else the first one), or nothing.
    const VersionText* text(std::string_view key) const;
};

// Reads a block; nothing when the bytes are not one (wrong key, no fixed part, lengths that do not
// fit). Texts whose nodes are damaged are left out.
std::optional<VersionInfo> parseVersionBlock(std::span<const unsigned char> block);

// What the export writes into a runtime's block.
struct VersionUpdate {
    std::string companyName;     // UTF-8
    std::string fileDescription; // UTF-8
    std::string fileVersion;     // the text, as typed
    VersionQuad numbers{};       // the fixed file version
};

// Writes `update` over `block` in place. Each text is written over the existing value, character for
// character, followed by a NUL when it is shorter; a text longer than its room (NUL included) is not
// written. Returns the keys that could not be written (missing or too long); the fixed version is
// always written.
std::vector<std::string> applyVersionUpdate(std::span<unsigned char> block, const VersionUpdate& update);

} // namespace exporting
