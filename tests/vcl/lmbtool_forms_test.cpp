// lmbtool form2text and text2form, run as the program.
#include "support/run_program.h"
#include "support/temp_home.h"
#include "vcl/form_file.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Runs the built lmbtool from the dist directory, passing the temporary home's root.
lmbtest::ProgramRun run(const lmbtest::TempHome& home, const std::vector<std::string>& args)
{
    return lmbtest::runProgram(lmbtest::distDir() / "lmbtool", args, home.root());
}

// Only the exit status, for cases where the output is not checked.
int lmbtool(const lmbtest::TempHome& home, const std::vector<std::string>& args)
{
    return run(home, args).status;
}

} // namespace

TEST(LmbtoolForms, TextToResourceAndBack)
{
    lmbtest::TempHome home;
    // CRLF line ends and a #13#10 string piece test that both survive the round trip.
    const std::string text = "object Form1: TForm\r\n  Caption = 'Hi'\r\n  object Label1: TLabel\r\n"
                             "    Caption = 'x'#13#10'y'\r\n  end\r\nend\r\n";
    const auto src = home.writeFile("form.txt", text);
    const auto dfm = home.root() / "form.dfm";
    const auto raw = home.root() / "form.bin";
    const auto back = home.root() / "back.txt";
    ASSERT_EQ(lmbtool(home, {"text2form", src.string(), dfm.string()}), 0);
    // Without --raw, text2form writes the resource form of the file.
    EXPECT_EQ(vcl::detectFormFileFormat(lmbtest::readFile(dfm)), vcl::FormFileFormat::Resource);
    // With --raw, the output is the bare stream, which starts with TPF0.
    ASSERT_EQ(lmbtool(home, {"text2form", src.string(), raw.string(), "--raw"}), 0);
    EXPECT_EQ(lmbtest::readFile(raw).substr(0, 4), "TPF0");
    // Both binary forms must give back the exact original text, CRLF included.
    for (const auto& in : {dfm, raw}) {
        ASSERT_EQ(lmbtool(home, {"form2text", in.string(), back.string()}), 0);
        EXPECT_EQ(lmbtest::readFile(back), text);
    }
    // Text in: read and written again, to standard output with its own line ends.
    const lmbtest::ProgramRun again = run(home, {"form2text", src.string()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "object Form1: TForm\n  Caption = 'Hi'\n  object Label1: TLabel\n"
                         "    Caption = 'x'#13#10'y'\n  end\nend\n");

    // Output that cannot be written is a failure, not a success.
    const lmbtest::ProgramRun full = lmbtest::runProgram(
        lmbtest::distDir() / "lmbtool", {"form2text", src.string()}, home.root(), {{}, {}, "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("cannot write the output"), std::string::npos) << full.err;

    // A property with no value must fail with status 1 and leave no output file behind.
    const auto bad = home.writeFile("bad.txt", "object Form1: TForm\r\n  Caption = \r\n");
    EXPECT_EQ(lmbtool(home, {"text2form", bad.string(), (home.root() / "x.dfm").string()}), 1);
    EXPECT_FALSE(std::filesystem::exists(home.root() / "x.dfm"));
    const auto junk = home.writeFile("junk.dfm", "PK\x03\x04 not a form");
    EXPECT_EQ(lmbtool(home, {"form2text", junk.string()}), 1);
    // Missing arguments give status 2, separate from status 1 for a conversion failure.
    EXPECT_EQ(lmbtool(home, {"form2text"}), 2);
    EXPECT_EQ(lmbtool(home, {"text2form", src.string()}), 2);
}
