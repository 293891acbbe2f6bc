/*
 * Checks a per-user key and value store kept as a REGEDIT4 text file. Key and value names match in
 * any case but keep the spelling they were first written with; each change rewrites the file, and
 * several Registry objects on one file see and keep each other's writes. A damaged file is read as
 * far as possible, its original bytes are kept beside it with a .bad suffix, and the store is
 * rewritten once the lock file can be taken. ReadRegValue and WriteRegValue act on the current
 * user's store under studioKey, give the default when the stored type does not match, and never
 * raise when the store cannot be written. Registry::Batch holds all saving until its scope ends.
 */
#include "platform/reg_values.h"
#include "platform/registry.h"
#include "support/temp_home.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace platform;
namespace fs = std::filesystem;

// Checks the exact text written: each ancestor key gets its own section, values keep their
// insertion order, DWORDs are eight hex digits, binary is lowercase hex, the empty name is written
// as @, and quotes, backslashes, CR, LF, tab and control bytes are escaped.
TEST(Registry, FileFormatAndCaseInsensitiveNames)
{
    lmbtest::TempHome home;
    Registry reg(home.registryFile());
    const std::string k = "SOFTWARE\\Orvane\\Lumeni Zarerud\\General";
    EXPECT_TRUE(reg.setValue(k, "Language", RegValue::string("English")));
    EXPECT_TRUE(reg.setValue(k, "Grid.X", RegValue::fromDWord(8)));
    EXPECT_TRUE(reg.setValue(k, "Data", RegValue::binary({1, 2, 0xAB})));
    EXPECT_TRUE(reg.setValue(k, "", RegValue::string("default \"quoted\" C:\\dir")));
    EXPECT_TRUE(reg.setValue(k, "ConstantsList", RegValue::string("one\r\ntwo\ttab\x01")));
    // Written with other spelling, the key and value still replace the earlier ones and keep their
    // first spelling, as the expected file shows.
    EXPECT_TRUE(reg.setValue("software\\orvane\\LUMENI ZARERUD\\general", "LANGUAGE", RegValue::string("French")));
    EXPECT_EQ(lmbtest::readFile(home.registryFile()),
              "REGEDIT4\n"
              "\n[HKEY_CURRENT_USER\\SOFTWARE]\n"
              "\n[HKEY_CURRENT_USER\\SOFTWARE\\Orvane]\n"
              "\n[HKEY_CURRENT_USER\\SOFTWARE\\Orvane\\Lumeni Zarerud]\n"
              "\n[HKEY_CURRENT_USER\\SOFTWARE\\Orvane\\Lumeni Zarerud\\General]\n"
              "\"Language\"=\"French\"\n"
              "\"Grid.X\"=dword:00000008\n"
              "\"Data\"=hex:01,02,ab\n"
              "@=\"default \\\"quoted\\\" C:\\\\dir\"\n"
              "\"ConstantsList\"=\"one\\r\\ntwo\\ttab\\x01\"\n");

    // A second object reading the file gets every value back unchanged, and names are matched in
    // any case.
    Registry again(home.registryFile());
    EXPECT_EQ(again.value(k, "language"), RegValue::string("French"));
    EXPECT_EQ(again.value(k, "ConstantsList"), RegValue::string("one\r\ntwo\ttab\x01"));
    EXPECT_EQ(again.value(k, ""), RegValue::string("default \"quoted\" C:\\dir"));
    EXPECT_EQ(again.value(k, "data"), RegValue::binary({1, 2, 0xAB}));
    EXPECT_EQ(again.valueNames(k),
              (std::vector<std::string>{"Language", "Grid.X", "Data", "", "ConstantsList"}));
    EXPECT_FALSE(again.foundDamage());
    // No temporary file is left beside the store.
    for (const auto& e : fs::directory_iterator(home.root()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// subKeys lists direct children only, so z under y is not listed.
TEST(Registry, DeletingAKeyTakesItsSubkeys)
{
    lmbtest::TempHome home;
    Registry reg(home.registryFile());
    reg.setValue("A\\Tools\\x", "v", RegValue::fromDWord(1));
    reg.createKey("A\\Tools\\y\\z");
    reg.createKey("A\\ToolsOther");
    EXPECT_EQ(reg.subKeys("a\\tools"), (std::vector<std::string>{"x", "y"}));
    // Deleting a key removes its whole subtree, but ToolsOther survives, so a name that only
    // starts with the same letters is another key.
    EXPECT_TRUE(reg.deleteKey("a\\TOOLS"));
    EXPECT_FALSE(reg.keyExists("A\\Tools"));
    EXPECT_FALSE(reg.keyExists("A\\Tools\\y\\z"));
    EXPECT_TRUE(reg.keyExists("A\\ToolsOther"));
    EXPECT_EQ(reg.subKeys("A"), (std::vector<std::string>{"ToolsOther"}));
    reg.setValue("A", "Name_1", RegValue::string("x"));
    EXPECT_TRUE(reg.deleteValue("a", "NAME_1"));
    // The value is gone, so value() gives an empty optional.
    EXPECT_FALSE(reg.value("A", "Name_1"));
}

// Two objects write to the same file in turn; a third, opened afterwards, finds all three values,
// so no write overwrites the file with a stale view.
TEST(Registry, TwoWritersKeepEachOthersValues)
{
    lmbtest::TempHome home;
    Registry first(home.registryFile());
    Registry second(home.registryFile());
    first.setValue("K", "a", RegValue::fromDWord(1));
    second.setValue("K", "b", RegValue::fromDWord(2));
    first.setValue("K", "c", RegValue::fromDWord(3));
    Registry third(home.registryFile());
    for (const char* n : {"a", "b", "c"})
        EXPECT_TRUE(third.value("K", n).has_value()) << n;
    EXPECT_EQ(second.value("K", "c"), RegValue::fromDWord(3)); // a reader sees the other's write
}

// Holds a DWORD that is not hex, an unclosed string, a line of junk, a binary value carried onto a
// second line by a trailing backslash, and a section outside HKEY_CURRENT_USER.
TEST(Registry, DamagedFileIsKeptAsideAndGoodLinesSurvive)
{
    lmbtest::TempHome home;
    const std::string damaged = "REGEDIT4\r\n"
                                "[HKEY_CURRENT_USER\\S\\General]\r\n"
                                "\"Skin\"=\"Eos\"\r\n"
                                "\"Grid.X\"=dword:zz\r\n"
                                "\"Broken\"=\"no closing quote\r\n"
                                "\x01\x02\xFF garbage\r\n"
                                "\"Long\"=hex:01,02,\\\r\n"
                                "  03\r\n"
                                "[HKEY_LOCAL_MACHINE\\Other]\r\n"
                                "\"x\"=dword:1\r\n"
                                "[HKEY_CURRENT_USER\\S\\MRU]\r\n"
                                "\"Count\"=dword:2\r\n";
    home.writeFile("registry.reg", damaged);
    Registry reg(home.registryFile());
    EXPECT_EQ(reg.value("S\\General", "Skin"), RegValue::string("Eos"));
    // The continued binary line is joined into 01,02,03, while the bad DWORD and the other root's
    // section are dropped.
    EXPECT_EQ(reg.value("S\\General", "Long"), RegValue::binary({1, 2, 3}));
    EXPECT_EQ(reg.value("S\\MRU", "Count"), RegValue::fromDWord(2));
    EXPECT_FALSE(reg.value("S\\General", "Grid.X"));
    EXPECT_FALSE(reg.keyExists("Other"));
    EXPECT_TRUE(reg.foundDamage());
    // The .bad file holds the original bytes unchanged, CR LF line ends included.
    EXPECT_EQ(lmbtest::readFile(home.root() / "registry.reg.bad"), damaged);
    // The store was rewritten from what could be read, so the next reader finds no damage.
    Registry next(home.registryFile());
    EXPECT_EQ(next.value("S\\General", "Skin"), RegValue::string("Eos"));
    EXPECT_FALSE(next.foundDamage());
}

TEST(Registry, DamagedFileReadWithoutTheLockIsKeptAsideBeforeTheFirstChange)
{
    lmbtest::TempHome home;
    const std::string damaged = "REGEDIT4\n[HKEY_CURRENT_USER\\K]\n\"a\"=dword:1\nnot a line\n";
    home.writeFile("registry.reg", damaged);
    // A lock file that cannot be taken: the store is read, but not repaired.
    std::filesystem::create_directory(home.root() / "registry.reg.lock");
    Registry reg(home.registryFile());
    EXPECT_EQ(reg.value("K", "a"), RegValue::fromDWord(1));
    // Without the lock the damage is only read around: nothing is set aside or rewritten.
    EXPECT_FALSE(std::filesystem::exists(home.root() / "registry.reg.bad"));
    std::filesystem::remove(home.root() / "registry.reg.lock");
    // Once the lock can be taken, the first change sets the damaged original aside and then writes
    // a store holding both the old and the new value.
    EXPECT_TRUE(reg.setValue("K", "b", RegValue::fromDWord(2)));
    EXPECT_EQ(lmbtest::readFile(home.root() / "registry.reg.bad"), damaged);
    Registry next(home.registryFile());
    EXPECT_EQ(next.value("K", "a"), RegValue::fromDWord(1));
    EXPECT_EQ(next.value("K", "b"), RegValue::fromDWord(2));
}

// Four stores: a block of varied bytes, text without the REGEDIT4 header, a megabyte of '[' and
// only CRs. Each must open, accept a write and return it to a fresh reader.
TEST(Registry, BinaryOrMissingHeaderFiles)
{
    lmbtest::TempHome home;
    std::string junk(100000, '\0');
    for (size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>((i * 2654435761u) >> 13);
    for (const std::string& bytes : {junk, std::string("[HKEY_CURRENT_USER\\K]\n\"v\"=\"x\"\n"),
                                     std::string(1 << 20, '['), std::string("\r\r\r")}) {
        home.writeFile("registry.reg", bytes);
        Registry reg(home.registryFile());
        reg.setValue("New", "n", RegValue::fromDWord(5));
        Registry check(home.registryFile());
        EXPECT_EQ(check.value("New", "n"), RegValue::fromDWord(5));
    }
}

TEST(Registry, CurrentUserFollowsTheEnvironment)
{
    {
        lmbtest::TempHome home;
        // With the test home in place, the current user's store uses the home's registry file.
        EXPECT_EQ(Registry::currentUser()->file(), home.registryFile());
        ::unsetenv("LMB_REGISTRY");
        // Without LMB_REGISTRY the default file lies under config in the home root, and the next
        // WriteRegValue creates it there, so the store is chosen from the environment at each
        // call.
        EXPECT_EQ(Registry::defaultFile(), home.root() / "config" / "Orvane" / "registry.reg");
        WriteRegValue("General", "Skin", "Eos");
        EXPECT_TRUE(fs::exists(home.root() / "config" / "Orvane" / "registry.reg"));
    }
}

TEST(RegValues, TypingRule)
{
    lmbtest::TempHome home;
    Registry reg(home.registryFile());
    const std::string k = studioKey("General");
    EXPECT_EQ(k, "SOFTWARE\\Orvane\\Lumeni Zarerud\\General");
    // Written through a separate Registry on the same file, these values are what the helpers
    // below read through the current user's store.
    reg.setValue(k, "Grid.X", RegValue::string("16"));
    reg.setValue(k, "Show Grid", RegValue::fromDWord(7));
    reg.setValue(k, "Skin", RegValue::fromDWord(1));
    reg.setValue(k, "Count", RegValue::fromDWord(0xFFFFFFFF));
    reg.setValue(k, "Rate", RegValue::binary({1, 2, 3, 4}));
    // A stored string where an integer is expected gives the default; a DWORD 7 read as a bool is
    // true, as any non-zero value would be.
    EXPECT_EQ(ReadRegValue("General", "Grid.X", 8), 8); // a string where an integer is expected
    EXPECT_EQ(ReadRegValue("General", "Show Grid", false), true);
    EXPECT_EQ(ReadRegValue("General", "Skin", "OfficeXP"), "OfficeXP");
    // 0xFFFFFFFF read as an int comes back as -1, the same 32 bits as a signed value.
    EXPECT_EQ(ReadRegValue("General", "count", 9), -1);
    EXPECT_EQ(ReadRegValue("General", "Rate", 1.5), 1.5); // binary, but not 8 bytes
    EXPECT_EQ(ReadRegValue("General", "Missing", std::string_view("d")), "d");

    // Each write takes the type of its argument, so every value reads back as written and replaces
    // the mismatched value that was there.
    WriteRegValue("General", "Rate", 2.25);
    WriteRegValue("General", "Show Grid", false);
    WriteRegValue("General", "Language", "French");
    WriteRegValue("General", "Grid.X", 16);
    EXPECT_EQ(ReadRegValue("General", "Rate", 0.0), 2.25);
    EXPECT_EQ(ReadRegValue("General", "Show Grid", true), false);
    EXPECT_EQ(ReadRegValue("General", "Language", "English"), "French");
    EXPECT_EQ(ReadRegValue("General", "Grid.X", 8), 16);
}

TEST(RegValues, ReadingCreatesTheKeyAndWritesNeverRaise)
{
    lmbtest::TempHome home;
    // A read of a missing value still creates its key, as the fresh reader then finds.
    EXPECT_EQ(ReadRegValue("Search Settings", "gbSearchRegex", false), false);
    Registry check(home.registryFile());
    EXPECT_TRUE(check.keyExists(studioKey("Search Settings")));

    // A store in a folder that cannot be created: reads give defaults, writes are skipped (nothing
    // written anywhere, nothing kept to be read back) and never raise.
    home.writeFile("blocker", "a file where a folder should be");
    ::setenv("LMB_REGISTRY", (home.root() / "blocker" / "registry.reg").c_str(), 1);
    // Lists every path under the home root, sorted because directory iteration order is
    // unspecified, so two listings can be compared.
    const auto namesBefore = [&] {
        std::vector<std::string> n;
        for (const auto& e : std::filesystem::recursive_directory_iterator(home.root()))
            n.push_back(e.path().string());
        std::sort(n.begin(), n.end());
        return n;
    };
    const std::vector<std::string> before = namesBefore();
    EXPECT_NO_THROW(WriteRegValue("General", "Skin", "Eos"));
    EXPECT_EQ(ReadRegValue("General", "Skin", "Default"), "Default");
    EXPECT_EQ(ReadRegValue("General", "Missing", 3), 3);
    EXPECT_EQ(lmbtest::readFile(home.root() / "blocker"), "a file where a folder should be");
    // The skipped write leaves the listing and the blocking file exactly as they were, and the
    // read after it gives the default.
    EXPECT_EQ(namesBefore(), before);
}

TEST(Registry, BatchSavesOnce)
{
    lmbtest::TempHome home;
    auto reg = Registry::currentUser();
    {
        // While the batch is open, writes through WriteRegValue are held in memory: the value can
        // be read back, but the file does not exist until the batch ends.
        Registry::Batch batch(reg);
        for (int i = 0; i < 200; ++i)
            WriteRegValue("Toolbars\\TBXToolbar1", "Left" + std::to_string(i), i);
        EXPECT_EQ(ReadRegValue("Toolbars\\TBXToolbar1", "Left7", 0), 7); // visible inside the batch
        EXPECT_FALSE(fs::exists(home.registryFile()));                   // saved only at the end
    }
    Registry check(home.registryFile());
    // After the batch ends the file holds all 200 values, the last being 199.
    EXPECT_EQ(check.value(studioKey("Toolbars\\TBXToolbar1"), "Left199"), RegValue::fromDWord(199));
}
