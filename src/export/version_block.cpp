// Reading and rewriting a version information block; see version_block.h. Every length read from
// the block is checked against the bytes of its parent node before it is used.
#include "export/version_block.h"

#include "platform/text_encoding.h"

#include <algorithm>

namespace exporting {
namespace {

using Bytes = std::span<const unsigned char>;

// There is no bounds check here: callers guarantee that at + 1 lies inside `b`.
std::uint32_t u16At(Bytes b, std::size_t at)
{
    return b[at] | std::uint32_t(b[at + 1]) << 8;
}

std::uint32_t u32At(Bytes b, std::size_t at)
{
    return u16At(b, at) | u16At(b, at + 2) << 16;
}

std::size_t align4(std::size_t n)
{
    // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    return (n + 3) & ~std::size_t(3);
}

// One node: [begin, end) in the block, its key and where its value begins.
struct Node {
    std::size_t begin = 0, end = 0;
    // As stored in the header; its unit depends on the node (bytes for the root's fixed part).
    std::uint32_t valueLength = 0;
    std::uint32_t type = 0;
    std::u16string key;
    std::size_t value = 0;
};

// The node at `at`, which must end by `limit`.
std::optional<Node> nodeAt(Bytes b, std::size_t at, std::size_t limit)
{
    // The six-byte header must fit before any length in it is read.
    if (at + 6 > limit)
        return std::nullopt;
    Node n;
    n.begin = at;
    const std::size_t length = u16At(b, at);
    // A length below 6 cannot hold the node's own header. A length past `limit` would let the node
    // reach outside its parent.
    if (length < 6 || length > limit - at)
        return std::nullopt;
    n.end = at + length;
    n.valueLength = u16At(b, at + 2);
    n.type = u16At(b, at + 4);
    std::size_t p = at + 6;
    while (true) {
        // A key that is not NUL-terminated before the node's end makes the whole node invalid.
        if (p + 2 > n.end)
            return std::nullopt;
        const char16_t c = static_cast<char16_t>(u16At(b, p));
        p += 2;
        if (c == 0)
            break;
        n.key += c;
    }
    // The value starts at the next 4-byte boundary after the key, clamped to the end. Key "A" at
    // 0: p = 10, so the value is at 12.
    n.value = std::min(align4(p), n.end);
    return n;
}

// The children of `parent`, whose own value (if any) takes `valueBytes`.
std::vector<Node> children(Bytes b, const Node& parent, std::size_t valueBytes)
{
    std::vector<Node> out;
    // Children begin after the parent's value, aligned. The first damaged child stops the walk,
    // but the children already read are kept.
    std::size_t at = align4(parent.value + valueBytes);
    while (at < parent.end) {
        const auto child = nodeAt(b, at, parent.end);
        if (!child)
            break;
        out.push_back(*child);
        at = align4(child->end);
    }
    return out;
}

std::string narrow(std::u16string_view s)
{
    return platform::utf16ToUtf8(s);
}

} // namespace

VersionQuad VersionInfo::fileVersion() const
{
    // fileVersionMS 0x00010002 and fileVersionLS 0x00030004 give {1, 2, 3, 4}.
    return {static_cast<std::uint16_t>(fileVersionMS >> 16), static_cast<std::uint16_t>(fileVersionMS),
            static_cast<std::uint16_t>(fileVersionLS >> 16), static_cast<std::uint16_t>(fileVersionLS)};
}

const VersionText* VersionInfo::text(std::string_view key) const
{
    const std::string* table = nullptr;
    for (const auto& t : texts) {
        // The table name is matched case-insensitively, but keys in the second loop are matched
        // exactly.
        if (platform::equalsNoCase(t.table, kVersionStringTable)) {
            table = &t.table;
            break;
        }
    }
    if (!table && !texts.empty())
        table = &texts.front().table;
    for (const auto& t : texts) {
        if (table && t.table == *table && t.key == key)
            return &t;
    }
    return nullptr;
}

std::optional<VersionInfo> parseVersionBlock(Bytes b)
{
    const auto root = nodeAt(b, 0, b.size());
    if (!root || root->key != u"VS_VERSION_INFO")
        return std::nullopt;
    constexpr std::size_t kFixedSize = 52;
    // The fixed part must fit inside the root and start with its signature before any version
    // field is read.
    if (root->valueLength < kFixedSize || root->value + kFixedSize > root->end ||
        u32At(b, root->value) != 0xFEEF04BD)
        return std::nullopt;
    VersionInfo info;
    // The version fields follow the signature and the structure version, at +8 through +20.
    info.fileVersionMS = u32At(b, root->value + 8);
    info.fileVersionLS = u32At(b, root->value + 12);
    info.productVersionMS = u32At(b, root->value + 16);
    info.productVersionLS = u32At(b, root->value + 20);

    // Only StringFileInfo children are read. Other children, such as VarFileInfo, are skipped.
    for (const Node& child : children(b, *root, root->valueLength)) {
        if (child.key != u"StringFileInfo")
            continue;
        for (const Node& table : children(b, child, 0)) {
            const std::string tableName = narrow(table.key);
            for (const Node& s : children(b, table, 0)) {
                VersionText t;
                t.table = tableName;
                t.key = narrow(s.key);
                t.offset = s.value;
                // The room runs from the value to the node's end, so trailing NULs count: a value
                // at 40 in a node ending at 552 has 256 units.
                t.room = (s.end - s.value) / 2;
                std::u16string value;
                for (std::size_t i = 0; i < t.room; ++i) {
                    const char16_t c = static_cast<char16_t>(u16At(b, s.value + 2 * i));
                    if (c == 0)
                        break;
                    value += c;
                }
                t.value = narrow(value);
                info.texts.push_back(std::move(t));
            }
        }
    }
    return info;
}

std::vector<std::string> applyVersionUpdate(std::span<unsigned char> block, const VersionUpdate& update)
{
    // The block is parsed before any byte changes, so an invalid block is left untouched and
    // reported under its root key.
    const auto info = parseVersionBlock(block);
    if (!info)
        return {"VS_VERSION_INFO"};
    // The node is read again because VersionInfo keeps no offset for the fixed part.
    const auto root = nodeAt(block, 0, block.size());
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            block[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    const VersionQuad& n = update.numbers;
    // numbers {1, 2, 3, 4} are written as 0x00010002 at +8 and 0x00030004 at +12.
    put32(root->value + 8, std::uint32_t(n[0]) << 16 | n[1]);
    put32(root->value + 12, std::uint32_t(n[2]) << 16 | n[3]);

    std::vector<std::string> failed;
    const std::pair<std::string_view, const std::string*> texts[] = {
        {"CompanyName", &update.companyName},
        {"FileDescription", &update.fileDescription},
        {"FileVersion", &update.fileVersion},
    };
    for (const auto& [key, value] : texts) {
        const VersionText* slot = info->text(key);
        const std::u16string wide = platform::utf8ToUtf16(*value);
        // The terminating NUL needs a unit too: 255 units fit a room of 256, but 256 units do not.
        if (!slot || wide.size() + 1 > slot->room) {
            failed.emplace_back(key);
            continue;
        }
        std::size_t at = slot->offset;
        for (const char16_t c : wide) {
            block[at++] = static_cast<unsigned char>(c);
            block[at++] = static_cast<unsigned char>(c >> 8);
        }
        // Old characters after this NUL stay in the block. Readers stop at the first NUL, so they
        // never see them.
        block[at++] = 0;
        block[at++] = 0;
    }
    return failed;
}

} // namespace exporting
