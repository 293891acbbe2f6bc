// The safe replacement of a file under failures at each of its steps, and what it keeps.
#include "platform/whole_file.h"
#include "support/file_fault.h"
#include "support/temp_home.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

using FaultAt = lmbtest::FileFault;

std::set<std::string> namesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

struct FaultRow {
    const char* what;
    FileStep step;
    int nth;
    int code;
};

void PrintTo(const FaultRow& row, std::ostream* os)
{
    *os << row.what;
}

// Each row with the file made without a name, and with a temporary name.
class ReplaceFileFault : public testing::TestWithParam<std::tuple<FaultRow, bool>> {};

} // namespace

TEST_P(ReplaceFileFault, OldFileStaysAndNothingIsLeftBeside)
{
    const auto& [row, named] = GetParam();
    lmbtest::TempHome home;
    const std::string oldBytes("old\0content\r\n", 13);
    const fs::path target = home.writeFile("box/target.lmb", oldBytes);
    const fs::path dir = target.parent_path();

    FaultAt fault(row.step, row.nth, row.code, named);
    try {
        // Three writes, so a failure can also come after part of the new content is out.
        replaceFile(target, [](File& f) {
            f.write(std::string(100000, 'a'));
            f.write(std::string(100000, 'b'));
            f.write(std::string("end"));
        });
        FAIL() << "no failure reported";
    } catch (const FileError& e) {
        EXPECT_EQ(e.code(), row.code);
        EXPECT_NE(std::string(e.what()).find(dir.string()), std::string::npos) << e.what();
    }
    EXPECT_EQ(lmbtest::readFile(target), oldBytes);
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"target.lmb"});
}

INSTANTIATE_TEST_SUITE_P(EveryStep, ReplaceFileFault,
                         testing::Combine(testing::Values(FaultRow{"create", FileStep::Create, 1, EACCES},
                                                          FaultRow{"first write", FileStep::Write, 1, ENOSPC},
                                                          FaultRow{"later write", FileStep::Write, 3, ENOSPC},
                                                          FaultRow{"flush", FileStep::Sync, 1, EIO},
                                                          FaultRow{"close", FileStep::Close, 1, EDQUOT},
                                                          FaultRow{"rename", FileStep::Rename, 1, EXDEV}),
                                          testing::Bool()),
                         [](const auto& info) {
                             std::string n = std::get<0>(info.param).what;
                             for (char& c : n)
                                 if (c == ' ')
                                     c = '_';
                             return n + (std::get<1>(info.param) ? "_named" : "_unnamed");
                         });

// What a writer killed part-way leaves where files cannot be made without a name: a child process
// starts a file for `name` in `dir`, writes half of it and ends without a word.
void leaveStaleTemporary(const fs::path& dir, const std::string& name)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FaultAt named(FileStep::Create, 0, 0, true);
        Folder folder = Folder::open(dir);
        PendingFile pending(folder, name);
        pending.file().write(std::string_view("half of it"));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
}

TEST(ReplaceFile, RemovesOnlyStaleTemporariesOfItsOwn)
{
    lmbtest::TempHome home;
    const fs::path dir = home.root() / "box";
    const fs::path target = home.writeFile("box/Menu.lmb", "old");
    leaveStaleTemporary(dir, "Menu.lmb");
    leaveStaleTemporary(dir, "Other.txt");
    std::set<std::string> stale = namesIn(dir);
    stale.erase("Menu.lmb");
    ASSERT_EQ(stale.size(), 2u);
    // A stale temporary renamed by hand is no longer recognisably ours.
    const std::string renamed =
        *stale.begin() == "lmb-00000Other.txt" ? "lmb-00001Other.txt" : "lmb-00000Other.txt";
    leaveStaleTemporary(dir, "Other.txt");
    for (const auto& n : namesIn(dir))
        if (n != "Menu.lmb" && !stale.count(n))
            fs::rename(dir / n, dir / renamed);

    // A writer still at work, in this process.
    FaultAt namedHere(FileStep::Create, 0, 0, true);
    Folder folder = Folder::open(dir);
    PendingFile live(folder, "Menu.lmb");
    live.file().write(std::string_view("still writing"));
    std::set<std::string> kept = namesIn(dir);
    for (const auto& n : stale)
        kept.erase(n);
    for (const char* name : {"lmb-0000Dnotes.txt", "notes.txt", "lmb-0000W.lmb", "lmb-0000C"})
        kept.insert(home.writeFile("box/" + std::string(name), "the user's").filename().string());
    fs::create_directory(dir / "lmb-0000EEmbedded");
    fs::create_symlink(dir / *stale.begin(), dir / "lmb-0000FLink.lmb");
    kept.insert({"lmb-0000EEmbedded", "lmb-0000FLink.lmb"});
    ASSERT_EQ(kept.size(), 9u); // Menu.lmb, the live one, the renamed one and the six above
    // What a writer killed before it named its file after itself leaves: empty, and removed.
    home.writeFile("box/lmb-0000GMenu.lmb", "");

    for (const bool named : {false, true}) {
        FaultAt unnamedOrNot(FileStep::Create, 0, 0, named);
        replaceFile(target, std::string_view(named ? "two" : "one"));
        EXPECT_EQ(namesIn(dir), kept) << (named ? "named" : "unnamed");
    }
    EXPECT_EQ(lmbtest::readFile(target), "two");
    live.publish();
    EXPECT_EQ(lmbtest::readFile(target), "still writing");
}

TEST(ReplaceFile, WhatTheWriterThrowsPassesThroughAndLeavesNothing)
{
    lmbtest::TempHome home;
    const fs::path target = home.writeFile("box/t.txt", "before");
    struct Refused {};
    EXPECT_THROW(replaceFile(target,
                             [](File& f) {
                                 f.write(std::string("half of it"));
                                 throw Refused{};
                             }),
                 Refused);
    EXPECT_EQ(lmbtest::readFile(target), "before");
    EXPECT_EQ(namesIn(target.parent_path()), std::set<std::string>{"t.txt"});

    // A failure reported instead of thrown says which file it concerns.
    FaultAt fault(FileStep::Sync, 1, EIO);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(target, "after", &error));
    EXPECT_NE(error.find("t.txt"), std::string::npos) << error;
    EXPECT_EQ(lmbtest::readFile(target), "before");
}

TEST(ReplaceFile, KeepsPermissionsAndReplacesThroughALink)
{
    lmbtest::TempHome home;
    const fs::path real = home.writeFile("data/real.reg", "one");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path link = home.root() / "link.reg";
    fs::create_symlink(real, link);

    replaceFile(link, std::string_view("two"));

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(lmbtest::readFile(real), "two");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(real.parent_path()), std::set<std::string>{"real.reg"});

    // A new file is made as well.
    replaceFile(home.root() / "data/new.txt", std::string_view(""));
    EXPECT_TRUE(fs::is_regular_file(home.root() / "data/new.txt"));
}

TEST(ReadWholeFile, RefusesWhatIsNotAFileOrTooLarge)
{
    lmbtest::TempHome home;
    const fs::path f = home.writeFile("f.bin", std::string("a\0b", 3));
    EXPECT_EQ(readWholeFile(f, 3), std::string("a\0b", 3));
    EXPECT_EQ(readWholeFile(f, 2), std::nullopt);
    EXPECT_EQ(readWholeFile(home.root(), 1 << 20), std::nullopt);
    EXPECT_EQ(readWholeFile(home.root() / "missing", 1 << 20), std::nullopt);
    EXPECT_THROW(readWholeFileOrThrow(home.root() / "missing", 1 << 20), Error);
}
