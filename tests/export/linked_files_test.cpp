// The linked-file rule: which script lines are directives, and what one copies where.
#include "export/linked_files.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

using namespace exporting;
namespace fs = std::filesystem;

// Leading spaces and tabs and a trailing carriage return or spaces are trimmed, the marker matches
// in any case, and the name inside the braces is trimmed too.
TEST(LinkedFiles, ADirectiveIsTheTrimmedLineStartingWithTheMarker)
{
    struct Row {
        const char* line;
        std::optional<std::string> name;
    };
    // A comment in front, a marker without its dot, or no space after the marker means no
    // directive; a marker with nothing after it gives an empty name, not nullopt.
    const Row rows[] = {
        {"{.$COPYTODEST readme.txt}", "readme.txt"},
        {"  \t{.$copytodest  docs\\manual.pdf }\r", "docs\\manual.pdf"},
        {"{.$COPYTODEST my file.txt}  ", "my file.txt"},
        {"// {.$COPYTODEST readme.txt}", std::nullopt},
        {"{$COPYTODEST readme.txt}", std::nullopt},
        {"{.$COPYTODESTreadme.txt}", std::nullopt},
        {"{.$COPYTODEST }", ""},
        {"", std::nullopt},
    };
    // The line goes into the failure message, so a failing row names itself.
    for (const Row& row : rows)
        EXPECT_EQ(linkedFileName(row.line), row.name) << row.line;
}

// Each row copies from a template folder into a project folder that does not exist yet, then
// checks the outcome and exactly which regular files appeared there.
TEST(LinkedFiles, WhatALineCopies)
{
    struct Row {
        const char* what;
        const char* line;
        LinkedFileOutcome outcome;
        // In generic '/' form, so a directive written with backslashes is expected with '/'.
        std::vector<std::string> copied; // relative to the destination folder
    };
    // The wildcard row shows that matching ignores case (*.JPG finds a.jpg and b.jpg but not
    // c.png) and that matches keep their folder; the refused rows must never reach secret.txt,
    // which lies beside the template.
    const Row rows[] = {
        {"a file beside the project", "{.$COPYTODEST readme.txt}", LinkedFileOutcome::Copied, {"readme.txt"}},
        {"a file in a folder, either separator",
         "{.$COPYTODEST docs\\manual.pdf}",
         LinkedFileOutcome::Copied,
         {"docs/manual.pdf"}},
        {"a wildcard copies every match into the folder",
         "{.$COPYTODEST pics/*.JPG}",
         LinkedFileOutcome::Copied,
         {"pics/a.jpg", "pics/b.jpg"}},
        {"nothing matches", "{.$COPYTODEST missing.txt}", LinkedFileOutcome::Skipped, {}},
        {"no match for a wildcard", "{.$COPYTODEST pics/*.gif}", LinkedFileOutcome::Skipped, {}},
        {"a folder is no file", "{.$COPYTODEST docs}", LinkedFileOutcome::Skipped, {}},
        {"a step up is refused", "{.$COPYTODEST ../secret.txt}", LinkedFileOutcome::Refused, {}},
        {"a step up inside is refused",
         "{.$COPYTODEST docs\\..\\..\\secret.txt}",
         LinkedFileOutcome::Refused,
         {}},
        {"an absolute path is refused", "{.$COPYTODEST /etc/passwd}", LinkedFileOutcome::Refused, {}},
        {"a drive is refused", "{.$COPYTODEST c:\\autoexec.bat}", LinkedFileOutcome::Refused, {}},
        {"no directive", "ShowMessage('x');", LinkedFileOutcome::NotADirective, {}},
    };
    for (const Row& row : rows) {
        // A new folder for each row, so files copied for one row cannot show up in the next.
        lmbtest::TempHome home;
        home.writeFile("template/readme.txt", "readme");
        home.writeFile("template/docs/manual.pdf", "manual");
        home.writeFile("template/pics/a.jpg", "a");
        home.writeFile("template/pics/b.jpg", "b");
        home.writeFile("template/pics/c.png", "c");
        home.writeFile("secret.txt", "secret");
        const fs::path to = home.root() / "project";
        const LinkedFileResult r = copyLinkedFile(row.line, home.root() / "template", to);
        EXPECT_EQ(r.outcome, row.outcome) << row.what;
        std::vector<std::string> found;
        // Nothing may have created the destination, so it is walked only if it exists.
        if (fs::exists(to)) {
            for (const auto& e : fs::recursive_directory_iterator(to)) {
                if (e.is_regular_file())
                    found.push_back(e.path().lexically_relative(to).generic_string());
            }
        }
        // Sorting makes the comparison independent of the directory's iteration order.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, row.copied) << row.what;
        // The result's own list of copies must agree with the count on disk.
        EXPECT_EQ(r.copied.size(), row.copied.size()) << row.what;
    }
}

TEST(LinkedFiles, TheSamePlaceIsSkippedAndAFailedCopyIsReported)
{
    lmbtest::TempHome home;
    home.writeFile("project/readme.txt", "readme");
    const fs::path project = home.root() / "project";
    // Source and destination are the same folder: the result is Skipped and the file keeps its
    // contents.
    EXPECT_EQ(copyLinkedFile("{.$COPYTODEST readme.txt}", project, project).outcome,
              LinkedFileOutcome::Skipped);
    EXPECT_EQ(lmbtest::readFile(project / "readme.txt"), "readme");

    // The destination's folder cannot be made: a file stands where it would go.
    home.writeFile("blocked/docs", "a file");
    home.writeFile("template/docs/manual.pdf", "manual");
    const LinkedFileResult r =
        copyLinkedFile("{.$COPYTODEST docs/manual.pdf}", home.root() / "template", home.root() / "blocked");
    // A failed copy carries an error text and does not touch the file that blocks the folder.
    EXPECT_EQ(r.outcome, LinkedFileOutcome::Failed);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(lmbtest::readFile(home.root() / "blocked/docs"), "a file");
}
