/*
 * Runs the lmbtool program as a child process against projects saved through SaveProject, and
 * checks its dump, unpack and pack commands, its JSON writer and reader, and its code page option.
 * The fixture saves a project to Menu.lmb in a fresh temp home, and dump runs the tool and parses
 * what it prints as JSON, so most checks read members of that JSON. Damaged, oversized and linked
 * inputs are made by editing saved bytes or the target folder before the tool runs. Each outcome
 * is checked through the exit status, which these tests expect as 0 on success, 1 for a refused or
 * unreadable file and 2 for a bad command line.
 */
#include "lmbtool/project_json.h"
#include "project/password.h"
#include "project_fixture.h"
#include "support/run_program.h"
#include "vcl/form_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace project;
using namespace projecttest;
namespace fs = std::filesystem;

namespace {

using ToolRun = lmbtest::ProgramRun;

// The tool is taken from the dist folder, and home.root() is passed along with the arguments.
ToolRun runTool(const lmbtest::TempHome& home, const std::vector<std::string>& args)
{
    return lmbtest::runProgram(lmbtest::distDir() / "lmbtool", args, home.root());
}

// Collects member names in the order the JSON text had them, so the key lists below check order as
// well as presence.
std::vector<std::string> keys(const lmbtool::Json& j)
{
    std::vector<std::string> k;
    for (const auto& [name, v] : j.members)
        k.push_back(name);
    return k;
}

// file is initialised from home, so home must stay declared above it; each test gets its own temp
// home.
class LmbtoolProject : public ::testing::Test {
protected:
    lmbtest::TempHome home;
    ScriptedPrompter prompter;
    Progress progress;
    fs::path file = home.root() / "Menu.lmb";

    // The program version is forced to 2.0, which the creator line in the dump repeats. A failing
    // ASSERT here only returns from this helper, not from the calling test.
    void save(Project p, SaveOptions o = {})
    {
        o.programVersion = "2.0";
        ASSERT_TRUE(SaveProject(p, file, o, prompter, progress));
    }
    // A non-zero status is reported, but the output is still parsed.
    lmbtool::Json dump(const fs::path& f)
    {
        const ToolRun r = runTool(home, {"dump", f.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        return lmbtool::parseJson(r.out);
    }
};

} // namespace

TEST_F(LmbtoolProject, DumpShowsEveryPart)
{
    Project p = sampleProject(home);
    p.password = "abc";
    SaveOptions o;
    // compose supplies the script text, and the dump shows it with CRLF line ends and a final
    // CRLF.
    o.compose = [](const Project&) { return std::optional<std::string>("begin\nend."); };
    save(p, o);
    const lmbtool::Json j = dump(file);
    EXPECT_EQ(keys(j), (std::vector<std::string>{"tag", "protected", "check", "version", "version2", "banner",
                                                 "creator", "saved", "saved_date", "form", "lines",
                                                 "bookmarks", "archives", "embedded", "script_txt"}));
    EXPECT_EQ(j.find("tag")->text, "LMBScriptExtended");
    EXPECT_TRUE(j.find("protected")->flag);
    EXPECT_EQ(j.find("check")->integer, 1274);
    EXPECT_EQ(j.find("version")->integer, 20);
    EXPECT_EQ(j.find("creator")->text, "Created with Lumeni Zarerud version 2.0");
    EXPECT_EQ(j.find("form")->text, "object Form1: TForm\n  Caption = 'My menu'\n  ClientWidth = 490\n"
                                    "  object Button1: TButton\n    Caption = 'Play'\n  end\nend\n");
    ASSERT_EQ(j.find("lines")->items.size(), p.lines.size());
    EXPECT_EQ(j.find("lines")->items[3].text, p.lines[3]);
    ASSERT_EQ(j.find("bookmarks")->items.size(), 10u);
    EXPECT_EQ(j.find("bookmarks")->items[0].items[1].integer, 4);
    EXPECT_EQ(j.find("bookmarks")->items[1].items[0].integer, -1);
    EXPECT_TRUE(j.find("archives")->flag);
    const auto& embedded = j.find("embedded")->items;
    ASSERT_EQ(embedded.size(), 2u);
    EXPECT_EQ(keys(embedded[0]), (std::vector<std::string>{"name", "size", "time", "crc", "crc_ok"}));
    // empty.txt lists first with crc 0, which is the CRC-32 of no bytes; logo.png follows with its
    // 5000 bytes.
    EXPECT_EQ(embedded[0].find("name")->text, "empty.txt");
    EXPECT_EQ(embedded[0].find("crc")->integer, 0);
    EXPECT_EQ(embedded[1].find("name")->text, "logo.png");
    EXPECT_EQ(embedded[1].find("size")->integer, 5000);
    EXPECT_TRUE(embedded[1].find("crc_ok")->flag);
    EXPECT_EQ(j.find("script_txt")->text, "begin\r\nend.\r\n");
}

TEST_F(LmbtoolProject, DumpOfOlderAndDamagedFiles)
{
    // An older file: no version rows in the dump, no archives, no script.txt.
    Project p = sampleProject(home);
    std::string old;
    {
        // Writes an old-style header by hand: the signature, then the tag LMBScript, then the
        // value section as saved now, without its first seven values and without its last byte.
        vcl::TypedValueWriter w(old);
        w.writeSignature();
        w.writeString("LMBScript");
        const std::string section =
            writeValueSection(p, makeSaveStamp("1.0", std::chrono::system_clock::now()));
        vcl::TypedValueReader r(section);
        r.readSignature();
        for (int i = 0; i < 7; ++i)
            r.skipValue();
        // position() is where the eighth value starts, and size() - 1 drops the final byte.
        old += section.substr(r.position(), section.size() - 1 - r.position());
    }
    const lmbtool::Json j = dump(home.writeFile("old.lmb", old));
    EXPECT_FALSE(j.find("version"));
    EXPECT_FALSE(j.find("version2"));
    EXPECT_FALSE(j.find("protected")->flag);
    EXPECT_FALSE(j.find("archives")->flag);
    EXPECT_EQ(j.find("script_txt")->kind, lmbtool::Json::Kind::Null);

    // A bad check value shows as crc_ok false; a file that is no project gives the studio's text.
    save(p);
    std::string bytes = lmbtest::readFile(file);
    // 9 is the length of "empty.txt", and the 2+4+4+4 bytes after it are stepped over to reach the
    // stored check value. Its first byte is set to 1, so it no longer matches the empty contents.
    const size_t check = bytes.find("empty.txt") + 9 + 2 + 4 + 4 + 4;
    bytes[check] = 1;
    EXPECT_FALSE(dump(home.writeFile("crc.lmb", bytes)).find("embedded")->items[0].find("crc_ok")->flag);

    const fs::path junk = home.writeFile("junk.lmb", "not a project");
    ToolRun r = runTool(home, {"dump", junk.string()});
    // A file that is not a project exits with 1, prints the message on stderr and prints nothing
    // on stdout.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "The file \"" + junk.string() +
                         "\"\r\nis not an Lumeni Zarerud file or the file is corrupted.\n");
    EXPECT_TRUE(r.out.empty());
    r = runTool(home, {"dump", (home.root() / "none.lmb").string()});
    EXPECT_EQ(r.status, 1);
    // A missing file gives 1, while a missing file argument gives 2.
    EXPECT_EQ(runTool(home, {"dump"}).status, 2);
}

TEST_F(LmbtoolProject, UnpackAndPackRoundTrip)
{
    Project p = sampleProject(home);
    p.password = "pw";
    SaveOptions o;
    // Index 3 appears in project.json as "max".
    o.compressionIndex = 3;
    save(p, o);
    const fs::path dir = home.root() / "unpacked";
    ToolRun r = runTool(home, {"unpack", file.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lmbtest::readFile(dir / "script.pas"),
              "program Menu;\n\nbegin\n  ShowMessage('H\xC3\xA9llo');\nend.\n");
    EXPECT_EQ(lmbtest::readFile(dir / "embedded" / "logo.png"), std::string(5000, 'L'));
    const lmbtool::Json settings = lmbtool::parseJson(lmbtest::readFile(dir / "project.json"));
    EXPECT_EQ(settings.find("compression")->text, "max");
    // check holds the password checksum, not the password.
    EXPECT_EQ(settings.find("check")->integer, PasswordChecksum("pw"));

    const fs::path again = home.root() / "Again.lmb";
    r = runTool(home, {"pack", dir.string(), again.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    lmbtool::Json a = dump(file), b = dump(again);
    for (auto* j : {&a, &b})
        std::erase_if(j->members, [](const auto& m) { return m.first.rfind("saved", 0) == 0; });
    EXPECT_EQ(lmbtool::parseJson("[]").kind, lmbtool::Json::Kind::Array);
    // Joins the text, integer and flag of the remaining members. embedded, script_txt and form are
    // left out of this comparison; the form and script.txt are checked further down in other ways.
    const auto text = [](const lmbtool::Json& j) {
        std::string s;
        for (const auto& [k, v] : j.members)
            if (k != "embedded" && k != "script_txt" && k != "form")
                s += k + ":" + v.text + std::to_string(v.integer) + std::to_string(v.flag) + ";";
        return s;
    };
    EXPECT_EQ(text(a), text(b));
    // The packed file keeps the password, so loading takes it from the prompter.
    prompter.passwords = {"pw"};
    auto loaded = LoadProject(again, {home.root() / "tmpapp"}, prompter, progress);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lines, p.lines);
    EXPECT_EQ(loaded->bookmarks, p.bookmarks);
    // The form is streamed again the way the studio writes it.
    EXPECT_EQ(loaded->formStream, vcl::writeComponentStream(*vcl::readFormStream(p.formStream)));
    EXPECT_EQ(lmbtest::readFile(loaded->embeddedDir / "logo.png"), std::string(5000, 'L'));
    // Compiled first: script.txt holds the composed text with its generated main block.
    const std::string composed = b.find("script_txt")->text;
    EXPECT_NE(composed.find("ShowMessage('H\xC3\xA9llo');"), std::string::npos) << composed;
    EXPECT_NE(composed.find("Form1.showmodal;"), std::string::npos) << composed;

    // The level can be chosen; refusals and wrong command lines have their statuses.
    r = runTool(home, {"pack", dir.string(), again.string(), "--level", "none"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(runTool(home, {"pack", dir.string(), again.string(), "--level", "huge"}).status, 2);
    EXPECT_EQ(runTool(home, {"pack", dir.string()}).status, 2);
    // unpack refuses a target whose embedded folder already holds files, as left there by the
    // first unpack.
    EXPECT_EQ(runTool(home, {"unpack", file.string(), dir.string()}).status, 1) << "embedded/ is not empty";
    // A script that does not compile: refused, and the old file stays as it was.
    const std::string before = lmbtest::readFile(again);
    home.writeFile("unpacked/script.pas", "procedure Broken;\nbegin\n  Undeclared := 1;\nend;\n");
    r = runTool(home, {"pack", dir.string(), again.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Failed when compiling script."), std::string::npos) << r.err;
    // The refused pack leaves Again.lmb byte for byte as it was before.
    EXPECT_EQ(lmbtest::readFile(again), before);
    home.writeFile("unpacked/form.dfm", formStream("TButton"));
    // A form.dfm made by formStream("TButton") is refused as well, and so is a source folder that
    // does not exist.
    EXPECT_EQ(runTool(home, {"pack", dir.string(), again.string()}).status, 1);
    EXPECT_EQ(runTool(home, {"pack", (home.root() / "nothing").string(), again.string()}).status, 1);
}

// A file whose script.txt inflates to gigabytes of zeros (a few megabytes on disk): dump stops at
// the most a script can be, says so, and never holds more than that in memory.
TEST_F(LmbtoolProject, DumpRefusesAScriptTxtPastItsCap)
{
    save(sampleProject(home));
    std::string bytes = lmbtest::readFile(file);
    // The saved file is cut at the end of its first block, and a hand-built archive block holding
    // a single script.txt entry is appended.
    const uint64_t block2 = readProjectFile(file).block1.endPosition;
    ASSERT_LT(block2, bytes.size());
    bytes.resize(block2);

    // Each chunk is kArchiveChunkSize zeros packed at level 9, so it stays small on disk but
    // inflates to the full chunk size.
    const std::string zeros(kArchiveChunkSize, '\0');
    std::vector<Bytef> packed(compressBound(uLong(zeros.size())));
    uLongf packedSize = uLongf(packed.size());
    ASSERT_EQ(compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(zeros.data()),
                        uLong(zeros.size()), 9),
              Z_OK);
    StringWriter w;
    const std::string title = kArchiveTitle;
    // The block as built here holds the title length and title, the int32 values 0 and 1, the name
    // length 10 and the name, ten header bytes, then the chunks, each preceded by its packed size,
    // and three zero int32s at the end.
    w.writeInt32(int32_t(title.size()));
    w.write(title);
    w.writeInt32(0);
    w.writeInt32(1);
    w.writeInt32(10);
    w.write("script.txt");
    w.write(std::string("\x02\x02\0\0\0\0ADV\0", 10));
    const std::string chunk = [&] {
        StringWriter c;
        c.writeInt32(int32_t(packedSize));
        c.write(packed.data(), packedSize);
        return c.take();
    }();
    // The same packed chunk is repeated 2^31 divided by the chunk size times, so it inflates to 2
    // GiB in total.
    for (size_t i = 0; i < (size_t(2) << 30) / kArchiveChunkSize; ++i) // 2 GiB of zeros
        w.write(chunk);
    w.writeInt32(0);
    w.writeInt32(0);
    w.writeInt32(0);
    bytes += w.bytes();
    const fs::path bomb = home.writeFile("bomb.lmb", bytes);

    const ToolRun r = runTool(home, {"dump", bomb.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("script.txt in \"" + bomb.string() + "\" is larger than 128 MiB"), std::string::npos)
        << r.err;
    // Dump still prints its JSON, with script_txt null and both embedded files listed, although
    // the status is 1 and the 128 MiB message is on stderr.
    const lmbtool::Json j = lmbtool::parseJson(r.out);
    EXPECT_EQ(j.find("script_txt")->kind, lmbtool::Json::Kind::Null);
    EXPECT_EQ(j.find("embedded")->items.size(), 2u);
    // A peak below 512 MiB shows the inflated text is cut off at the cap instead of being kept
    // whole.
    EXPECT_LT(r.peakMemoryKiB, 512 * 1024) << "the script is capped, not read whole";
}

// unpack writes inside its folder only: a link planted at embedded/ is refused, and a link at one of
// the files it writes is replaced, never written through.
TEST_F(LmbtoolProject, UnpackNeverWritesThroughALink)
{
    save(sampleProject(home));
    const fs::path dir = home.root() / "out", outside = home.root() / "outside";
    fs::create_directories(dir);
    fs::create_directories(outside);
    // embedded is a link to a folder outside dir; unpack refuses with status 1, names the link,
    // and puts nothing outside.
    fs::create_directory_symlink(outside, dir / "embedded");
    ToolRun r = runTool(home, {"unpack", file.string(), dir.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("symbolic link"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(outside));

    fs::remove(dir / "embedded");
    const fs::path victim = home.writeFile("outside/victim.txt", "keep");
    // form.dfm now links to a file outside. unpack succeeds and replaces the link with a regular
    // file holding the form, while the linked file keeps its text.
    fs::create_symlink(victim, dir / "form.dfm");
    r = runTool(home, {"unpack", file.string(), dir.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lmbtest::readFile(victim), "keep");
    EXPECT_FALSE(fs::is_symlink(dir / "form.dfm"));
    EXPECT_NE(lmbtest::readFile(dir / "form.dfm").find("object Form1: TForm"), std::string::npos);
    EXPECT_EQ(lmbtest::readFile(dir / "embedded" / "logo.png"), std::string(5000, 'L'));
}

TEST(Json, WriterAndReaderAgree)
{
    std::string out;
    lmbtool::JsonWriter w(out);
    w.beginObject();
    w.key("s");
    w.value("a\"b\\c\r\n\x01\xC3\xA9");
    w.key("n");
    w.value(int64_t(-12));
    w.key("a");
    w.beginArray();
    w.value(true);
    w.null();
    w.endArray();
    w.endObject();
    EXPECT_EQ(out, "{\"s\":\"a\\\"b\\\\c\\r\\n\\u0001\xC3\xA9\",\"n\":-12,\"a\":[true,null]}");
    const lmbtool::Json j = lmbtool::parseJson(out);
    EXPECT_EQ(j.find("s")->text, "a\"b\\c\r\n\x01\xC3\xA9");
    EXPECT_EQ(j.find("n")->integer, -12);
    EXPECT_EQ(j.find("a")->items.size(), 2u);
    EXPECT_EQ(lmbtool::parseJson("\"\\u00e9\\ud83d\\ude00\"").text, "\xC3\xA9\xF0\x9F\x98\x80");
    // Empty text, an open object, a trailing comma, a missing colon, an unclosed string, a cut
    // literal and two top-level values all throw.
    for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "\"open", "tru", "1 2"})
        EXPECT_THROW(lmbtool::parseJson(bad), platform::Error) << bad;
}

// Projects made on a Russian and on a Japanese Windows keep their text in that code page: lmbtool
// reads it in the code page it is given.
TEST_F(LmbtoolProject, DumpReadsWindowsTextInTheGivenCodePage)
{
    struct Row {
        const char* codePage;
        std::string bytes, utf8, formText;
    };
    // Each row holds the same word three ways: as Windows bytes in its code page, as UTF-8, and as
    // the form dump writes it, with # and the decimal code point for each character.
    const Row rows[] = {{"1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет", "#1055#1088#1080#1074#1077#1090"},
                        {"932", "\x93\xFA\x96\x7B\x8C\xEA", "日本語", "#26085#26412#35486"}};
    for (const Row& row : rows) {
        Project p = sampleProject(home);
        // The raw code page bytes go into both a string literal and a line comment.
        p.lines = {"begin", "  ShowMessage('" + row.bytes + "'); // " + row.bytes, "end."};
        std::string form = formStream();
        // The byte before "My menu" is taken as its length. That byte and the 7 caption bytes, 8
        // in all, are replaced by a new length byte and the row's bytes; both rows hold 6 bytes,
        // so the new length is 6.
        form.replace(form.find("My menu") - 1, 8, std::string(1, char(row.bytes.size())) + row.bytes);
        p.formStream = form;
        save(p);
        // The option works before the command here, after the file path in the next run, and
        // between command and path in the last run.
        ToolRun r = runTool(home, {"--codepage=" + std::string(row.codePage), "dump", file.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        lmbtool::Json j = lmbtool::parseJson(r.out);
        EXPECT_EQ(j.find("lines")->items[1].text, "  ShowMessage('" + row.utf8 + "'); // " + row.utf8);
        EXPECT_NE(j.find("form")->text.find("Caption = " + row.formText + "\n"), std::string::npos)
            << j.find("form")->text;

        // Read as 1252, the same bytes decode to other characters, so the UTF-8 word is not found.
        r = runTool(home, {"dump", file.string(), "--codepage=1252"});
        EXPECT_EQ(lmbtool::parseJson(r.out).find("lines")->items[1].text.find(row.utf8), std::string::npos);
    }
    // An unknown code page is a command-line error with status 2, and the message names it.
    const ToolRun bad = runTool(home, {"dump", "--codepage=77777", file.string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("code page '77777'"), std::string::npos) << bad.err;
}
