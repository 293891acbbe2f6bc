// The routines about the system around a program (drives, system facts, archives, downloads,
// mutexes, variables, components as text) and the stream and graphics class members, run by scripts
// against the real script interface.
#include "pascal/runtime_error.h"
#include "platform/registry.h"
#include "platform/text_encoding.h"
#include "player/bindings/binding_table.h"
#include "project/crc32.h"
#include "runtime_fixture.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace playertest;
namespace fs = std::filesystem;

namespace {

// Scripts refer to Label1 and Panel1 by name. Label1's caption 'Hello' is what the
// component-as-text test looks for.
const char* const kForm = R"(object Form1: TForm
  Width = 300
  Height = 200
  object Label1: TLabel
    Caption = 'Hello'
  end
  object Panel1: TPanel
    Width = 100
    Height = 50
  end
end
)";

// Runs the statements (with the declarations before the main block); what the script showed, then
// the error that ended it.
std::vector<std::string> run(const std::string& statements, const std::string& declarations = {})
{
    // The declarations go before "begin", and the statements form the main block. A compile error
    // fails the EXPECT below, but the run still goes on: it shows up as "error: compile failed:
    // ..." at the end of the returned list.
    ScriptRun r(kForm, declarations + "\nbegin\n" + statements + "\nend.");
    const std::string error = r.run();
    EXPECT_EQ(r.compileErrors(), "");
    std::vector<std::string> out = r.host().shown();
    if (!error.empty())
        out.push_back("error: " + error);
    return out;
}

// A script string literal for a path.
std::string lit(const fs::path& p)
{
    // Wraps the path text in single quotes exactly as it is.
    std::string out(1, '\'');
    out.append(p.string());
    out.push_back('\'');
    return out;
}

// ---- zip archives made by the test (stored entries)

struct ZipEntry {
    // A name ending in "/" makes a folder entry with no data.
    std::string name, data;
};

// Little-endian: 0x0403 becomes the bytes 03 04. le32 writes the low half first, so 0x00010002
// becomes 02 00 01 00.
std::string le16(unsigned v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
std::string le32(std::uint32_t v)
{
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// Builds a zip with stored (method 0) entries, so the compressed and uncompressed sizes are both
// the data size. Each entry is a local header followed by its name and data, and gets a
// central-directory record that points back to that header's offset. An end record then gives the
// entry count and the size and start of the central directory.
std::string makeZip(const std::vector<ZipEntry>& entries)
{
    std::string out, central;
    for (const ZipEntry& e : entries) {
        const std::uint32_t crc = project::crc32Update(0, e.data.data(), e.data.size());
        const auto offset = static_cast<std::uint32_t>(out.size());
        // These are the fields shared by the local and central headers, in order: version needed
        // 20, flags, method, time, date, CRC, both sizes, name length and extra length 0.
        const std::string common = le16(20) + le16(0) + le16(0) + le16(0) + le16(0) + le32(crc) +
                                   le32(static_cast<std::uint32_t>(e.data.size())) +
                                   le32(static_cast<std::uint32_t>(e.data.size())) +
                                   le16(static_cast<unsigned>(e.name.size())) + le16(0);
        out += "PK\x03\x04" + common + e.name + e.data;
        // A central record is "version made by" 20, then the shared fields, then comment length,
        // disk, internal attributes, the 32-bit external attributes and the local header's offset.
        central += std::string("PK\x01\x02") + le16(20) + common + le16(0) + le16(0) + le16(0) + le32(0) +
                   le32(offset) + e.name;
    }
    // Where the central directory begins, which the end record needs.
    const auto at = static_cast<std::uint32_t>(out.size());
    out += central;
    out += std::string("PK\x05\x06") + le16(0) + le16(0) + le16(static_cast<unsigned>(entries.size())) +
           le16(static_cast<unsigned>(entries.size())) + le32(static_cast<std::uint32_t>(central.size())) +
           le32(at) + le16(0);
    return out;
}

TEST(SystemBindings, StreamsReadWriteSeekAndCopy)
{
    lmbtest::TempHome home;
    const fs::path file = home.root() / "s.bin";
    const std::vector<std::string> shown = run(
        "  M := TMemoryStream.Create;\n"
        "  M.Write('hello world', 5);\n"
        "  M.Seek(1, soFromBeginning);\n"
        "  N := M.Read(S, 10); ShowMessage(S + IntToStr(N) + IntToStr(M.Position) + IntToStr(M.Size));\n"
        "  M.Position := 8; M.WriteBuffer('!', 1); ShowMessage(IntToStr(M.Size));\n"
        "  T := TStringStream.Create('abc'); T.Seek(0, soFromEnd); T.WriteString('def');\n"
        "  T.Position := 2; ShowMessage(T.DataString + T.ReadString(2));\n"
        "  F := TFileStream.Create(" +
            lit(file) +
            ", fmCreate);\n"
            "  F.CopyFrom(T, 0); ShowMessage(IntToStr(F.Size));\n"
            "  H := THandleStream.Create(F.Handle); H.Seek(-2, soFromEnd); H.Read(S, 9); ShowMessage(S);\n"
            "  F.Free;\n"
            "  F := TFileStream.Create(" +
            lit(file) +
            ", fmOpenRead);\n"
            "  L := TStringList.Create; L.LoadFromStream(F); ShowMessage(L.Text);\n"
            "  F.Free;\n"
            "  M.Clear; L.Text := 'x'#13#10'y'; L.SaveToStream(M); ShowMessage(IntToStr(M.Size));\n"
            "  M.Position := 0; M.ReadBuffer(S, 99);\n",
        "var M: TMemoryStream; T: TStringStream; F: TFileStream; H: THandleStream; L: TStringList;\n"
        "    S: string; N: Integer;");
    // Traced through the script. Writing 5 bytes gives "hello"; reading from 1 gets "ello", N=4,
    // position 5, size 5. Writing at 8 grows the size to 9. 'abc' plus 'def' read from 2 gives
    // "cd". CopyFrom with count 0 copies all 6 bytes. Reading 9 from 2 before the end yields "ef".
    // SaveToStream of two lines writes "x\r\ny\r\n", which is 6 bytes.
    const std::vector<std::string> want = {"ello455", "9", "abcdefcd", "6", "ef", "abcdef\r\n", "6"};
    // The extra last entry is the error from ReadBuffer asking for 99 bytes of a 6-byte stream.
    ASSERT_EQ(shown.size(), want.size() + 1);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.end() - 1), want);
    EXPECT_NE(shown.back().find("Stream read error"), std::string::npos) << shown.back();
    EXPECT_EQ(lmbtest::readFile(file), "abcdef");
}

TEST(SystemBindings, BitsGrowAndFindTheFirstOpenBit)
{
    const std::vector<std::string> shown = run("  B := TBits.Create;\n"
                                               "  B[0] := True; B[1] := True; B[5] := True;\n"
                                               "  ShowMessage(IntToStr(B.Size) + IntToStr(B.OpenBit));\n"
                                               "  if not B[3] then ShowMessage('clear');\n"
                                               "  B.Size := 2; ShowMessage(IntToStr(B.OpenBit));\n"
                                               "  B[-1] := True;\n",
                                               "var B: TBits;");
    // Setting bits 0, 1 and 5 makes Size 6, and the first clear bit is 2, giving "62". Shrinking
    // the size to 2 leaves bits 0 and 1 set, so OpenBit is again 2. The negative index ends the
    // script.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "62");
    EXPECT_EQ(shown[1], "clear");
    EXPECT_EQ(shown[2], "2");
    EXPECT_NE(shown[3].find("Bits index out of range"), std::string::npos);
}

TEST(SystemBindings, FileTimesOpenStateCopiesAndVersions)
{
    lmbtest::TempHome home;
    const fs::path file = home.writeFile("tree/a.txt", "A");
    home.writeFile("tree/sub/b.txt", "B");
    // A version resource's fixed information: the signature, its version, then 1.2.3.4.
    std::string exe(64, '\0');
    // The version words hold the major and minor halves, so 0x00010002 and 0x00030004 read as
    // 1.2.3.4. The text file has no such data, so it gives an empty version after "|".
    exe += le32(0xFEEF04BD) + le32(0x00010000) + le32(0x00010002) + le32(0x00030004);
    const fs::path program = home.writeFile("setup.exe", exe);
    const std::vector<std::string> shown = run(
        "  T.Creation := 0; T.LastAccess := EncodeDate(2001, 2, 3); T.LastWrite := EncodeDate(2002, 3, 4) + "
        "EncodeTime(5, 6, 7, 0);\n"
        "  if SetFileDateTimeStamp(" +
            lit(file) +
            ", T) then ShowMessage('set');\n"
            "  if GetFileDateTimeStamp(" +
            lit(file) +
            ", U) then ShowMessage(FormatDateTime('yyyy-mm-dd hh:nn:ss', "
            "U.LastWrite) + ' ' + FormatDateTime('yyyy-mm-dd', U.LastAccess));\n"
            "  if not GetFileDateTimeStamp(" +
            lit(home.root() / "none") +
            ", U) then ShowMessage('none');\n"
            "  F := TFileStream.Create(" +
            lit(file) +
            ", fmOpenRead);\n"
            "  if FileIsOpen(" +
            lit(file) +
            ") then ShowMessage('open');\n"
            "  F.Free;\n"
            "  if not FileIsOpen(" +
            lit(file) +
            ") then ShowMessage('closed');\n"
            "  if CopyDirectory(" +
            lit(home.root() / "tree") + ", " + lit(home.root() / "copy") +
            ", False, False, False, False, False, C) then ShowMessage('copied');\n"
            "  if not CopyDirectory(" +
            lit(home.root() / "tree") + ", " + lit(home.root() / "tree/sub") +
            ", False, False, False, False, False, C) then ShowMessage('not into itself');\n"
            "  ShowMessage(ReadFileVersion(" +
            lit(program) + ") + '|' + ReadFileVersion(" + lit(file) + "));\n",
        "var T, U: TFileDateTimeStamp; F: TFileStream; C: Boolean;");
    const std::vector<std::string> want = {
        "set",     "2002-03-04 05:06:07 2001-02-03", "none", "open", "closed", "copied", "not into itself",
        "1.2.3.4|"};
    EXPECT_EQ(shown, want);
    // CopyDirectory puts the source folder itself inside the target, so b.txt lands under
    // copy/tree.
    EXPECT_EQ(lmbtest::readFile(home.root() / "copy/tree/sub/b.txt"), "B");
}

TEST(SystemBindings, ArchivesExtractInsideTheTargetOnly)
{
    lmbtest::TempHome home;
    const fs::path good = home.writeFile(
        "good.zip",
        makeZip({{"readme.txt", "read me"}, {"docs/", ""}, {"docs/a.txt", "alpha"}, {"docs/b.dat", "beta"}}));
    const fs::path evil =
        home.writeFile("evil.zip", makeZip({{"fine.txt", "ok"}, {"../escaped.txt", "bad"}}));
    const fs::path absolute = home.writeFile("abs.zip", makeZip({{"/tmp/lmb-absolute.txt", "bad"}}));
    std::string cut = makeZip({{"a.txt", "some text here"}});
    // The local header is 30 bytes and "a.txt" adds 5, so the data starts at 35 and 40 cuts it
    // after 5 bytes.
    cut.resize(40); // into the entry's data
    const fs::path truncated = home.writeFile("cut.zip", cut);
    const fs::path text = home.writeFile("plain.txt", "PK but not a zip");
    const fs::path out = home.root() / "out";
    const std::vector<std::string> shown =
        run("  ShowMessage(BoolToStr(IsZip(" + lit(good) + ")) + BoolToStr(IsZip(" + lit(text) + ")));\n" +
            "  ShowMessage(IntToStr(UnzipFile(" + lit(good) + ", " + lit(out / "all") + ", '')));\n" +
            "  ShowMessage(IntToStr(UnzipFile(" + lit(good) + ", " + lit(out / "some") + ", '*.txt')));\n" +
            "  ShowMessage(IntToStr(UnzipFile(" + lit(evil) + ", " + lit(out / "evil") + ", '')));\n" +
            "  ShowMessage(IntToStr(UnzipFile(" + lit(absolute) + ", " + lit(out / "abs") + ", '')));\n" +
            "  ShowMessage(IntToStr(UnzipFile(" + lit(truncated) + ", " + lit(out / "cut") + ", '')));\n");
    // UnzipFile counts extracted files without folder entries: 3 for everything, and 2 for *.txt
    // (readme.txt and docs/a.txt). An archive with an escaping, absolute or truncated entry gives
    // -1.
    const std::vector<std::string> want = {"TrueFalse", "3", "2", "-1", "-1", "-1"};
    EXPECT_EQ(shown, want);
    EXPECT_EQ(lmbtest::readFile(out / "all/docs/b.dat"), "beta");
    EXPECT_TRUE(fs::exists(out / "some/docs/a.txt"));
    EXPECT_FALSE(fs::exists(out / "some/docs/b.dat"));
    // fine.txt is missing too, so the whole evil archive is refused and nothing is partly
    // extracted.
    EXPECT_FALSE(fs::exists(out / "evil/fine.txt"));
    EXPECT_FALSE(fs::exists(out / "escaped.txt"));
    EXPECT_FALSE(fs::exists("/tmp/lmb-absolute.txt"));
    EXPECT_FALSE(fs::exists(out / "cut/a.txt"));
    // The truncated entry leaves neither the file nor a ".part" leftover.
    EXPECT_FALSE(fs::exists(out / "cut/a.txt.part"));
}

// A one-shot web server on 127.0.0.1: answers every request for /file with `body`, anything else
// with 404.
class LocalServer {
public:
    explicit LocalServer(std::string body) : m_body(std::move(body))
    {
        // Port 0 lets the system pick a free port, which url() then reads back.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        // Requests are answered only while this thread processes Qt events, so the download call
        // must let events run while it waits.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    const bool found = request.startsWith("GET /file ");
                    const QByteArray body = found ? QByteArray::fromStdString(m_body) : QByteArray("missing");
                    s->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                             QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
                             "\r\nConnection: close\r\n\r\n" + body);
                    // Closing after each reply, together with "Connection: close", ends the
                    // exchange; the socket deletes itself once disconnected.
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    std::string url(const char* path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + path;
    }

private:
    QTcpServer m_server;
    std::string m_body;
};

TEST(SystemBindings, DownloadsFromALocalServer)
{
    qtApp();
    lmbtest::TempHome home;
    // At 200003 bytes the body is larger than a single read, so a matching file shows the whole
    // transfer arrived.
    std::string body(200000, 'x');
    body += "end";
    LocalServer server(body);
    const fs::path target = home.root() / "got.bin";
    const fs::path kept = home.writeFile("kept.txt", "old");
    const std::vector<std::string> shown =
        run("  ShowMessage(BoolToStr(DownloadFile('" + server.url("/file") + "', " + lit(target) + ")));\n" +
            "  ShowMessage(BoolToStr(DownloadFileEx('" + server.url("/none") + "', " + lit(kept) +
            ", 'Fetching')));\n");
    // The request for /none gets a 404, so DownloadFileEx reports False and leaves kept.txt with
    // its old content.
    EXPECT_EQ(shown, (std::vector<std::string>{"True", "False"}));
    EXPECT_EQ(lmbtest::readFile(target), body);
    EXPECT_EQ(lmbtest::readFile(kept), "old");
}

TEST(SystemBindings, DrivesAndSystemFactsAreSane)
{
    lmbtest::TempHome home;
    const std::vector<std::string> shown = run(
        "  L := AvailableDrives; ShowMessage(L[0] + ' ' + BoolToStr(DrivesCount >= 1));\n"
        "  ShowMessage(BoolToStr(ValidDriveLetter('C')) + BoolToStr(ValidDriveLetter('a')) + "
        "BoolToStr(DiskInDrive('c')));\n"
        "  ShowMessage(IntToStr(DriveLetterToIndex('d')) + DriveIndexToLetter(2));\n"
        "  I := GetDriveShellInfo('C'); ShowMessage(I.TypeName);\n"
        "  ShowMessage(BoolToStr((TotalPhysicalMemory > 0) and (AvailablePhysicalMemory > 0) and "
        "(AvailablePhysicalMemory <= TotalPhysicalMemory)));\n"
        "  ShowMessage(BoolToStr((MemoryUsedPercentage >= 0) and (MemoryUsedPercentage <= 100)));\n"
        "  ShowMessage(BoolToStr((WinMajorVersion >= 2) and (GetOSName <> '') and (GetOS = OS_UNKNOWN) and "
        "not IsWinXP and not IsNTMachine));\n"
        "  GetWindowsVersionEx(V); ShowMessage(IntToStr(V.dwMajorVersion - WinMajorVersion));\n"
        "  ShowMessage(BoolToStr(ProcessorSignature(0) <> '') + ProcessorName(9999));\n"
        "  ShowMessage(GetSpecialFolder(dwspfPersonal) + ' ' + "
        "IntToStr(SpecialFolderToCSIDL(dwspfWindows)));\n",
        "var L: TStringList; I: TDWDriveShellInfo; V: TOSVersionInfoEx;");
    // On this system the first drive is "/". 'd' maps to index 3 and index 2 to 'C'. The personal
    // folder lies under the test's home, and the Windows folder maps to 36.
    const std::vector<std::string> want = {
        "/ True", "TrueFalseTrue", "3C", "Local Disk", "True",
        "True",   "True",          "0",  "True",       (home.root() / "Documents").string() + " 36"};
    EXPECT_EQ(shown, want);
}

TEST(SystemBindings, MutexesSharedCountsAndVariables)
{
    lmbtest::TempHome home;
    const std::vector<std::string> first = run(
        "  ShowMessage(BoolToStr(CheckForMutexes('LmbTestMutex')));\n"
        "  CreateMutex('LmbTestMutex');\n"
        "  ShowMessage(BoolToStr(CheckForMutexes('Other, LmbTestMutex')));\n"
        "  IncrementSharedCount('/opt/app/lib.so', True); IncrementSharedCount('/opt/app/lib.so', False);\n"
        "  ShowMessage(BoolToStr(DecrementSharedCount('/opt/app/lib.so')) + "
        "BoolToStr(DecrementSharedCount('/opt/app/lib.so')) + "
        "BoolToStr(DecrementSharedCount('/opt/app/lib.so')));\n"
        "  SetVariable(True, 'Score', 42); SetVariable(False, 'Name', 'run');\n"
        "  ShowMessage(IntToStr(GetVariable(True, 'score', 0) + 1) + GetVariable(False, 'NAME', ''));\n");
    // The mutex check is False before CreateMutex and True when any listed name exists. After two
    // increments, the three decrements report FalseFalseTrue. Variable names match without regard
    // to case, so 'score' finds 'Score'.
    EXPECT_EQ(first, (std::vector<std::string>{"False", "True", "FalseFalseTrue", "43run"}));
    // A later run sees the global variable.
    const std::vector<std::string> later = run(
        "  ShowMessage(IntToStr(GetVariable(True, 'Score', 0)) + GetVariable(True, 'Missing', 'dflt'));\n");
    // A new ScriptRun still sees the global 'Score' set by the earlier run, and an unknown name
    // gives the default.
    EXPECT_EQ(later, (std::vector<std::string>{"42dflt"}));
}

TEST(SystemBindings, ComponentsAsTextAndComponentMembers)
{
    ScriptRun r(kForm, "var C: TComponent; S: string;\n"
                       "begin\n"
                       "  S := ComponentToString(Label1);\n"
                       "  if Pos('Caption = ''Hello''', S) > 0 then ShowMessage('text');\n"
                       "  C := StringToComponent(S);\n"
                       "  ShowMessage(C.Name + ' ' + TLabel(C).Caption + ' ' + C.ClassName);\n"
                       "  if Label1.ClassNameIs('tlabel') and not Label1.ClassNameIs('TButton') then "
                       "ShowMessage('class');\n"
                       "  ShowMessage(Label1.GetNamePath + ' ' + Label1.Font.GetNamePath);\n"
                       "  Panel1.ComponentIndex := 0; ShowMessage(Form1.Components[0].Name);\n"
                       "  Panel1.InsertComponent(Label1); ShowMessage(Label1.Owner.Name);\n"
                       "  Panel1.RemoveComponent(Label1); ShowMessage(Label1.Owner.Name);\n"
                       "end.");
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    // The copy made from the text is named Label2, since Label1 is taken. After ComponentIndex 0,
    // Panel1 is listed first. InsertComponent makes Panel1 the owner, and after RemoveComponent
    // the owner reads as Form1.
    const std::vector<std::string> want = {
        "text", "Label2 Hello TLabel", "class", "Label1 Label1.Font", "Panel1", "Panel1", "Form1"};
    EXPECT_EQ(r.host().shown(), want);
}

TEST(SystemBindings, BitmapSizesHandlesFormatsAndStreams)
{
    const std::vector<std::string> shown =
        run("  B := TBitmap.Create; B.Width := 4; B.Height := 3;\n"
            "  ShowMessage(IntToStr(B.Width) + 'x' + IntToStr(B.Height) + BoolToStr(B.Modified));\n"
            "  B.Canvas.Pixels[1, 1] := clRed;\n"
            "  M := TMemoryStream.Create; B.SaveToStream(M); M.Position := 0;\n"
            "  C := TBitmap.Create; C.LoadFromStream(M);\n"
            "  ShowMessage(IntToStr(C.Width) + IntToStr(C.Canvas.Pixels[1, 1]));\n"
            "  if (B.Handle <> 0) and (B.Handle = B.Handle) and (B.Handle <> C.Handle) then "
            "ShowMessage('handles');\n"
            "  C.Mask(clRed); ShowMessage(IntToStr(C.Canvas.Pixels[1, 1]) + ' ' + "
            "IntToStr(C.Canvas.Pixels[0, 0]) + "
            "' ' + BoolToStr(C.Monochrome));\n"
            "  B.TransparentColor := clBlue; ShowMessage(IntToStr(Ord(B.TransparentMode)));\n"
            "  D := TBitmap.Create; D.Handle := B.Handle; ShowMessage(IntToStr(D.Canvas.Pixels[1, 1]));\n"
            "  X := TCanvas.Create; X.Handle := B.Handle; X.Pixels[0, 0] := clLime; "
            "ShowMessage(IntToStr(B.Canvas.Pixels[0, 0]));\n",
            "var B, C, D: TBitmap; M: TMemoryStream; X: TCanvas;");
    // clRed is 255. Mask turns the red pixel to 16777215 and the others to 0, and makes the bitmap
    // monochrome. D shares B's handle, so it sees the red pixel. A canvas on B's handle paints
    // lime (65280) into B itself.
    const std::vector<std::string> want = {"4x3True", "4255", "handles", "16777215 0 True",
                                           "1",       "255",  "65280"};
    EXPECT_EQ(shown, want);
}

// Without a screen the pickers of this family count as cancelled instead of waiting for a user.
TEST(SystemBindings, PickersWithoutAScreenAreCancelled)
{
    const std::vector<std::string> shown =
        run("  F := SelectFont(Label1.Font); ShowMessage(BoolToStr(F = Label1.Font));\n"
            "  ShowMessage(BoolToStr(PrinterSetupDialog));\n"
            "  FileOpenWithDialog('/tmp/x.txt');\n",
            "var F: TFont;");
    // SelectFont returns the same font, and FileOpenWithDialog adds no box.
    EXPECT_EQ(shown, (std::vector<std::string>{"True", "False"}));
}

TEST(SystemBindings, NamesWithoutACounterpartSaySo)
{
    ScriptRun r(kForm, "begin end.");
    for (const char* key :
         {"NTFSCOMPRESSFILE", "NTFSUNCOMPRESSFILE", "SETCAPSLOCK", "SETNUMLOCK", "SETSCROLLLOCK",
          "SAFELOADLIBRARY", "REGISTERSERVER", "UNREGISTERSERVER", "REGISTERTYPELIBRARY",
          "UNREGISTERTYPELIBRARY", "RESTARTCOMPUTER", "SHOWSPECIALDIALOG"}) {
        // ASSERT_TRUE stops the test at the first name that has no binding.
        const pascal::HostFn fn = player::resolveBinding(r.runtime(), key);
        ASSERT_TRUE(fn) << key;
        pascal::Value result, self = pascal::Value::nilObject();
        // The call runs with a nil self and no arguments, so only the binding's refusal is tested.
        pascal::HostCall call{r.vm(), &self, nullptr, 0, result, {}};
        try {
            fn(call);
            ADD_FAILURE() << key << " did nothing";
        } catch (const pascal::RuntimeError& e) {
            const std::string text = e.what();
            // The message starts with the routine's name (its case may differ) and ends with this
            // fixed phrase.
            EXPECT_TRUE(text.ends_with(" is not available on this system")) << text;
            EXPECT_TRUE(platform::equalsNoCase(text.substr(0, text.find(' ')), key)) << text;
        }
    }
}

} // namespace
