// The export command with a stand-in runtime: the files it makes, the log and the report, the
// single executable, compression with stand-in packers, Autorun.inf and the backup .ini, linked
// files, the failures, and the questions before it starts.
#include "export/version_resource.h"
#include "export_fixture.h"
#include "platform/ini_file.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

using namespace exporting;
using namespace exporttest;

namespace {

// Reads the four bytes at offsets 46 to 49 as a little-endian number: bytes 10 27 00 00 (hex) give
// 0x2710 = 10000. The tests expect 0 for a folder export and the runtime's size for a single
// executable.
uint32_t offsetField(const std::string& exe)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(exe[46 + i]);
    return v;
}

// Looks only at the owner's execute bit.
bool executable(const fs::path& p)
{
    return (fs::status(p).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

} // namespace

// The folder three levels deep does not exist yet, and the export must create it together with its
// parents.
TEST(Export, FolderExportMakesEveryFileAndReportsThem)
{
    ExportFixture f;
    f.options.folder = (f.home.root() / "out" / "deep" / "er").string(); // made with its parents
    f.options.companyName = "Acme";
    f.options.fileVersion = "3.1.0.0";
    f.options.appendFlashCommandLine = true;
    const ExportResult r = f.run();
    ASSERT_TRUE(r.succeeded) << f.log.summary;

    EXPECT_TRUE(executable(f.out("Demo.exe")));
    EXPECT_EQ(lmbtest::readFile(f.out("Demo.lmb")), f.projectBytes);
    const auto info = readVersionInfo(f.out("Demo.exe"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->text("CompanyName")->value, "Acme");
    EXPECT_EQ(info->text("FileDescription")->value, "Lumeni Player"); // empty field: the default
    EXPECT_EQ(info->text("FileVersion")->value, "3.1.0.0");
    // In a folder export the project ships as Demo.lmb beside the executable, so the field stays
    // 0.
    EXPECT_EQ(offsetField(lmbtest::readFile(f.out("Demo.exe"))), 0u);

    // Lines end in CRLF and the executable name is quoted; the FlashInstaller line appears because
    // appendFlashCommandLine is set.
    EXPECT_EQ(lmbtest::readFile(f.out("Autorun.inf")),
              "[Autorun]\r\n"
              "OPEN=\"Demo.exe\"\r\n"
              "ICON=\"Demo.exe,0\"\r\n"
              "shell\\AboutThisCd=&About This CD ...\r\n"
              "shell\\AboutThisCd\\command=\"Demo.exe\" \"/ABOUT\"\r\n"
              "FlashInstaller=CAB:%PLDIR%\\bin\\swflash.cab\r\n");
    EXPECT_EQ(lmbtest::readFile(f.out("Demo.ini")),
              "[Autorun]\r\n"
              "Description=This file is used as backup. DON'T DELETE !!!\r\n"
              "FlashInstaller=CAB:%PLDIR%\\bin\\swflash.cab\r\n");
    // autorun.sh must be executable, yet it is missing from the summary and from r.count below,
    // while the log announced 5 files.
    EXPECT_TRUE(executable(f.out("autorun.sh")));
    EXPECT_EQ(lmbtest::readFile(f.out("autorun.sh")),
              "#!/bin/sh\ncd \"$(dirname \"$0\")\" && exec ./'Demo.exe' \"$@\"\n");

    // KB is whole-number division: a 1,050,000-byte executable is logged as 1025 KB.
    const std::string size = std::to_string(fs::file_size(f.out("Demo.exe")));
    const std::vector<std::string> expectedLog = {
        "Building process started...",
        "The export will hold 5 files, 1 MB.",
        "Updating version info...",
        "Copying project to destination...",
        "Final EXE size: " + size + " bytes (" + std::to_string(std::stoul(size) / 1024) + " KB)",
        "Creating \"autorun.inf\"...",
    };
    EXPECT_EQ(f.log.texts(), expectedLog);
    EXPECT_EQ(f.log.caption, "Status");
    const std::string F = f.out().string() + "/";
    // Entries are separated by CRLF and written as the folder path plus "/" and the name.
    EXPECT_EQ(f.log.summary, "Successfully exported 4 files :\r\n" + F + "Demo.exe\r\n" + F + "Demo.lmb\r\n" +
                                 F + "Autorun.inf\r\n" + F + "Demo.ini");
    EXPECT_EQ(r.count, 4);
}

// The second round exports over the Demo.exe left by the first; the field must still equal the
// runtime's size and the tail the project alone, so the payload is never appended twice.
TEST(Export, SingleExecutableCarriesThePayloadOnce)
{
    ExportFixture f;
    f.options.singleExe = true;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(f.run().succeeded) << f.log.summary;
        const std::string exe = lmbtest::readFile(f.out("Demo.exe"));
        const uint32_t n = offsetField(exe);
        EXPECT_EQ(n, fs::file_size(f.runtime));
        // The four bytes right after the offset field must read "Kwel".
        EXPECT_EQ(exe.substr(50, 4), "Kwel");
        EXPECT_EQ(exe.substr(n), f.projectBytes) << "round " << round;
        EXPECT_FALSE(fs::exists(f.out("Demo.lmb")));
        // The version was written before the append, and still reads.
        EXPECT_EQ(readVersionInfo(f.out("Demo.exe"))->text("FileVersion")->value, "1.0.0.0");
    }
    EXPECT_TRUE(f.log.has("Appending project to exe file..."));
}

// When the export folder is the project's own folder, the project file must keep its bytes, and it
// is neither reported nor counted.
TEST(Export, ProjectThatIsItsOwnTargetIsNeitherDeletedNorCopied)
{
    ExportFixture f;
    f.options.folder = f.projectDir.string();
    ASSERT_TRUE(f.run().succeeded) << f.log.summary;
    EXPECT_EQ(lmbtest::readFile(f.projectFile), f.projectBytes);
    EXPECT_EQ(f.log.summary.find("Demo.lmb"), std::string::npos);
    EXPECT_EQ(f.log.summary.rfind("Successfully exported 2 files", 0), 0u);
}

// createAutorunInf=false outweighs every flash option: no Autorun.inf, no backup .ini, no
// autorun.sh and no copied cabinet.
TEST(Export, WithoutAutorunInfNoAutorunFilesWhateverTheFlashOptions)
{
    ExportFixture f;
    f.home.writeFile("install/bin/swflash.cab", "cab");
    f.options.createAutorunInf = false;
    f.options.includeFlash = true;
    f.options.appendFlashCommandLine = true;
    f.project.usesFlash = true;
    ASSERT_TRUE(f.run().succeeded);
    for (const char* name : {"Autorun.inf", "Demo.ini", "autorun.sh", "bin/swflash.cab"})
        EXPECT_FALSE(fs::exists(f.out(name))) << name;
}

// An existing Autorun.inf is merged: OPEN is overwritten, FlashInstaller and label, which this run
// does not write, keep their values, and the comment line stays first.
TEST(Export, AutorunInfKeepsEntriesThisExportDoesNotWrite)
{
    ExportFixture f;
    f.home.writeFile("out/Autorun.inf", "; made by hand\r\n[Autorun]\r\nOPEN=old.exe\r\n"
                                        "FlashInstaller=CAB:old.cab\r\nlabel=My CD\r\n");
    ASSERT_TRUE(f.run().succeeded);
    platform::IniFile ini;
    ASSERT_TRUE(ini.load(f.out("Autorun.inf")));
    EXPECT_EQ(ini.readString("Autorun", "OPEN", ""), "Demo.exe");
    EXPECT_EQ(ini.readString("Autorun", "FlashInstaller", ""), "CAB:old.cab");
    EXPECT_EQ(ini.readString("Autorun", "label", ""), "My CD");
    EXPECT_EQ(lmbtest::readFile(f.out("Autorun.inf")).rfind("; made by hand\r\n", 0), 0u);
}

// A warning is logged exactly when usesFlash and includeFlash disagree; the cabinet is copied and
// listed in the summary only when it is included.
TEST(Export, FlashCabinetAndWarnings)
{
    struct Row {
        bool usesFlash, include;
        const char* warning; // nullptr: none
    };
    const Row rows[] = {
        {true, false,
         "You are using one or more Flash Objects but you didn't included the macromedia flash player."},
        {false, true,
         "You are NOT using any Flash Objects but you have included the macromedia flash player."},
        {true, true, nullptr},
        {false, false, nullptr},
    };
    for (const Row& row : rows) {
        ExportFixture f;
        f.home.writeFile("install/bin/swflash.cab", "cab bytes");
        f.project.usesFlash = row.usesFlash;
        f.options.includeFlash = row.include;
        ASSERT_TRUE(f.run().succeeded);
        EXPECT_EQ(f.log.count(LogKind::Warning), row.warning ? 1 : 0);
        if (row.warning) {
            EXPECT_TRUE(f.log.has(row.warning));
        }
        EXPECT_EQ(fs::exists(f.out("bin/swflash.cab")), row.include);
        EXPECT_EQ(f.log.summary.find("bin/swflash.cab") != std::string::npos, row.include);
    }
}

// The directive is matched whatever its case and surrounding blanks, and backslashes act as
// separators. *.wav also matches B.WAV, and files land under the directive's "sounds", not the
// disk's "Sounds". The export folder is out/a/b, so ..\..\escape.txt would land in out/ and is
// refused. A line starting with // holds no directive.
TEST(Export, LinkedFilesAndWildcards)
{
    ExportFixture f;
    f.options.folder = (f.home.root() / "out" / "a" / "b").string();
    f.home.writeFile("proj/media/intro.avi", "avi");
    f.home.writeFile("proj/Sounds/a.wav", "a");
    f.home.writeFile("proj/Sounds/B.WAV", "b");
    f.home.writeFile("proj/Sounds/c.mp3", "c");
    f.project.scriptLines = {
        "program Demo;",
        "  {.$COPYTODEST media\\intro.avi}  ",
        "{.$copytodest sounds\\*.wav}",
        "{.$COPYTODEST missing.avi}",
        "{.$COPYTODEST ..\\..\\escape.txt}",
        "// {.$COPYTODEST is no directive inside a comment line}",
    };
    const ExportResult r = f.run();
    ASSERT_TRUE(r.succeeded);
    EXPECT_EQ(lmbtest::readFile(f.out("media/intro.avi")), "avi");
    EXPECT_EQ(lmbtest::readFile(f.out("sounds/a.wav")), "a");
    EXPECT_EQ(lmbtest::readFile(f.out("sounds/B.WAV")), "b");
    EXPECT_FALSE(fs::exists(f.out("sounds/c.mp3")));
    EXPECT_FALSE(fs::exists(f.home.root() / "out" / "escape.txt"));
    EXPECT_TRUE(f.log.has("Copying linked files (\"media\\intro.avi\")..."));
    EXPECT_TRUE(f.log.has("Copying linked files (\"sounds\\*.wav\")..."));
    EXPECT_TRUE(f.log.has("The linked file \"missing.avi\" does not exist."));
    EXPECT_TRUE(f.log.has("The linked file \"..\\..\\escape.txt\" would be copied outside the export folder: "
                          "not copied."));
    // The expected count is 3 + 2, and the summary ends with a "..." line rather than the full
    // list.
    EXPECT_EQ(r.count, 3 + 2);
    EXPECT_EQ(f.log.summary.substr(f.log.summary.size() - 5), "\r\n...");
}

// A plain file at out/media blocks the media folder; the failed copy is only a warning, the run
// succeeds, and the linked file is not counted.
TEST(Export, LinkedFileThatCannotBeCopiedIsAWarning)
{
    ExportFixture f;
    f.home.writeFile("proj/media/intro.avi", "avi");
    f.home.writeFile("out/media", "a file where the folder should be");
    f.project.scriptLines = {"{.$COPYTODEST media/intro.avi}"};
    const ExportResult r = f.run();
    ASSERT_TRUE(r.succeeded);
    EXPECT_EQ(r.count, 3);
    EXPECT_TRUE(f.log.has("Failed to copy file " + (f.projectDir / "media/intro.avi").string() + " to " +
                          f.out("media/intro.avi").string() + " !"));
}

// With the runtime missing, the version update failure is logged before the copy failure, and the
// summary lists both files to copy by hand, each path quoted.
TEST(Export, FailedRuntimeCopyLogsTheVersionFailureFirst)
{
    ExportFixture f;
    f.options.runtimePath = (f.home.root() / "no-such-runtime").string();
    const ExportResult r = f.run();
    EXPECT_FALSE(r.succeeded);
    const std::vector<std::string> texts = f.log.texts();
    const std::vector<std::string> tail(texts.end() - 4, texts.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Updating version info...", "Failed to update version info!",
                                              "Unable to copy \"player.exe\" to destination.",
                                              "Unable to export."}));
    // Three errors: the version update, the runtime copy and the final "Unable to export.";
    // Autorun.inf is never written.
    EXPECT_EQ(f.log.count(LogKind::Error), 3);
    const std::string exe = f.out("Demo.exe").string();
    EXPECT_EQ(f.log.summary,
              "Unable to export current project.\r\n\r\nTry to manually copy the following files :\r\n\"" +
                  f.options.runtimePath + "\" to \"" + exe + "\"\r\n\"" + f.projectFile.string() +
                  "\" to \"" + f.out("Demo.lmb").string() + "\"");
    EXPECT_FALSE(fs::exists(f.out("Autorun.inf")));
}

// A project file that does not exist makes both the single-executable append and the folder copy
// fail, each with its own message, and either way the export ends.
TEST(Export, FailedAppendAndProjectCopyEndTheExport)
{
    // A project file that cannot be read fails both ways.
    for (const bool single : {true, false}) {
        ExportFixture f;
        f.options.singleExe = single;
        f.project.file = f.projectDir / "gone.lmb";
        EXPECT_FALSE(f.run().succeeded);
        EXPECT_TRUE(f.log.has(single ? "Unable to append project to Lumeni Player."
                                     : "Unable to copy project to destination."));
        EXPECT_TRUE(f.log.has("Unable to export."));
    }
}

TEST(Export, CompressionWithStandInPackers)
{
    struct Row {
        const char* what;
        const char* script;
        long long reduction;
    };
    const Row rows[] = {
        {"shrinks", "truncate -s -3000 \"$1\"", 3000},
        {"grows", "head -c 2500 /dev/zero >> \"$1\"", -2500},
        {"fails", "exit 1", 0},
    };
    for (const Row& row : rows) {
        ExportFixture f;
        f.options.compress = true;
        f.options.singleExe = true;
        f.packerScript(row.script);
        const auto before = fs::file_size(f.runtime);
        ASSERT_TRUE(f.run().succeeded) << row.what;
        // The packer runs exactly once, with Demo.exe as its last argument.
        ASSERT_EQ(f.packer.runs.size(), 1u);
        EXPECT_EQ(f.packer.runs[0].back(), f.out("Demo.exe").string());
        EXPECT_TRUE(f.log.has("Compressing with UPX..."));
        EXPECT_TRUE(f.log.has("Size reduced by " + std::to_string(row.reduction) + " bytes (" +
                              std::to_string(row.reduction / 1024) + " KB)"))
            << row.what;
        // The project is appended behind the packed runtime.
        EXPECT_EQ(offsetField(lmbtest::readFile(f.out("Demo.exe"))), before - row.reduction) << row.what;
    }
}

// With no packer found, none runs, the reduction is logged as 0 and the export still succeeds; the
// search path is restored after the run.
TEST(Export, MissingPackerReducesNothing)
{
    ExportFixture f;
    f.options.compress = true;
    f.hidePacker();
    ASSERT_TRUE(f.run().succeeded);
    f.restorePath();
    EXPECT_TRUE(f.packer.runs.empty());
    EXPECT_TRUE(f.log.has("Size reduced by 0 bytes (0 KB)"));
}

TEST(ExportOptionsCheck, RefusalsAndCompletion)
{
    ExportFixture f;
    f.options.fileVersion = "2.1.";
    EXPECT_FALSE(checkExportOptions(f.options));
    EXPECT_EQ(f.options.fileVersion, "2.1.0.0");

    f.options.fileVersion = "1.2.3.4.5";
    auto problem = checkExportOptions(f.options);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->text, "File version is in incorrect format.");
    EXPECT_FALSE(problem->isError);

    f.options.fileVersion = "1";
    f.options.runtimePath = runtimePathFor(RuntimeChoice::NoBass); // not built beside this studio
    problem = checkExportOptions(f.options);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->text, "The specified player file does not exists!");
    EXPECT_TRUE(problem->isError);

    f.options.runtimePath = runtimePathFor(RuntimeChoice::Full);
    // The prefix check here accepts an empty prefix, "../up", "a/b" and "..".
    for (const char* prefix : {"", "../up", "a/b", ".."}) {
        f.options.prefix = prefix;
        EXPECT_TRUE(checkExportOptions(f.options)) << prefix;
    }
}

// A stored export folder that does not exist falls back to the install's Export folder; once it
// exists, the stored path is used. The prefix comes from the project's file name, and runtimePath
// keeps the %SRCDIR% placeholder unresolved.
TEST(ExportOptionsDefaults, StoredValuesAndTheFolderFallback)
{
    ExportFixture f;
    namespace general = platform::settings::general;
    general::ExportPath.write((f.home.root() / "exports").string());
    general::SingleExe.write(false);
    general::UpxIt.write(false);
    // The stored folder does not exist (any more): the studio's own Export folder.
    ExportOptions o = defaultExportOptions(f.projectFile, false);
    EXPECT_EQ(o.folder, (f.install / "Export").string());
    EXPECT_EQ(o.prefix, "Demo");
    EXPECT_FALSE(o.singleExe);
    EXPECT_TRUE(o.bundleLibraries);
    EXPECT_FALSE(o.compress);
    EXPECT_TRUE(o.createAutorunInf);
    EXPECT_EQ(o.runtimePath, "%SRCDIR%/player");
    EXPECT_EQ(o.fileVersion, "1.0.0.0");

    fs::create_directories(f.home.root() / "exports");
    EXPECT_EQ(defaultExportOptions(f.projectFile, false).folder, (f.home.root() / "exports").string());

    // A Flash project: included when the cabinet ships, which also asks for Autorun.inf.
    general::GenerateAutorunInf.write(false);
    // For a project that uses flash, includeFlash follows whether the cabinet exists; once
    // included, createAutorunInf is on even though GenerateAutorunInf was stored as false.
    o = defaultExportOptions(f.projectFile, true);
    EXPECT_FALSE(o.includeFlash);
    EXPECT_TRUE(o.appendFlashCommandLine);
    f.home.writeFile("install/bin/swflash.cab", "cab");
    o = defaultExportOptions(f.projectFile, true);
    EXPECT_TRUE(o.includeFlash);
    EXPECT_TRUE(o.createAutorunInf);

    // The run keeps the choices.
    f.options.folder = (f.home.root() / "elsewhere").string();
    f.options.singleExe = true;
    // With storeSettings set, a successful run writes the folder and the single-executable choice
    // back to the settings.
    f.options.storeSettings = true;
    ASSERT_TRUE(f.run().succeeded);
    EXPECT_EQ(general::ExportPath.read(""), f.options.folder);
    EXPECT_TRUE(general::SingleExe.read());
}

namespace {

// Answers the export command from fields, and records each question and warning as "caption:
// text". save() clears modified only when saveWorks is set, and chooseOptions counts the dialogs,
// points the folder at an out/ beside the project and returns acceptDialog. An empty file stands
// for an untitled project.
class ScriptedPrompter : public ExportPrompter {
public:
    fs::path file;
    bool modified = false;
    bool answerYes = false;
    bool saveWorks = true;
    bool acceptDialog = true;
    std::vector<std::string> asked, warnings;
    int dialogs = 0;

    fs::path projectFile() override { return file; }
    bool projectModified() override { return modified; }
    bool askSave(const std::string& text, const std::string& caption) override
    {
        asked.push_back(caption + ": " + text);
        return answerYes;
    }
    void save() override
    {
        if (saveWorks)
            modified = false;
    }
    void warning(const std::string& text, const std::string& caption) override
    {
        warnings.push_back(caption + ": " + text);
    }
    bool chooseOptions(ExportOptions& options) override
    {
        ++dialogs;
        options.folder = (file.parent_path() / "out").string();
        options.bundleLibraries = false;
        return acceptDialog;
    }
    ExportProject project() override { return {file, {}, false}; }
};

} // namespace

// A modified project prompts a save, and it is exported only when the save leaves it unmodified. A
// declined or failed save, or an untitled project, ends in the warning; a cancelled dialog ends
// quietly. The out/ folder exists only after an export.
TEST(ExportCommand, AnUnsavedProjectIsNeverExported)
{
    struct Row {
        const char* what;
        bool modified, untitled, answerYes, saveWorks, acceptDialog;
        bool asked, warned, exported;
    };
    const Row rows[] = {
        {"saved", false, false, false, true, true, false, false, true},
        {"save declined", true, false, false, true, true, true, true, false},
        {"saved on request", true, false, true, true, true, true, false, true},
        {"save failed", true, false, true, false, true, true, true, false},
        {"never saved", false, true, false, true, true, false, true, false},
        {"dialog cancelled", false, false, false, true, false, false, false, false},
    };
    for (const Row& row : rows) {
        ExportFixture f;
        ScriptedPrompter p;
        p.file = row.untitled ? fs::path() : f.projectFile;
        p.modified = row.modified;
        p.answerYes = row.answerYes;
        p.saveWorks = row.saveWorks;
        p.acceptDialog = row.acceptDialog;
        const auto result = runExportCommand(p, f.log, f.packer);
        EXPECT_EQ(!p.asked.empty(), row.asked) << row.what;
        if (row.asked) {
            EXPECT_EQ(p.asked[0], "File not saved: File is not saved.\r\nSave now?");
        }
        EXPECT_EQ(!p.warnings.empty(), row.warned) << row.what;
        if (row.warned) {
            EXPECT_EQ(p.warnings[0], "Warning: The current project mast be saved before exporting.");
        }
        EXPECT_EQ(result.has_value(), row.exported) << row.what;
        EXPECT_EQ(fs::exists(f.projectDir / "out"), row.exported) << row.what;
        // The options dialog comes after the save check: it is never shown when a warning ended
        // the command, and it is shown once otherwise, even when it is cancelled.
        EXPECT_EQ(p.dialogs, row.warned ? 0 : 1) << row.what;
    }
}
