// lmbtool check, compose and pack through the built program: the studio's compile of a project's lines
// against its form, of a script on its own, and the compile that comes before a pack.
#include "platform/text_encoding.h"
#include "project/project_file.h"
#include "script/project_compile.h"
#include "support/temp_home.h"
#include "vcl/component.h"
#include "vcl/form_stream.h"

#include "support/run_program.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using ToolRun = lmbtest::ProgramRun;

// Each call starts a separate lmbtool process with the throw-away home's root passed along. A test
// sees only the exit status and the captured output.
ToolRun runTool(const lmbtest::TempHome& home, const std::vector<std::string>& args)
{
    return lmbtest::runProgram(lmbtest::distDir() / "lmbtool", args, home.root());
}

// Form1 holding components of the given classes, named after their class (TButton -> Button1).
std::string formWith(const std::vector<std::string>& classes)
{
    auto form = vcl::Component::create("TForm");
    form->setName("Form1");
    // The counter runs across all classes, so names are numbered by position: {"TButton", "TEdit"}
    // gives Button1 and Edit2. The name drops the class's leading letter.
    int n = 0;
    for (const auto& cls : classes) {
        auto& c = form->adopt(vcl::Component::create(cls));
        c.setName(cls.substr(1) + std::to_string(++n));
        // Only controls get the form as parent. Other components are just owned through adopt.
        if (c.isControl())
            c.setParent(form.get());
    }
    // Returns the form as stream text, ready to store as a project's formStream or to write as a
    // .dfm file.
    return vcl::writeComponentStream(*form);
}

fs::path writeProject(const lmbtest::TempHome& home, const std::string& name, const std::string& form,
                      std::vector<std::string> lines)
{
    project::Project p;
    p.formStream = form;
    p.lines = std::move(lines);
    const fs::path file = home.root() / name;
    project::Progress progress;
    // The project is saved with an empty third argument and default options. The progress object
    // is not looked at afterwards.
    project::writeProjectFile(file, p, "", project::SaveOptions{}, progress);
    return file;
}

class LmbtoolScript : public ::testing::Test {
protected:
    // Each test gets its own TempHome, so files written by one test never reach another.
    lmbtest::TempHome home;
};

} // namespace

TEST_F(LmbtoolScript, CheckAndComposeAProject)
{
    const std::vector<std::string> lines = {"procedure Button1OnClick(Sender: TObject);", "begin",
                                            "  Button1.Caption := 'Done';", "end;"};
    const fs::path file = writeProject(home, "Menu.lmb", formWith({"TButton"}), lines);
    ToolRun r = runTool(home, {"check", file.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "Succesfully compiled\n");

    r = runTool(home, {"compose", file.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Compose joins the lines with CRLF. It then appends a main block that assigns the handler to
    // Button1.OnClick, shows Form1 modally and frees it.
    EXPECT_EQ(r.out,
              "procedure Button1OnClick(Sender: TObject);\r\nbegin\r\n  Button1.Caption := 'Done';\r\nend;"
              "\r\nbegin  Button1.OnClick:=@Button1OnClick;Form1.showmodal; Form1.Free; \r\nend.");
}

TEST_F(LmbtoolScript, CheckReportsTheRowsOfAFailedProject)
{
    fs::path file =
        writeProject(home, "Bad.lmb", formWith({"TButton"}), {"procedure P;", "begin", "  Foo;", "end;"});
    ToolRun r = runTool(home, {"check", file.string()});
    EXPECT_EQ(r.status, 1);
    // Row 3, column 3 is where Foo starts: the third line is "  Foo;", with two leading spaces.
    EXPECT_EQ(r.out, "Failed when compiling script.\n[Error] (3:3): Unknown identifier 'Foo'\n");

    // A component whose class scripts do not know fails the compile with its name.
    file = writeProject(home, "Rich.lmb", formWith({"TRichEdit"}), {});
    r = runTool(home, {"check", file.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Invalid type for variable RichEdit1"), std::string::npos) << r.out;

    // A file that is not a project exits with 1 but prints nothing on standard output. The message
    // goes to standard error instead, unlike a compile failure.
    r = runTool(home, {"check", home.writeFile("junk.lmb", "not a project").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
    // Leaving out the file gives status 2, which is kept apart from the 1 of a failed check.
    EXPECT_EQ(runTool(home, {"check"}).status, 2);
    EXPECT_EQ(runTool(home, {"compose"}).status, 2);
}

TEST_F(LmbtoolScript, CheckAScriptWithoutAForm)
{
    home.writeFile("scripts/util.inc",
                   "function Twice(A: Integer): Integer;\nbegin\n  Result := A * 2;\nend;\n");
    // The include file sits beside the script, in the same folder, and is found from there.
    const fs::path ok =
        home.writeFile("scripts/ok.pas", "{$I util.inc}\nbegin\n  ShowMessage(IntToStr(Twice(2)));\nend.\n");
    ToolRun r = runTool(home, {"check", ok.string()});
    EXPECT_EQ(r.status, 0) << r.out;
    // A script without a form that compiles prints nothing, unlike the one-line success message
    // for a project.
    EXPECT_EQ(r.out, "");

    const fs::path units = home.writeFile("scripts/units.pas", "uses Windows;\nbegin\nend.\n");
    r = runTool(home, {"check", units.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Unknown identifier 'Windows'"), std::string::npos) << r.out;
}

TEST_F(LmbtoolScript, PackCompilesFirst)
{
    home.writeFile("unpacked/form.dfm", formWith({"TButton"}));
    home.writeFile("unpacked/script.pas", "procedure Button1OnClick(Sender: TObject);\nbegin\nend;\n");
    const fs::path target = home.root() / "Packed.lmb";
    // Pack takes a folder holding form.dfm and script.pas, plus the target file.
    ToolRun r = runTool(home, {"pack", (home.root() / "unpacked").string(), target.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    r = runTool(home, {"dump", target.string()});
    // The dump shows the event wiring that composing adds, so pack stored the composed script.
    EXPECT_NE(r.out.find("Button1.OnClick:=@Button1OnClick;"), std::string::npos) << r.out;

    // A script that does not compile writes nothing.
    home.writeFile("unpacked/script.pas", "procedure P;\nbegin\n  Foo;\nend;\n");
    const fs::path failed = home.root() / "Failed.lmb";
    r = runTool(home, {"pack", (home.root() / "unpacked").string(), failed.string()});
    EXPECT_EQ(r.status, 1);
    // A failed compile leaves no target file and reports on standard error, whereas check reports
    // on standard output.
    EXPECT_FALSE(fs::exists(failed));
    EXPECT_NE(r.err.find("Unknown identifier 'Foo'"), std::string::npos) << r.err;
}

// A project made on a Russian or a Japanese Windows, read in its code page: the composed script and
// the compiled string literal carry the characters it was written with.
TEST_F(LmbtoolScript, ProjectInAnotherCodePageKeepsItsCharacters)
{
    struct Row {
        int codePage;
        std::string bytes, utf8;
    };
    // Each row pairs a code page with a literal in that page's bytes and the UTF-8 text it should
    // become.
    const Row rows[] = {{1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
                        {932, "\x93\xFA\x96\x7B\x8C\xEA", "日本語"}};
    for (const Row& row : rows) {
        // Every row reuses the same file name, so each pass overwrites the previous project.
        const fs::path file = writeProject(home, "Windows.lmb", formWith({"TButton"}),
                                           {"procedure Button1OnClick(Sender: TObject);", "begin",
                                            "  Button1.Caption := '" + row.bytes + "';", "end;"});
        // The code page is set in this process before loading, so the lines are read in it.
        ASSERT_TRUE(platform::setAnsiCodePage(row.codePage));
        const auto project = script::loadProjectScript(file);
        script::CompilerHost host;
        const script::CompileOutcome out = host.compile(project->request);
        // The page is reset before the assertions, so an early ASSERT return cannot leave it
        // changed for later tests.
        platform::setAnsiCodePage(1252);
        ASSERT_TRUE(out.success) << out.rows.back().text;
        EXPECT_NE(host.compiledOutput().find(row.utf8), std::string::npos) << row.codePage;

        const ToolRun r =
            runTool(home, {"--codepage=" + std::to_string(row.codePage), "compose", file.string()});
        EXPECT_NE(r.out.find("Button1.Caption := '" + row.utf8 + "';"), std::string::npos) << r.out;
    }
}
