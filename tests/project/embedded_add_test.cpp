// Adding files to EmbeddedDir and copying them out: the names a project can carry, files already
// there, and folders among the files.
#include "project/embedded_files.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

using namespace project;
namespace fs = std::filesystem;

// Backslashes, colons, the dot names and the empty name are refused. Non-ASCII letters, spaces,
// upper case, a leading dot and two dots inside a name pass.
TEST(EmbeddedAdd, NamesTheProjectFileCannotCarryAreRefused)
{
    for (const char* good : {"logo.png", "Photo 1.JPG", "ÉTÉ.wav", ".hidden", "a..b"})
        EXPECT_TRUE(isEmbeddableName(good)) << good;
    for (const char* bad : {"a\\b.png", "c:x.txt", "..", ".", ""})
        EXPECT_FALSE(isEmbeddableName(bad)) << bad;
    // 255 characters is the longest name accepted; one more is refused.
    EXPECT_TRUE(isEmbeddableName(std::string(255, 'a')));
    EXPECT_FALSE(isEmbeddableName(std::string(256, 'a')));
}

TEST(EmbeddedAdd, RefusedNamesAreReportedAndTheOthersCopied)
{
    lmbtest::TempHome home;
    const fs::path dir = home.root() / "Embedded";
    const fs::path good = home.writeFile("in/Logo.PNG", "png");
    const fs::path bad = home.writeFile("in/photo\\1.jpg", "jpg");
    // true marks the target as an embedded folder (the copy-out test passes false, and there
    // letter case keeps files apart), and the empty second member means nothing asks about
    // existing files. A refused source is reported by its file name, and the rest of the list is
    // still copied.
    const CopyIntoResult r = copyFilesInto(dir, {good, bad}, {true, {}});
    EXPECT_EQ(r.copied, std::vector<std::string>{"Logo.PNG"});
    EXPECT_EQ(r.refused, std::vector<std::string>{"photo\\1.jpg"});
    // On disk the copy keeps the spelling it came with; only the listing lowers it.
    EXPECT_EQ(lmbtest::readFile(dir / "Logo.PNG"), "png");
    EXPECT_FALSE(fs::exists(dir / "photo\\1.jpg"));
    // The stored name follows the project file's rule.
    EXPECT_EQ(listEmbeddedFiles(dir).at(0).name, "logo.png");
}

TEST(EmbeddedAdd, ANameThereInAnotherLetterCaseIsTheSameFile)
{
    struct Row {
        const char* what;
        ExistingFile answer;
        std::vector<std::string> expectedFiles; // name=content, sorted
        bool stopped;
    };
    // Each row starts with photo.jpg already in the folder and adds Photo.JPG, then other.txt.
    // Replace drops the old spelling and keeps the new one. Skip keeps the old file and still
    // copies other.txt. Stop ends the run, so other.txt never arrives and stopped is set.
    const Row rows[] = {
        {"replaced: the old spelling goes",
         ExistingFile::Replace,
         {"Photo.JPG=new", "other.txt=other"},
         false},
        {"kept", ExistingFile::Skip, {"other.txt=other", "photo.jpg=old"}, false},
        {"stopped before the rest", ExistingFile::Stop, {"photo.jpg=old"}, true},
    };
    for (const Row& row : rows) {
        lmbtest::TempHome home;
        const fs::path dir = home.root() / "Embedded";
        home.writeFile("Embedded/photo.jpg", "old");
        const fs::path newer = home.writeFile("in/Photo.JPG", "new");
        const fs::path other = home.writeFile("in/other.txt", "other");
        std::vector<std::string> asked;
        CopyIntoOptions options{true, [&](const std::string& name) {
                                    asked.push_back(name);
                                    return row.answer;
                                }};
        const CopyIntoResult r = copyFilesInto(dir, {newer, other}, options);
        // The callback is asked once, with the incoming spelling; other.txt has no match and is
        // copied without asking.
        EXPECT_EQ(asked, std::vector<std::string>{"Photo.JPG"}) << row.what;
        EXPECT_EQ(r.stopped, row.stopped) << row.what;
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(dir))
            files.push_back(e.path().filename().string() + "=" + lmbtest::readFile(e.path()));
        // directory_iterator gives no fixed order, so the listing is sorted before comparing.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, row.expectedFiles) << row.what;
    }
}

TEST(EmbeddedAdd, AFolderStandsForTheFilesDirectlyInIt)
{
    lmbtest::TempHome home;
    const fs::path dir = home.root() / "Embedded";
    home.writeFile("pictures/a.png", "a");
    home.writeFile("pictures/b.png", "b");
    home.writeFile("pictures/deeper/c.png", "c");
    // Only a.png and b.png are copied: the subfolder deeper is neither created nor searched, so
    // c.png stays behind.
    const CopyIntoResult r = copyFilesInto(dir, {home.root() / "pictures"}, {true, {}});
    EXPECT_EQ(r.copied, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_FALSE(fs::exists(dir / "deeper"));
    EXPECT_FALSE(fs::exists(dir / "c.png"));
}

TEST(EmbeddedAdd, CopyingOutAsksBeforeReplacingAndKeepsTheModificationTime)
{
    lmbtest::TempHome home;
    const fs::path source = home.writeFile("Embedded/song.wav", "song");
    // The source is set back a day, so a copy stamped with the current time would fail the final
    // check.
    const auto when = fs::last_write_time(source) - std::chrono::hours(24);
    fs::last_write_time(source, when);
    home.writeFile("out/SONG.WAV", "other file");
    home.writeFile("out/song.wav", "older copy");
    std::vector<std::string> asked;
    // With false, SONG.WAV counts as a different file: only the exact name song.wav is asked about
    // and replaced.
    const CopyIntoResult r =
        copyFilesInto(home.root() / "out", {source}, {false, [&](const std::string& name) {
                                                          asked.push_back(name);
                                                          return ExistingFile::Replace;
                                                      }});
    EXPECT_EQ(asked, std::vector<std::string>{"song.wav"});
    EXPECT_EQ(r.copied, std::vector<std::string>{"song.wav"});
    EXPECT_EQ(lmbtest::readFile(home.root() / "out/song.wav"), "song");
    // Outside EmbeddedDir letter case makes another file.
    EXPECT_EQ(lmbtest::readFile(home.root() / "out/SONG.WAV"), "other file");
    EXPECT_EQ(fs::last_write_time(home.root() / "out/song.wav"), when);
}
