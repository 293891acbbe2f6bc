// Finding the version block in ELF and PE files, and rewriting it in place; see version_resource.h.
#include "export/version_resource.h"

#include "export/single_executable.h"
#include "platform/file_handle.h"

#include <cstring>
#include <string>
#include <vector>

namespace exporting {
namespace {

// A block's lengths are 16-bit: nothing larger is one.
constexpr std::uint64_t kMaxBlock = 0xFFFF;

// Positioned reads that report bytes the file does not have as false.
class Image {
public:
    // The size is taken once, at construction; every read is checked against it.
    explicit Image(platform::File& file) : m_file(file), m_size(file.info().size) {}

    bool read(std::uint64_t at, void* out, std::size_t n) const
    {
        // This bound cannot overflow, unlike at + n > m_size.
        if (at > m_size || n > m_size - at)
            return false;
        return m_file.readAt(out, n, at) == n;
    }
    template <int Bytes> bool le(std::uint64_t at, std::uint64_t& v) const
    {
        unsigned char b[Bytes];
        if (!read(at, b, Bytes))
            return false;
        v = 0;
        // Bytes are assembled from the highest down, so bytes 01 02 with Bytes = 2 give 0x0201.
        for (int i = Bytes - 1; i >= 0; --i)
            v = v << 8 | b[i];
        return true;
    }
    std::uint64_t size() const { return m_size; }

private:
    platform::File& m_file;
    std::uint64_t m_size;
};

std::optional<VersionBlockSpan> checked(const Image& img, std::uint64_t offset, std::uint64_t size)
{
    // Empty spans and spans that run past the file are rejected. The size is then capped at
    // 0xFFFF, so a larger section yields only its first 65535 bytes.
    if (size == 0 || offset > img.size() || size > img.size() - offset)
        return std::nullopt;
    return VersionBlockSpan{offset, std::min(size, kMaxBlock)};
}

std::optional<VersionBlockSpan> findInElf(const Image& img)
{
    unsigned char ident[16];
    if (!img.read(0, ident, sizeof ident) || ident[5] != 1) // little-endian only
        return std::nullopt;
    // In the ELF identification, class 2 means 64-bit and class 1 means 32-bit; any other value is
    // rejected.
    const bool wide = ident[4] == 2;
    if (!wide && ident[4] != 1)
        return std::nullopt;
    std::uint64_t shoff = 0, entsize = 0, count = 0, names = 0;
    if (wide) {
        char marker[4];
        const bool single = img.read(kEmbeddedProjectMarkerAt, marker, 4) &&
                            std::memcmp(marker, kEmbeddedProjectMarker, 4) == 0;
        // When the embedded-project marker is present, only the low six bytes at offset 40 are
        // taken as the section header offset.
        if (single ? !img.le<6>(40, shoff) : !img.le<8>(40, shoff))
            return std::nullopt;
        // ELF64 e_shentsize, e_shnum and e_shstrndx. An entry size of at least 64 keeps the reads
        // at +24 and +32 inside each entry, and rules out dividing by 0 below.
        if (!img.le<2>(58, entsize) || !img.le<2>(60, count) || !img.le<2>(62, names) || entsize < 64)
            return std::nullopt;
    } else {
        // The same fields in ELF32. An entry size of at least 40 covers the offset and size fields
        // at +16 and +20.
        if (!img.le<4>(32, shoff) || !img.le<2>(46, entsize) || !img.le<2>(48, count) ||
            !img.le<2>(50, names) || entsize < 40)
            return std::nullopt;
    }
    // Section header fields: name, type, offset, size.
    auto header = [&](std::uint64_t index, std::uint64_t& name, std::uint64_t& type, std::uint64_t& offset,
                      std::uint64_t& size) {
        // For 64-bit headers, sh_offset is at +24 and sh_size at +32. For 32-bit headers they are
        // at +16 and +20.
        const std::uint64_t at = shoff + index * entsize;
        if (wide)
            return img.le<4>(at, name) && img.le<4>(at + 4, type) && img.le<8>(at + 24, offset) &&
                   img.le<8>(at + 32, size);
        return img.le<4>(at, name) && img.le<4>(at + 4, type) && img.le<4>(at + 16, offset) &&
               img.le<4>(at + 20, size);
    };
    std::uint64_t name = 0, type = 0, offset = 0, size = 0;
    if (shoff == 0 || shoff > img.size())
        return std::nullopt;
    // e_shnum 0 means the count is in section 0's sh_size. e_shstrndx 0xFFFF means the index is in
    // section 0's sh_link, at +40 or +24.
    if (count == 0 || names == 0xFFFF) {
        // Extended numbering: the real values live in the first section header.
        std::uint64_t link = 0;
        if (!header(0, name, type, offset, size))
            return std::nullopt;
        if (count == 0)
            count = size;
        if (names == 0xFFFF && !img.le<4>(shoff + (wide ? 40 : 24), link))
            return std::nullopt;
        if (names == 0xFFFF)
            names = link;
    }
    // Dividing rather than multiplying checks that the whole header table fits in the file without
    // overflow. The name table index must name an existing header.
    if (count > (img.size() - shoff) / entsize || names >= count)
        return std::nullopt;
    std::uint64_t strOffset = 0, strSize = 0;
    if (!header(names, name, type, strOffset, strSize))
        return std::nullopt;
    // Comparing the name together with its NUL requires an exact match, not just a prefix.
    const std::size_t wanted = std::strlen(kVersionSectionName) + 1;
    for (std::uint64_t i = 0; i < count; ++i) {
        // Only PROGBITS sections (type 1) are candidates, and each name offset must leave room for
        // the whole name inside the string table.
        if (!header(i, name, type, offset, size) || type != 1 /* PROGBITS */ || name >= strSize ||
            strSize - name < wanted)
            continue;
        char text[32];
        if (img.read(strOffset + name, text, wanted) && std::memcmp(text, kVersionSectionName, wanted) == 0)
            return checked(img, offset, size);
    }
    return std::nullopt;
}

std::optional<VersionBlockSpan> findInPe(const Image& img)
{
    std::uint64_t pe = 0, sig = 0, sections = 0, optSize = 0, magic = 0;
    // e_lfanew sits at 0x3C. The signature "PE\0\0", read little-endian, is 0x00004550.
    if (!img.le<4>(0x3C, pe) || !img.le<4>(pe, sig) || sig != 0x00004550)
        return std::nullopt;
    // The COFF header is 20 bytes: the section count is at +2 and the optional header size at +16.
    const std::uint64_t coff = pe + 4, opt = coff + 20;
    if (!img.le<2>(coff + 2, sections) || !img.le<2>(coff + 16, optSize) || !img.le<2>(opt, magic))
        return std::nullopt;
    // The data directories start at 96 in PE32 (0x10B) and at 112 in PE32+ (0x20B). The directory
    // count sits just before them, and the resource directory is entry 2 (8 bytes each, so at
    // +16).
    const std::uint64_t dirs = magic == 0x10B ? opt + 96 : magic == 0x20B ? opt + 112 : 0;
    std::uint64_t dirCount = 0, resRva = 0;
    if (dirs == 0 || !img.le<4>(dirs - 4, dirCount) || dirCount < 3 || !img.le<4>(dirs + 16, resRva) ||
        resRva == 0)
        return std::nullopt;
    struct Section {
        std::uint64_t va, vsize, rawSize, rawPtr;
    };
    std::vector<Section> table;
    // The section table follows the optional header in 40-byte entries. At most 96 entries are
    // read.
    for (std::uint64_t i = 0; i < sections && i < 96; ++i) {
        Section s{};
        const std::uint64_t at = opt + optSize + i * 40;
        if (!img.le<4>(at + 8, s.vsize) || !img.le<4>(at + 12, s.va) || !img.le<4>(at + 16, s.rawSize) ||
            !img.le<4>(at + 20, s.rawPtr))
            return std::nullopt;
        table.push_back(s);
    }
    auto toOffset = [&](std::uint64_t rva) -> std::optional<std::uint64_t> {
        for (const auto& s : table) {
            // The larger of the virtual and raw sizes decides which section an RVA belongs to.
            const std::uint64_t span = std::max(s.vsize, s.rawSize);
            if (rva >= s.va && rva - s.va < span)
                return s.rawPtr + (rva - s.va);
        }
        return std::nullopt;
    };
    const auto base = toOffset(resRva);
    if (!base)
        return std::nullopt;
    // One level of the resource tree: the entry `id`, or the first one when id is 0.
    auto entry = [&](std::uint64_t dir, std::uint64_t id, std::uint64_t& target) {
        std::uint64_t named = 0, ids = 0;
        // The named-entry and id-entry counts are at +12 and +14. The 8-byte entries start at +16,
        // with named entries first, so an id is matched only from index `named` on.
        if (!img.le<2>(dir + 12, named) || !img.le<2>(dir + 14, ids))
            return false;
        for (std::uint64_t i = 0; i < named + ids; ++i) {
            std::uint64_t nameField = 0, data = 0;
            if (!img.le<4>(dir + 16 + i * 8, nameField) || !img.le<4>(dir + 20 + i * 8, data))
                return false;
            if (id == 0 || (i >= named && nameField == id)) {
                target = data;
                return true;
            }
        }
        return false;
    };
    // The high bit marks a subdirectory. Directory and data-entry offsets are relative to the
    // start of the resources.
    constexpr std::uint64_t kSubdirectory = 0x80000000u;
    std::uint64_t type = 0, name = 0, lang = 0, rva = 0, size = 0;
    // The walk takes type 16, then its first name, then its first language, which must be a data
    // entry. That entry's first two fields are the data RVA and size.
    if (!entry(*base, 16, type) || !(type & kSubdirectory) ||
        !entry(*base + (type & ~kSubdirectory), 0, name) || !(name & kSubdirectory) ||
        !entry(*base + (name & ~kSubdirectory), 0, lang) || (lang & kSubdirectory) ||
        !img.le<4>(*base + lang, rva) || !img.le<4>(*base + lang + 4, size))
        return std::nullopt;
    // The data RVA is an image RVA, not an offset within the resources, so it is mapped through
    // the section table again.
    const auto data = toOffset(rva);
    if (!data)
        return std::nullopt;
    return checked(img, *data, size);
}

std::vector<unsigned char> readSpan(platform::File& file, const VersionBlockSpan& span)
{
    std::vector<unsigned char> bytes(span.size);
    // A short read yields an empty vector, which parseVersionBlock then rejects.
    if (file.readAt(bytes.data(), bytes.size(), span.offset) != bytes.size())
        bytes.clear();
    return bytes;
}

} // namespace

std::optional<VersionBlockSpan> findVersionBlock(platform::File& file)
{
    const Image img(file);
    char magic[4];
    if (!img.read(0, magic, 4))
        return std::nullopt;
    if (std::memcmp(magic,
                    "\x7F"
                    "ELF",
                    4) == 0)
        return findInElf(img);
    // Any file starting with "MZ" is tried as PE; findInPe rejects it if the PE signature is
    // missing.
    if (magic[0] == 'M' && magic[1] == 'Z')
        return findInPe(img);
    return std::nullopt;
}

std::optional<VersionInfo> readVersionInfo(const std::filesystem::path& path)
{
    try {
        platform::File file = platform::File::openForReading(path);
        // A folder or device is treated like a file without version information.
        if (!file.info().isRegular())
            return std::nullopt;
        const auto span = findVersionBlock(file);
        if (!span)
            return std::nullopt;
        const auto bytes = readSpan(file, *span);
        return parseVersionBlock(bytes);
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
}

// The block is edited in memory and written back over the same bytes, so the file never changes
// size.
void updateVersionInfo(const std::filesystem::path& executable, const VersionUpdate& update)
{
    std::string name(1, '"');
    name += platform::pathText(executable);
    name += '"';
    std::vector<std::string> failed;
    try {
        platform::File file = platform::File::openForUpdate(executable);
        const auto span = findVersionBlock(file);
        if (!span)
            throw VersionUpdateError(name + " carries no version information");
        std::vector<unsigned char> bytes = readSpan(file, *span);
        // A damaged block is reported before anything is written.
        if (!parseVersionBlock(bytes))
            throw VersionUpdateError("the version information of " + name + " is damaged");
        failed = applyVersionUpdate(bytes, update);
        // The write happens even when some texts did not fit, so the fixed version and the fitting
        // texts are kept; the missing keys are reported afterwards.
        file.writeAt(bytes.data(), bytes.size(), span->offset);
        file.close();
    } catch (const platform::FileError& e) {
        throw VersionUpdateError(e.what());
    }
    if (!failed.empty()) {
        std::string keys;
        for (const auto& k : failed)
            keys += (keys.empty() ? "" : ", ") + k;
        throw VersionUpdateError("the version information of " + name + " has no room for " + keys);
    }
}

} // namespace exporting
