/*
 * Saves a sample project and reads it back, or inspects its raw bytes, to check the project file
 * format from end to end. The fixture gives each test a temporary home, a scripted prompter that
 * supplies passwords and records every message, and LoadOptions that unpack embedded files below
 * tmpapp. Tests save through SaveProject and reopen with LoadProject, or read the bytes with
 * readProjectFile or the typed value reader to check the row layout, password handling, refused
 * and damaged files, failed saves and projects that start inside another file. Messages stay in
 * the prompter until a test clears them, so each check of the messages must clear them before the
 * next step looks for an empty list.
 */
#include "project/line_encoding.h"
#include "project/password.h"
#include "project_fixture.h"
#include "support/file_fault.h"

#include <gtest/gtest.h>
#include <random>

using namespace project;
using namespace projecttest;
namespace fs = std::filesystem;

namespace {

// Archive sink that accepts every entry and keeps its name and all bytes written for it, in the
// order the entries are opened.
struct Capture final : ArchiveSink {
    std::vector<std::pair<std::string, std::string>> files;
    Open open(const ArchiveEntry& e) override
    {
        // The content starts empty, and write appends to this last pair, so bytes always land in
        // the entry opened most recently.
        files.emplace_back(e.name, "");
        return Open::Accept;
    }
    void write(const void* d, size_t n) override
    {
        // Precondition: open has run at least once, because back() on an empty vector is
        // undefined.
        files.back().second.append(static_cast<const char*>(d), n);
    }
    void close(const ArchiveEntry&) override {}
};

// Program version 2.0 is what ValueSectionRowsInOrder expects in the "version 2.0" row. The index
// picks the compression, and SaveAndLoadKeepEverything walks through 0 to 3.
SaveOptions options(int index = 1)
{
    SaveOptions o;
    o.compressionIndex = index;
    o.programVersion = "2.0";
    return o;
}

// Counts only the direct children of dir, not their contents. The error_code overloads never
// throw: a missing folder gives 0, and an error part-way returns the count so far.
size_t countEntries(const fs::path& dir)
{
    size_t n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        ++n;
    return n;
}

class ProjectFile : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so home must come first because file and load
    // are built from home.root().
    lmbtest::TempHome home;
    ScriptedPrompter prompter;
    Progress progress;
    // The project is the only entry in work, so countEntries on its folder shows whether any
    // temporary file was left beside it.
    fs::path file = home.root() / "work" / "Menu.lmb";
    // Each load unpacks embedded files into a new lmb- folder below tmpapp.
    LoadOptions load{home.root() / "tmpapp"};

    // SaveProject fails when the target folder is missing, as the last case of
    // FailedSavesLeaveTheOldFileAlone shows.
    void SetUp() override { fs::create_directories(file.parent_path()); }

    // Saves a copy, so the caller's project keeps its modified flag and file name. A successful
    // save must clear modified and set fileName on the copy.
    void save(const Project& p, const SaveOptions& o = options())
    {
        Project copy = p;
        ASSERT_TRUE(SaveProject(copy, file, o, prompter, progress)) << messages();
        EXPECT_FALSE(copy.modified);
        EXPECT_EQ(copy.fileName, file);
    }
    // Joins the recorded messages as "[caption] text" lines to print when an assertion fails.
    std::string messages() const
    {
        std::string all;
        for (const auto& m : prompter.messages)
            all += "[" + m.caption + "] " + m.text + "\n";
        return all;
    }
    // Clears the list after checking, so later checks start with no messages.
    void expectOnlyMessage(const std::string& text)
    {
        ASSERT_EQ(prompter.messages.size(), 1u) << messages();
        EXPECT_EQ(prompter.messages[0].text, text);
        EXPECT_EQ(prompter.messages[0].caption, "Error");
        prompter.messages.clear();
    }
};

} // namespace

TEST_F(ProjectFile, SaveAndLoadKeepEverything)
{
    Project p = sampleProject(home);
    // The final count of 3 (logo.png, big.bin, empty.txt) shows that this file in a subfolder is
    // not carried over.
    home.writeFile("tmpapp/lmb-00001Embedded/sub/not-saved.txt", "x");
    // One byte more than kArchiveChunkSize, so the file spans more than one archive chunk. The
    // fixed seed keeps the random bytes the same on every run.
    std::string big(kArchiveChunkSize + 1, '\0');
    std::mt19937 rng(1);
    for (auto& c : big)
        c = static_cast<char>(rng());
    // Written as Big.BIN but read back below as big.bin, so the name arrives in lower case.
    home.writeFile("tmpapp/lmb-00001Embedded/Big.BIN", big);
    p.password = "secret";
    for (int index : {0, 1, 2, 3}) {
        SaveOptions o = options(index);
        // The composed script uses LF line ends. The stored script.txt checked further down has
        // CRLF, plus a line end after the last line.
        o.compose = [](const Project&) { return std::optional<std::string>("program Menu;\nbegin\nend."); };
        save(p, o);
        prompter.passwords = {"secret"};
        auto loaded = LoadProject(file, load, prompter, progress);
        ASSERT_TRUE(loaded) << messages();
        EXPECT_TRUE(prompter.messages.empty()) << messages();
        EXPECT_EQ(loaded->fileName, file);
        EXPECT_FALSE(loaded->modified);
        EXPECT_EQ(loaded->password, "secret");
        EXPECT_EQ(loaded->formStream, p.formStream);
        EXPECT_EQ(loaded->lines, p.lines);
        EXPECT_EQ(loaded->bookmarks, p.bookmarks);
        // Loading copies the embedded files into a new folder below tmpapp rather than reusing the
        // saved project's folder.
        EXPECT_NE(loaded->embeddedDir, p.embeddedDir);
        EXPECT_EQ(loaded->embeddedDir.parent_path(), home.root() / "tmpapp");
        EXPECT_EQ(loaded->embeddedDir.filename().string().substr(0, 4), "lmb-");
        EXPECT_EQ(lmbtest::readFile(loaded->embeddedDir / "logo.png"), std::string(5000, 'L'));
        EXPECT_EQ(lmbtest::readFile(loaded->embeddedDir / "big.bin"), big);
        EXPECT_TRUE(fs::exists(loaded->embeddedDir / "empty.txt"));
        EXPECT_EQ(countEntries(loaded->embeddedDir), 3u) << "the subfolder is not saved";

        Capture script;
        // A null first sink skips block 1, and block 2 is captured alone; it must hold just
        // script.txt.
        const auto contents = readProjectFile(file, nullptr, &script);
        ASSERT_TRUE(contents.block2);
        ASSERT_EQ(script.files.size(), 1u);
        EXPECT_EQ(script.files[0].first, "script.txt");
        EXPECT_EQ(script.files[0].second, "program Menu;\r\nbegin\r\nend.\r\n");
        // Removing the unpacked folder keeps each round's folders from piling up below tmpapp.
        fs::remove_all(loaded->embeddedDir);
    }
    // No temporary file is left beside the project.
    EXPECT_EQ(countEntries(file.parent_path()), 1u);
}

TEST_F(ProjectFile, ValueSectionRowsInOrder)
{
    Project p = sampleProject(home);
    // A short String value holds at most 255 bytes, so the first line can use String while the
    // second needs LString, as the tag checks below show.
    p.lines = {std::string(189, 'a'), std::string(190, 'b')}; // 252 and 256 encoded characters
    save(p);
    const std::string bytes = lmbtest::readFile(file);
    vcl::TypedValueReader in(bytes);
    in.readSignature();
    EXPECT_EQ(in.readString(), "LMBScriptExtended");
    // The protection flag is false because the sample project has no password.
    EXPECT_FALSE(in.readBoolean());
    EXPECT_EQ(in.readInteger(), 0);
    EXPECT_EQ(in.readInteger(), 0);
    EXPECT_EQ(in.readString(), "");
    EXPECT_EQ(in.readInteger(), 0);
    EXPECT_EQ(in.readString(), "");
    EXPECT_EQ(in.readInteger(), 20);
    EXPECT_EQ(in.readInteger(), 20);
    EXPECT_EQ(in.readString().rfind("Lumeni Zarerud Project - Get your free copy of Lumeni Zarerud from ", 0),
              0u);
    EXPECT_EQ(in.readString(), "Created with Lumeni Zarerud version 2.0");
    EXPECT_EQ(in.readString().rfind("Saved on ", 0), 0u);
    EXPECT_EQ(in.peekTag(), vcl::ValueTag::Date);
    // The stored date must lie within 0.01 day, about 14 minutes, of the current time.
    EXPECT_NEAR(in.readDate(), toDelphiDate(std::chrono::system_clock::now()), 0.01);
    EXPECT_EQ(in.readString(), "");
    EXPECT_EQ(in.readString(), "");
    // The form stream is stored as raw bytes, not as a typed value, so the reader seeks past its
    // length.
    EXPECT_EQ(bytes.substr(in.position(), p.formStream.size()), p.formStream);
    in.seek(in.position() + p.formStream.size());
    // This is the line count, followed by one value per line.
    EXPECT_EQ(in.readInteger(), 2);
    EXPECT_EQ(in.peekTag(), vcl::ValueTag::String);
    EXPECT_EQ(in.readString(), encodeLine(std::string(189, 'a')));
    EXPECT_EQ(in.peekTag(), vcl::ValueTag::LString);
    EXPECT_EQ(in.readString(), encodeLine(std::string(190, 'b')));
    const int32_t expect[] = {3, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 1};
    for (int32_t v : expect)
        EXPECT_EQ(in.readInteger(), v);
    // This True is the last row of the value section, which OlderAndDifferentlyWrittenFilesLoad
    // calls row 21.
    EXPECT_TRUE(in.readBoolean());
    // Archive block 1 follows directly.
    EXPECT_EQ(in.readU32(), 14u);
    EXPECT_EQ(in.readBytes(14), "Embedded Files");
}

TEST_F(ProjectFile, OlderAndDifferentlyWrittenFilesLoad)
{
    Project p = sampleProject(home);
    p.lines.clear();
    const SaveStamp stamp = makeSaveStamp("2.0", std::chrono::system_clock::now());
    std::string section = writeValueSection(p, stamp);
    // The section ends in the single True byte of row 21, so cutting the last byte drops that row
    // and nothing else.
    ASSERT_EQ(section.back(), char(vcl::ValueTag::True));

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string otherCase = section;
    const size_t tagAt = otherCase.find("LMBScriptExtended");
    // 17 is the length of "LMBScriptExtended", so only the letter case of the tag changes.
    otherCase.replace(tagAt, 17, "lmbscriptEXTENDED");
    // The older format: tag "LMBScript" and no protection or reserved rows.
    std::string old;
    {
        vcl::TypedValueWriter w(old);
        w.writeSignature();
        w.writeString("LMBScript");
        // The old-format copy keeps the signature, writes the shorter tag, skips the six values
        // after the original tag, then copies the rest minus the final byte.
        const size_t after = section.find("LMBScriptExtended") + 17;
        vcl::TypedValueReader r(section);
        r.seek(after);
        for (int i = 0; i < 6; ++i)
            r.skipValue();
        old += section.substr(r.position(), section.size() - 1 - r.position()); // and without row 21
    }
    const Case cases[] = {
        {"ends after row 20", section.substr(0, section.size() - 1)},
        {"tag in other letter case", otherCase},
        {"LMBScript without rows 3 to 8 and 21", old},
    };
    for (const auto& c : cases) {
        home.writeFile("work/Menu.lmb", c.bytes);
        auto loaded = LoadProject(file, load, prompter, progress);
        ASSERT_TRUE(loaded) << c.what << "\n" << messages();
        // None of these byte strings carries archive blocks, so the unpacked folder is empty. With
        // no protection flag set, no password is asked.
        EXPECT_TRUE(loaded->lines.empty()) << c.what;
        EXPECT_EQ(loaded->formStream, p.formStream) << c.what;
        EXPECT_EQ(countEntries(loaded->embeddedDir), 0u) << c.what;
        EXPECT_EQ(prompter.passwordPrompts, 0) << c.what;
    }
    EXPECT_TRUE(prompter.messages.empty()) << messages();
}

TEST_F(ProjectFile, PasswordCheck)
{
    Project p = sampleProject(home);
    p.password = "abc";
    save(p);
    // "abd" differs from the saved "abc", so the check fails and the load is refused.
    prompter.passwords = {"abd"};
    EXPECT_FALSE(LoadProject(file, load, prompter, progress));
    expectOnlyMessage("Incorect Password!\r\nYou cannot open this file.");
    EXPECT_FALSE(LoadProject(file, load, prompter, progress)); // cancelled prompt
    expectOnlyMessage("Incorect Password!\r\nYou cannot open this file.");
    // Both refused loads asked for a password, once each.
    EXPECT_EQ(prompter.passwordPrompts, 2);
    // Only the folder that was already below tmpapp remains.
    EXPECT_EQ(countEntries(home.root() / "tmpapp"), 1u) << "refused loads leave no folder behind";

    // Not protected but with a check value: asked, and whatever is entered opens it.
    std::string bytes = lmbtest::readFile(file);
    // find points at the tag's characters, so adding 17 lands on the type byte of the value that
    // follows, the protection flag.
    const size_t flag = bytes.find("LMBScriptExtended") + 17;
    ASSERT_EQ(bytes[flag], char(vcl::ValueTag::True));
    // With the flag false but the check value kept, the loader still prompts and accepts any
    // answer, storing it as the password.
    bytes[flag] = char(vcl::ValueTag::False);
    home.writeFile("work/Menu.lmb", bytes);
    prompter.passwords = {"whatever"};
    auto loaded = LoadProject(file, load, prompter, progress);
    ASSERT_TRUE(loaded) << messages();
    EXPECT_EQ(loaded->password, "whatever");
    EXPECT_EQ(prompter.passwordPrompts, 3);

    // Removing the password writes false and 0, and nothing is asked.
    loaded->password.clear();
    save(*loaded);
    const std::string plain = lmbtest::readFile(file);
    EXPECT_EQ(plain[flag], char(vcl::ValueTag::False));
    EXPECT_EQ(plain.substr(flag + 1, 2), std::string("\x02\x00", 2));
    EXPECT_TRUE(LoadProject(file, load, prompter, progress));
    // The count stays at 3: a false flag with check 0 opens without a prompt.
    EXPECT_EQ(prompter.passwordPrompts, 3);
}

TEST_F(ProjectFile, RefusedFilesShowTheirMessage)
{
    Project p = sampleProject(home);
    save(p);
    const std::string good = lmbtest::readFile(file);
    const std::string path = file.string();
    const std::string badFormat =
        "The file \"" + path + "\"\r\nis not an Lumeni Zarerud file or the file is corrupted.";
    // A load that gets past the format check but then fails reports this message.
    const std::string damaged = "An error occured while loading \"" + path + "\".";

    std::string newer = good;
    {
        // After the signature, seven values come first: the tag, the flag, two integers, a string,
        // an integer and a string. The eighth is the first of the two rows holding 20, and setting
        // it to 21 marks the file as newer.
        vcl::TypedValueReader r(newer);
        r.readSignature();
        for (int i = 0; i < 7; ++i)
            r.skipValue();
        ASSERT_EQ(newer[r.position()], char(vcl::ValueTag::Int8));
        newer[r.position() + 1] = 21;
    }
    std::string notForm = good;
    // Renaming the root class to TEdit keeps the byte layout but makes the root something other
    // than a form.
    notForm.replace(notForm.find("TForm"), 5, "TEdit");
    const std::string form = formStream();
    const size_t formAt = good.find(form);

    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> texts;
    };
    // Failures up to and including the tag give the format message. Later failures give the
    // damaged message, and a newer file gives a warning before it.
    const Case cases[] = {
        {"empty file", "", {badFormat}},
        {"no signature", "TPF1" + good.substr(4), {badFormat}},
        {"unknown tag", std::string("TPF0\x06\x03XYZ", 8), {badFormat}},
        {"tag cut short", std::string("TPF0\x06\x20LMB", 8), {badFormat}},
        {"newer version",
         newer,
         {"The file \"" + path +
              "\"\r\nis designed to be edited by a newer version of Lumeni Zarerud.\r\n\r\nVisit "
              "https://lumeni-zarerud.example/ and download the latest version of Lumeni Zarerud.",
          damaged}},
        {"root is not a form", notForm, {damaged}},
        {"cut inside the form", good.substr(0, formAt + form.size() / 2), {damaged}},
        {"cut inside the lines", good.substr(0, formAt + form.size() + 6), {damaged}},
    };
    for (const auto& c : cases) {
        home.writeFile("work/Menu.lmb", c.bytes);
        EXPECT_FALSE(LoadProject(file, load, prompter, progress)) << c.what;
        ASSERT_EQ(prompter.messages.size(), c.texts.size()) << c.what << "\n" << messages();
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(prompter.messages[i].text, c.texts[i]) << c.what;
        // Only the newer-version case has two messages, and its first is the warning.
        if (c.texts.size() == 2) {
            EXPECT_EQ(prompter.messages[0].caption, "Newer version detected !");
            EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Warning);
        }
        prompter.messages.clear();
    }
    // tmpapp holds only its one existing folder, so no failed load leaves an unpacked folder
    // behind.
    EXPECT_EQ(countEntries(home.root() / "tmpapp"), 1u) << "failed loads leave no folder behind";

    EXPECT_FALSE(LoadProject(home.root() / "missing.lmb", load, prompter, progress));
    expectOnlyMessage("Cannot open file \"" + (home.root() / "missing.lmb").string() +
                      "\" because it does not exists !");
}

TEST_F(ProjectFile, DamagedEmbeddedFilesAreReportedAndLoadingGoesOn)
{
    Project p = sampleProject(home);
    save(p);
    std::string bytes = lmbtest::readFile(file);
    // The last four bytes of block 1's first entry ("empty.txt") hold its check value 0.
    const size_t name = bytes.find("empty.txt");
    // 9 is the length of "empty.txt". The next 2, 4 and 4 bytes are passed over to reach the
    // 4-byte check value.
    const size_t check = name + 9 + 2 + 4 + 4 + 4;
    ASSERT_EQ(bytes.substr(check, 4), std::string(4, '\0'));
    // Setting the first byte to 5 makes the stored value 5, as the message shows, so the value is
    // stored low byte first.
    bytes[check] = 5;
    home.writeFile("work/Menu.lmb", bytes);
    auto loaded = LoadProject(file, load, prompter, progress);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(prompter.messages.size(), 1u) << messages();
    EXPECT_EQ(prompter.messages[0].text, "CRC Failed in file " +
                                             (loaded->embeddedDir / "empty.txt").string() +
                                             ".\r\nStored CRC32 : 5.\r\nCurrent CRC32 : 0.");
    // Loading reports the mismatch but goes on: both files are still unpacked.
    EXPECT_TRUE(fs::exists(loaded->embeddedDir / "empty.txt"));
    EXPECT_TRUE(fs::exists(loaded->embeddedDir / "logo.png"));
}

TEST_F(ProjectFile, FailedSavesLeaveTheOldFileAlone)
{
    Project p = sampleProject(home);
    save(p);
    const std::string before = lmbtest::readFile(file);

    // A failed compile writes nothing.
    Project edited = p;
    edited.lines.push_back("garbage");
    SaveOptions failing = options();
    // A compose that returns no text counts as a failed compile. Nothing is written, and the
    // project stays modified.
    failing.compose = [](const Project&) { return std::optional<std::string>(); };
    EXPECT_FALSE(SaveProject(edited, file, failing, prompter, progress));
    EXPECT_TRUE(edited.modified);
    expectOnlyMessage("Failed when compiling script.\r\nFile not saved.");

    // An embedded file that cannot be read aborts the save before the old file is replaced.
    fs::create_symlink("/proc/self/mem", p.embeddedDir / "unreadable.bin");
    EXPECT_FALSE(SaveProject(edited, file, options(), prompter, progress));
    EXPECT_TRUE(edited.modified);
    ASSERT_EQ(prompter.messages.size(), 2u) << messages();
    EXPECT_EQ(prompter.messages[0].text,
              "Cannot read file \"" + (p.embeddedDir / "unreadable.bin").string() + "\": Input/output error");
    EXPECT_EQ(prompter.messages[1].text, "Error saving file \"" + file.string() + "\".");
    prompter.messages.clear();
    EXPECT_EQ(lmbtest::readFile(file), before);
    EXPECT_EQ(countEntries(file.parent_path()), 1u) << "the temporary file is removed";

    // A listing of the embedded files that fails part-way never saves a project without them: the
    // save is refused, naming the folder, or it is complete.
    fs::remove(p.embeddedDir / "unreadable.bin");
    bool namedTheFolder = false;
    // Each pair injects one error code into one kind of file step, listing or opening. The nth
    // call of that step fails, for nth from 1 to 3.
    for (const auto& [step, code] :
         {std::pair{platform::FileStep::List, EIO}, std::pair{platform::FileStep::Open, EMFILE}}) {
        for (int nth = 1; nth <= 3; ++nth) {
            const std::string old = lmbtest::readFile(file);
            bool saved = false;
            {
                // The fault lives only inside this block, so the checks below run on normal file
                // access.
                lmbtest::FileFault fault(step, nth, code);
                saved = SaveProject(edited, file, options(), prompter, progress);
            }
            if (saved) {
                Capture block1;
                // A save that got through anyway must hold both embedded files of the sample
                // project.
                EXPECT_EQ(readProjectFile(file, &block1).block1.entries.size(), 2u) << nth;
                continue;
            }
            ASSERT_FALSE(prompter.messages.empty());
            EXPECT_EQ(prompter.messages.back().text, "Error saving file \"" + file.string() + "\".");
            // When there are two messages, the first is the specific error. At least one failing
            // run must name the embedded folder.
            if (prompter.messages.size() == 2)
                namedTheFolder |= prompter.messages[0].text.find(p.embeddedDir.string()) != std::string::npos;
            prompter.messages.clear();
            EXPECT_TRUE(lmbtest::readFile(file) == old) << "the old file is untouched";
            EXPECT_EQ(countEntries(file.parent_path()), 1u);
        }
    }
    EXPECT_TRUE(namedTheFolder);

    // A folder that does not exist.
    const fs::path nowhere = home.root() / "no" / "such.lmb";
    // The folder does not exist, so only the general save error is shown.
    EXPECT_FALSE(SaveProject(edited, nowhere, options(), prompter, progress));
    expectOnlyMessage("Error saving file \"" + nowhere.string() + "\".");
}

TEST_F(ProjectFile, AdoptingReplacesTheEmbeddedFolder)
{
    Project current = sampleProject(home);
    save(current);
    const fs::path oldDir = current.embeddedDir;
    auto loaded = LoadProject(file, load, prompter, progress);
    ASSERT_TRUE(loaded);
    const fs::path newDir = loaded->embeddedDir;
    // Adopting moves the loaded project into current and deletes current's old embedded folder.
    adoptProject(current, std::move(*loaded));
    EXPECT_FALSE(fs::exists(oldDir));
    EXPECT_EQ(current.embeddedDir, newDir);
    EXPECT_TRUE(fs::exists(newDir / "logo.png"));
    // Renewing deletes the adopted folder and makes a new empty one below tmpapp.
    renewEmbeddedDir(current, home.root() / "tmpapp");
    EXPECT_FALSE(fs::exists(newDir));
    EXPECT_TRUE(fs::is_directory(current.embeddedDir));
    EXPECT_EQ(countEntries(current.embeddedDir), 0u);
}

TEST(ScriptTxt, LinesEndWithCrLf)
{
    // LF, CRLF and a lone CR all become CRLF, and the last line gets one too. Empty text stays
    // empty, and "\n\n" gives exactly two CRLFs.
    EXPECT_EQ(scriptTxtBytes(""), "");
    EXPECT_EQ(scriptTxtBytes("a"), "a\r\n");
    EXPECT_EQ(scriptTxtBytes("a\nb\r\nc\r"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(scriptTxtBytes("\n\n"), "\r\n\r\n");
}

TEST_F(ProjectFile, LargeFormsAreReadPastTheFirstPrefix)
{
    // A picture in the form makes the value section longer than the loader's first read.
    Project p = sampleProject(home);
    // 3.5 million seeded random bytes, far beyond the loader's first read, so the loader must
    // fetch the rest of the file.
    std::string picture(3'500'000, '\0');
    std::mt19937 rng(9);
    for (auto& c : picture)
        c = static_cast<char>(rng());
    std::string form;
    vcl::TypedValueWriter w(form);
    // Built by hand as a form stream: the signature, class and name, one binary property, then two
    // list ends that close the properties and the children.
    w.writeSignature();
    w.writeShortString("TForm");
    w.writeShortString("Form1");
    w.writeShortString("Picture.Data");
    w.writeBinary(picture);
    w.writeListEnd();
    w.writeListEnd();
    p.formStream = form;
    save(p);
    auto loaded = LoadProject(file, load, prompter, progress);
    ASSERT_TRUE(loaded) << messages();
    EXPECT_EQ(loaded->formStream, form);
    EXPECT_EQ(loaded->lines, p.lines);
    EXPECT_TRUE(fs::exists(loaded->embeddedDir / "logo.png"));

    const std::string bytes = lmbtest::readFile(file);
    // Cutting at 2,000,000 bytes ends inside the picture, so the load fails as damaged.
    home.writeFile("work/Menu.lmb", bytes.substr(0, 2'000'000));
    EXPECT_FALSE(LoadProject(file, load, prompter, progress));
    expectOnlyMessage("An error occured while loading \"" + file.string() + "\".");
}

TEST_F(ProjectFile, SavingThroughALinkReplacesTheLinkedFile)
{
    Project p = sampleProject(home);
    save(p);
    const fs::path link = home.root() / "link.lmb";
    fs::create_symlink(file, link);
    p.lines = {"changed"};
    ASSERT_TRUE(SaveProject(p, link, options(), prompter, progress)) << messages();
    // The link stays a link and its target receives the new content. The work folder still holds
    // only the target, so no temporary file is left.
    EXPECT_TRUE(fs::is_symlink(link));
    auto loaded = LoadProject(file, load, prompter, progress);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lines, std::vector<std::string>{"changed"});
    EXPECT_EQ(countEntries(file.parent_path()), 1u);
}

TEST_F(ProjectFile, OnlyBytesThatRanOutAskForMoreOfTheFile)
{
    // A first part of a file that ends inside the form asks for more; a form that is damaged in its
    // first part is refused at once, so a damaged file is never read whole into memory.
    Project p = sampleProject(home);
    save(p);
    const std::string good = lmbtest::readFile(file);
    const size_t formAt = good.find(formStream());
    const std::string_view cut = std::string_view(good).substr(0, formAt + 20);
    // A prefix that ends 20 bytes into a valid form throws NeedMoreBytes so the caller reads more.
    EXPECT_THROW(readValueSection(cut, false), NeedMoreBytes);
    std::string notForm = good;
    notForm.replace(notForm.find("TForm"), 5, "TEdit");
    try {
        // A prefix of the same length whose root is not a form throws ProjectLoadError with
        // LoadFailure::Damaged instead.
        readValueSection(std::string_view(notForm).substr(0, formAt + 20), false);
        ADD_FAILURE() << "accepted";
    } catch (const ProjectLoadError& e) {
        EXPECT_EQ(e.failure(), LoadFailure::Damaged);
    }
}

// A project appended behind other bytes (a runtime executable) reads from where it starts.
TEST_F(ProjectFile, ReadsAProjectThatStartsInsideAFile)
{
    Project p = sampleProject(home);
    SaveOptions o = options(2);
    o.compose = [](const Project&) { return std::optional<std::string>("begin\nend."); };
    save(p, o);
    // 70001 filler bytes stand in front of the saved project, and the offset passed below is their
    // length.
    const std::string prefix(70001, '\x7f');
    const fs::path exe = home.writeFile("player.bin", prefix + lmbtest::readFile(file));
    Capture embedded, script;
    const auto contents = readProjectFile(exe, &embedded, &script, prefix.size());
    EXPECT_EQ(contents.values.lines, p.lines);
    EXPECT_EQ(contents.values.formStream, p.formStream);
    ASSERT_TRUE(contents.block2);
    ASSERT_EQ(script.files.size(), 1u);
    EXPECT_EQ(script.files[0].second, "begin\r\nend.\r\n");
    ASSERT_EQ(embedded.files.size(), 2u);
    EXPECT_EQ(embedded.files[1].second, std::string(5000, 'L'));
    // At offset 1 the reader finds filler instead of the signature, so it throws.
    EXPECT_THROW(readProjectFile(exe, nullptr, nullptr, 1), ProjectLoadError);
}
