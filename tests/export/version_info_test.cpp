// The version block: built, found in ELF and PE files, rewritten in place, and read back; the file
// version text the dialog accepts and the numbers made from it.
#include "export/file_version_text.h"
#include "export/single_executable.h"
#include "export/version_resource.h"
#include "fake_images.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

using namespace exporting;
namespace fs = std::filesystem;

namespace {

std::string value(const VersionInfo& info, const char* key)
{
    const VersionText* t = info.text(key);
    return t ? t->value : "<none>";
}

// Views the string's bytes as unsigned without copying; the span is valid only while s lives and
// is not resized.
std::span<const unsigned char> bytesOf(const std::string& s)
{
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

} // namespace

TEST(VersionBlock, BuiltBlockReadsBack)
{
    const std::string block = exporttest::runtimeBlock();
    const auto info = parseVersionBlock(bytesOf(block));
    ASSERT_TRUE(info);
    EXPECT_EQ(versionQuadText(info->fileVersion()), "2.0.0.0");
    EXPECT_EQ(value(*info, "CompanyName"), "Orvane");
    EXPECT_EQ(value(*info, "FileDescription"), "Lumeni Player");
    EXPECT_EQ(value(*info, "ProductName"), "Lumeni Zarerud");
    EXPECT_EQ(info->text("FileVersion")->room, kVersionTextRoom);
    EXPECT_EQ(info->text("ProductName")->room, 15u);
    EXPECT_EQ(info->texts.front().table, "040904e4");
    // The layout's own length field covers the whole block.
    EXPECT_EQ(static_cast<unsigned char>(block[0]) | static_cast<unsigned char>(block[1]) << 8, block.size());
}

TEST(VersionBlock, UpdateWritesInPlaceWithinTheRoom)
{
    std::string block = exporttest::runtimeBlock();
    const std::size_t size = block.size();
    // A span over the string's own storage, so the update must work in place and the size check
    // below is meaningful.
    std::span<unsigned char> bytes(reinterpret_cast<unsigned char*>(block.data()), block.size());

    // The quad {1, 2, 3, 4} packs two 16-bit parts per word, high part first: MS becomes
    // 0x00010002 and LS 0x00030004; the description holds UTF-8 accented letters.
    VersionUpdate update{"Acme", "Menu of the CD \xC3\xA9t\xC3\xA9", "1.2.3.4", {1, 2, 3, 4}};
    // An empty list means no text was refused.
    EXPECT_TRUE(applyVersionUpdate(bytes, update).empty());
    auto info = parseVersionBlock(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(block.size(), size);
    // A shorter text ends where it ends, not in the rest of the old value ("Acmene").
    EXPECT_EQ(value(*info, "CompanyName"), "Acme");
    EXPECT_EQ(value(*info, "FileDescription"), "Menu of the CD \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(value(*info, "FileVersion"), "1.2.3.4");
    EXPECT_EQ(info->fileVersionMS, 0x00010002u);
    EXPECT_EQ(info->fileVersionLS, 0x00030004u);
    EXPECT_EQ(info->productVersionMS, 0x00020000u); // only the file version changes

    // 255 characters fit; 256 do not and leave the old text, while the others are written.
    update.companyName = std::string(255, 'c');
    update.fileDescription = std::string(256, 'd');
    // The returned list names each text that did not fit: 255 'c' fit in CompanyName's room, 256
    // 'd' do not, so FileDescription keeps the value written before.
    EXPECT_EQ(applyVersionUpdate(bytes, update), std::vector<std::string>{"FileDescription"});
    info = parseVersionBlock(bytes);
    EXPECT_EQ(value(*info, "CompanyName"), std::string(255, 'c'));
    EXPECT_EQ(value(*info, "FileDescription"), "Menu of the CD \xC3\xA9t\xC3\xA9");
}

// Each row must give nullopt: no bytes, a cut at 5 or at 60 bytes, a length byte raised to 0x7F so
// the length passes the end, a changed key byte, or a zeroed signature byte.
TEST(VersionBlock, DamagedBlocksAreRefusedWithoutReadingOutside)
{
    const std::string good = exporttest::runtimeBlock();
    struct Row {
        const char* what;
        std::string bytes;
    };
    auto with = [&](std::size_t at, char c) {
        std::string s = good;
        s[at] = c;
        return s;
    };
    const Row rows[] = {
        {"empty", ""},
        {"cut inside the header", good.substr(0, 5)},
        {"cut inside the fixed part", good.substr(0, 60)},
        {"length beyond the bytes", with(1, '\x7F')},
        {"wrong key", with(6, 'X')},
        {"no signature", with(40, 0)},
    };
    for (const Row& row : rows)
        EXPECT_FALSE(parseVersionBlock(bytesOf(row.bytes))) << row.what;

    // Children with impossible lengths are dropped, the rest still reads.
    for (std::size_t at = 92; at < good.size(); at += 7) {
        std::string s = good;
        s[at] = '\xFF';
        s[at + 1] = '\xFF';
        const auto info = parseVersionBlock(bytesOf(s));
        ASSERT_TRUE(info) << at;
        EXPECT_LE(info->texts.size(), 4u);
    }
}

// The same update is applied to an ELF and a PE file carrying the same block; each must keep its
// size, read back the new values, and leave every byte outside the block as it was.
TEST(VersionResource, FoundInElfAndPeFiles)
{
    lmbtest::TempHome home;
    const std::string block = exporttest::runtimeBlock();
    const fs::path elf = home.writeFile("player", exporttest::elfWithBlock(block));
    const fs::path pe = home.writeFile("player.exe", exporttest::peWithBlock(block));
    for (const fs::path& file : {elf, pe}) {
        const auto before = lmbtest::readFile(file);
        updateVersionInfo(file, {"Acme", "Demo", "3.1.0.0", {3, 1, 0, 0}});
        const auto after = lmbtest::readFile(file);
        ASSERT_EQ(after.size(), before.size()) << file;
        const auto info = readVersionInfo(file);
        ASSERT_TRUE(info) << file;
        EXPECT_EQ(value(*info, "CompanyName"), "Acme");
        EXPECT_EQ(value(*info, "FileVersion"), "3.1.0.0");
        EXPECT_EQ(versionQuadText(info->fileVersion()), "3.1.0.0");
        // Nothing outside the block changed.
        const std::size_t at = before.find(block);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(after.substr(0, at), before.substr(0, at));
        EXPECT_EQ(after.substr(at + block.size()), before.substr(at + block.size()));
    }
}

TEST(VersionResource, SingleExecutableStillShowsItsVersion)
{
    // The append overwrites the top bytes of the ELF section header offset.
    lmbtest::TempHome home;
    const fs::path elf = home.writeFile("app.exe", exporttest::elfWithBlock(exporttest::runtimeBlock()));
    updateVersionInfo(elf, {"Acme", "Demo", "4.0.0.0", {4, 0, 0, 0}});
    // The project is appended after the version update, so the block must still be found once the
    // appended fields and a 70000-byte payload are in the file.
    AppendProjectToExe(elf, home.writeFile("p.lmb", std::string(70000, 'p')));
    const auto info = readVersionInfo(elf);
    ASSERT_TRUE(info);
    EXPECT_EQ(value(*info, "FileVersion"), "4.0.0.0");
}

// Every row must fail both ways: reading gives nullopt and updating throws VersionUpdateError, and
// a file that does not exist also reads as nullopt.
TEST(VersionResource, FilesWithoutABlock)
{
    lmbtest::TempHome home;
    const std::string block = exporttest::runtimeBlock();
    std::string brokenElf = exporttest::elfWithBlock(block);
    // Bytes 40..47 of an ELF64 header hold the section header table's offset; here it points 100
    // bytes past the end.
    exporttest::put(brokenElf, 40, brokenElf.size() + 100, 8); // section headers beyond the end
    std::string hugeCount = exporttest::elfWithBlock(block);
    // Bytes 60..61 hold the section count; 0xFFFF headers of 64 bytes each cannot fit in the file.
    exporttest::put(hugeCount, 60, 0xFFFF, 2);
    const std::pair<const char*, std::string> rows[] = {
        {"text file", "hello"},
        {"empty", ""},
        {"ELF without sections", exporttest::elfWithBlock(block).substr(0, 64)},
        {"section headers beyond the end", brokenElf},
        {"more sections than the file holds", hugeCount},
        {"PE cut short", exporttest::peWithBlock(block).substr(0, 0x210)},
    };
    for (const auto& [what, bytes] : rows) {
        // The same path is rewritten for every row.
        const fs::path f = home.writeFile("f", bytes);
        EXPECT_FALSE(readVersionInfo(f)) << what;
        EXPECT_THROW(updateVersionInfo(f, {}), VersionUpdateError) << what;
    }
    EXPECT_FALSE(readVersionInfo(home.root() / "missing"));
}

// Accepts one to four dot-separated decimal parts of at most 65535, fills missing parts with 0 and
// allows one trailing dot while fewer than four parts are typed, keeping leading zeros as typed;
// empty parts, letters, spaces, signs, a fifth part or 65536 are refused.
TEST(FileVersionText, CompletionAndRefusal)
{
    const std::pair<const char*, const char*> rows[] = {
        {"2", "2.0.0.0"},
        {"2.1.", "2.1.0.0"},
        {"1.2.3.4", "1.2.3.4"},
        {"1.2.3.", "1.2.3.0"},
        {"65535.0.0.1", "65535.0.0.1"},
        {"007", "007.0.0.0"},
        // Refused:
        {"1.2.3.4.5", nullptr},
        {"1.a", nullptr},
        {"", nullptr},
        {".1", nullptr},
        {"1..2", nullptr},
        {"1.2.3.4.", nullptr},
        {"65536", nullptr},
        {"1 .2", nullptr},
        {"-1", nullptr},
    };
    for (const auto& [typed, expected] : rows) {
        const auto got = completeFileVersion(typed);
        if (expected) {
            EXPECT_EQ(got.value_or("<refused>"), expected) << typed;
        } else {
            EXPECT_FALSE(got) << typed;
        }
    }
}

TEST(FileVersionText, Numbers)
{
    EXPECT_EQ(versionQuadText(versionQuadOf("1.2.3.4")), "1.2.3.4");
    EXPECT_EQ(versionQuadText(versionQuadOf("70000.1.2.3")), "4464.1.2.3"); // kept to 16 bits
    EXPECT_EQ(versionQuadText(versionQuadOf("1.x.3.4")), "0.0.0.0");
    EXPECT_EQ(versionQuadText(versionQuadOf("1.2.3")), "0.0.0.0");
}
