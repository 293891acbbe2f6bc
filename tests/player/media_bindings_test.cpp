// Sound, media, web pages and speech as scripts use them: the music routines and the play list on
// SDL's dummy output, the media panel on Qt Multimedia (skipped, with the reason, where the backend
// cannot load a file offscreen), the web browser on a local page, the names that have no counterpart
// here, and speech into a WAV file.
#include "platform/reg_values.h"
#include "platform/registry.h"
#include "platform/temp_files.h"
#include "player/audio/audio_engine.h"
#include "player/bindings/play_list.h"
#include "player/form_window.h"
#include "player/player_session.h"
#include "runtime_fixture.h"
#include "support/packed_project.h"
#include "support/run_program.h"
#include "support/temp_home.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace playertest;
namespace fs = std::filesystem;

namespace {

// SDL's dummy output plays in real time without a sound card; chosen before the engine starts.
const bool g_dummyAudio = [] {
    // The driver is set only when the environment names none. This static initialiser runs before
    // any test starts the engine.
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    return true;
}();

const char* const kForm = R"(object Form1: TForm
  Caption = 'Media'
  object Label1: TLabel
    Caption = ''
  end
  object MCIObject1: TMCIObject
    Width = 100
    Height = 60
  end
  object WebBrowser1: TWebBrowser
    Width = 200
    Height = 100
  end
  object ShockwaveFlash1: TShockwaveFlash
  end
  object Agent1: TMSAgent
  end
  object Animate1: TAnimate
  end
end
)";

// A 16-bit mono WAV of a tone.
void writeWav(const fs::path& file, int ms, int rate = 8000)
{
    // Sample count: 250 ms at 8000 Hz gives 2000 samples, and 3000 ms at 16000 Hz gives 48000.
    const std::uint32_t n = static_cast<std::uint32_t>(rate * ms / 1000);
    std::string b = "RIFF";
    // u32 and u16 append integers with the low byte first, as RIFF stores them.
    auto u32 = [&b](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&b](std::uint32_t v) {
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    // The RIFF size counts the 36 header bytes after it plus 2 bytes per sample, for example 36 +
    // 4000 for a.wav.
    u32(36 + n * 2);
    b += "WAVEfmt ";
    // A 16-byte fmt chunk: PCM format 1, one channel, the sample rate, rate × 2 bytes per second,
    // 2-byte frames and 16 bits. At 16000 Hz this gives the mono, 256 kbit/s sound the music test
    // expects.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    b += "data";
    u32(n * 2);
    for (std::uint32_t i = 0; i < n; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.3))));
    // The temporary stream writes the whole buffer and closes the file at the end of the
    // statement.
    std::ofstream(file, std::ios::binary) << b;
}

// Pumps the Qt event loop in 20 ms slices until done() holds or ms milliseconds pass. It then
// returns a last call of done(), so a success at the deadline still counts.
bool waitFor(const std::function<bool()>& done, int ms = 8000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Turns the path into a Pascal string literal for embedding in scripts.
std::string quoted(const fs::path& p)
{
    std::string s(1, '\'');
    s += p.string();
    s += '\'';
    return s;
}

class Media : public ::testing::Test {
protected:
    // Every test in the fixture is skipped when the engine has not started. Otherwise the fixture
    // writes a.wav and b.wav of 250 ms at 8000 Hz and long.wav of 3 s at 16000 Hz.
    void SetUp() override
    {
        qtApp();
        if (!player::audio::engine().running())
            GTEST_SKIP() << "SDL's audio output did not start";
        dir = home.root() / "sounds";
        fs::create_directories(dir);
        writeWav(dir / "a.wav", 250);
        writeWav(dir / "b.wav", 250);
        writeWav(dir / "long.wav", 3000, 16000);
    }
    // The scratch home and its sound files go away with the fixture.
    lmbtest::TempHome home;
    fs::path dir;
};

// The engine reports the end of a channel on the UI thread, with the channel's handle.
TEST_F(Media, EndOfAChannelArrivesOnTheUiThread)
{
    QThread* thread = nullptr;
    int ended = 0;
    // The listener captures this test's locals, so it is cleared before the test returns to keep
    // later channel ends from writing into a dead frame.
    player::audio::engine().setEndListener([&](int h) {
        thread = QThread::currentThread();
        ended = h;
    });
    // A positive handle means the channel started.
    const int h = player::audio::engine().play((dir / "a.wav").string(), {});
    ASSERT_GT(h, 0);
    // a.wav lasts 250 ms; the wait allows up to 8 s.
    EXPECT_TRUE(waitFor([&] { return ended != 0; }));
    EXPECT_EQ(ended, h);
    // The end is delivered on the thread of the application object, not on the audio thread.
    EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    EXPECT_EQ(player::audio::engine().state(h), player::audio::ChannelState::Stopped);
    player::audio::engine().setEndListener({});
    player::audio::engine().stop(h);
}

// The settings are stored for this program when the engine stops and taken again when it starts.
TEST_F(Media, AudioSettingsAreKeptPerProgram)
{
    // Values different from the defaults, so that reading them back proves they were stored.
    player::audio::engine().setOption(platform::kAudioBuffer, 250);
    player::audio::engine().setOption(platform::kAudioNetTimeout, 7000);
    // Stopping the engine stores the settings. The next engine() call starts it again and reads
    // them back.
    player::audio::shutdownEngine();
    auto reg = platform::Registry::currentUser();
    // The key is derived from the running program's path, which is what keeps the settings per
    // program.
    const std::string key = platform::audioSettingsKey(QCoreApplication::applicationFilePath().toStdString());
    EXPECT_TRUE(platform::readRegKeyValue(*reg, key, "BASS_STORED", false));
    EXPECT_EQ(platform::readRegKeyValue(*reg, key, "BASS_CONFIG_BUFFER", 0), 250);
    ASSERT_TRUE(player::audio::engine().running());
    EXPECT_EQ(player::audio::engine().option(platform::kAudioBuffer), 250);
    EXPECT_EQ(player::audio::engine().option(platform::kAudioNetTimeout), 7000);
    // The restarted engine still plays.
    EXPECT_GT(player::audio::engine().play((dir / "a.wav").string(), {}), 0);
}

TEST_F(Media, MusicRoutinesOnAChannel)
{
    // long.wav's 48000 samples at 16000 Hz last 3 s. Volume 50 and panning -100 given to
    // PlayMusicLoopEx read back unchanged. The second PauseMusic resumes the channel. The
    // '%SRCDIR%' path names a file that does not exist.
    ScriptRun r(
        kForm,
        "var H, V: Integer; C: Cardinal; S: string;\n"
        "begin\n"
        "  H := PlayMusicLoopEx(" +
            quoted(dir / "long.wav") +
            ", 50, -100);\n"
            "  S := IntToStr(MusicStatus(H)) + ' ' + IntToStr(GetLengthInSeconds(H)) + ' ' +\n"
            "    GetMusicFormat(H) + ' ' + BoolToStr(IsMono(H)) + ' ' + IntToStr(GetBitRate(H));\n"
            "  GetChannelVolume(H, C); GetChannelPanning(H, V);\n"
            "  S := S + ' ' + IntToStr(C) + ' ' + IntToStr(V);\n"
            "  PauseMusic(H); S := S + ' ' + IntToStr(MusicStatus(H));\n"
            "  PauseMusic(H); S := S + ' ' + IntToStr(MusicStatus(H));\n"
            "  SetPosition(H, 2); S := S + ' ' + IntToStr(GetPosition(H));\n"
            "  StopMusic(H); S := S + ' ' + IntToStr(MusicStatus(H)) + ' ' + IntToStr(GetLastBassError);\n"
            "  S := S + ' ' + IntToStr(PlayMusic('%SRCDIR%\\none.wav')) + ' ' + IntToStr(GetLastBassError);\n"
            "  Label1.Caption := S;\n"
            "end.");
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    // Playing, 3 s, WAV, mono, 256 kbit/s; volume 50, full left; paused, playing again; at 2 s;
    // stopped, the handle no longer valid (5); a missing file (2).
    EXPECT_EQ(r.component("Label1").text("Caption"), "1 3 WAV True 256 50 -100 3 1 2 0 5 0 2");
}

TEST_F(Media, MciCommandStrings)
{
    // Send appends each reply as code, colon, message and semicolon, so the caption lists every
    // command's result in order.
    ScriptRun r(kForm, "var Msg, S: string; Code: Integer;\n"
                       "procedure Send(Cmd: string);\n"
                       "begin\n"
                       "  SendMCIString(Cmd, Msg, Code);\n"
                       "  S := S + IntToStr(Code) + ':' + Msg + ';';\n"
                       "end;\n"
                       "begin\n"
                       "  Send('open \"" +
                           (dir / "long.wav").string() +
                           "\" type waveaudio alias tune');\n"
                           "  Send('status tune length');\n"
                           "  Send('play tune from 1000');\n"
                           "  Send('status tune mode');\n"
                           "  Send('pause tune');\n"
                           "  Send('status tune mode');\n"
                           "  Send('close tune');\n"
                           "  Send('status tune mode');\n"
                           "  Send('dance tune');\n"
                           "  Label1.Caption := S;\n"
                           "end.");
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    // open reports 1 and the length is 3000 ms. After close, both the status query and the unknown
    // command give error 263 with the same message.
    EXPECT_EQ(r.component("Label1").text("Caption"),
              "0:1;0:3000;0:;0:playing;0:;0:paused;0:;"
              "263:The specified device is not open or is not recognized by MCI.;"
              "263:The specified device is not open or is not recognized by MCI.;");
}

// A sound on the network is fetched from a server on 127.0.0.1 that the test runs, then played.
TEST_F(Media, SoundFromAUrl)
{
    // The server's slots run on this thread's event loop, so requests are answered only while
    // events are processed.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    std::ifstream in(dir / "a.wav", std::ios::binary);
    const std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s, &wav] {
            // Only a request for /a.wav gets the WAV; any other request gets a 404 whose body is
            // "missing".
            const bool found = s->readAll().contains("GET /a.wav");
            const std::string body = found ? wav : std::string("missing");
            // Content-Length and Connection: close tell the client where the body ends, and the
            // socket is closed after the write.
            s->write(QByteArray::fromStdString(
                std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") + "\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body));
            s->disconnectFromHost();
        });
    });
    const std::string base = "http://127.0.0.1:" + std::to_string(server.serverPort());
    ScriptRun r(kForm, "var H: Integer;\n"
                       "begin\n"
                       "  H := PlayMusic('" +
                           base +
                           "/a.wav');\n"
                           "  Label1.Caption := IntToStr(MusicStatus(H)) + ' ' + IntToStr(PlayMusic('" +
                           base +
                           "/none.wav'));\n"
                           "end.");
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    // The first sound is playing (status 1), and the 404 gives handle 0.
    EXPECT_EQ(r.component("Label1").text("Caption"), "1 0");
}

TEST_F(Media, PlayListPlaysInTurnAndWraps)
{
    // Setting Active after adding the entries starts the first one.
    ScriptRun r(kForm, "begin\n"
                       "  InternalPlayList.Add(" +
                           quoted(dir / "a.wav") +
                           ");\n"
                           "  InternalPlayList.Add(" +
                           quoted(dir / "b.wav") +
                           ");\n"
                           "  InternalPlayList.Active := True;\n"
                           "end.");
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    auto* list = r.runtime().playList().objectAs<player::PlayListObject>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->active());
    EXPECT_EQ(list->activeFile(), (dir / "a.wav").string());
    // Each end starts the next entry, after the last the first again.
    EXPECT_TRUE(waitFor([&] { return list->activeFile() == (dir / "b.wav").string(); }));
    EXPECT_TRUE(waitFor([&] { return list->activeFile() == (dir / "a.wav").string(); }));
    EXPECT_TRUE(list->active());
    EXPECT_GT(list->activeHandle(), 0);

    // A name not in the list changes nothing; one that differs in case switches, as the list holds it.
    const int handle = list->activeHandle();
    // A name that is not in the list leaves the playing channel untouched.
    list->setActiveFile("nothing.wav");
    EXPECT_EQ(list->activeHandle(), handle);
    // Only the file part of the name differs in case. setActiveFile matches it, and activeFile
    // keeps the list's own spelling.
    std::string upper = (dir / "B.WAV").string();
    upper.replace(0, dir.string().size(), dir.string());
    list->setActiveFile(upper);
    EXPECT_EQ(list->activeFile(), (dir / "b.wav").string());

    // Deactivating stops playback and clears the handle.
    list->setActive(false);
    EXPECT_EQ(list->activeHandle(), 0);
    // Reactivating goes on with the entry after ActiveFile.
    list->setActive(true);
    // ActiveFile was b.wav, so reactivation goes on with the entry after it and wraps to a.wav.
    EXPECT_EQ(list->activeFile(), (dir / "a.wav").string());
    // Stops the list so nothing keeps playing after the test.
    list->setActive(false);
}

TEST_F(Media, FileTagsAndGenres)
{
    // An ID3v1 tag of 128 zero bytes holding "TAG", a title at offset 3, an artist at 33, a 4-byte
    // year at 93 and the genre byte at 127. The zero padding is trimmed when read back.
    std::string tag(128, '\0');
    tag.replace(0, 3, "TAG");
    tag.replace(3, 5, "Title");
    tag.replace(33, 6, "Artist");
    tag.replace(93, 4, "1999");
    tag[127] = 17;
    // 300 filler bytes come first, so only the last 128 bytes of the file form the tag.
    std::ofstream(dir / "t.mp3", std::ios::binary) << std::string(300, 'x') << tag;
    ScriptRun r(kForm,
                "var T: TID3V1Tag;\n"
                "begin\n"
                "  T := ReadID3V1Tag(" +
                    quoted(dir / "t.mp3") +
                    ");\n"
                    "  Label1.Caption := T.ID + '|' + T.Titel + '|' + T.Artist + '|' + T.Year + '|' +\n"
                    "    GenreByteToName(T.Genre) + '|' + GenreByteToName(200);\n"
                    "  T := ReadID3V1Tag(" +
                    quoted(dir / "a.wav") +
                    ");\n"
                    "  Label1.Caption := Label1.Caption + '|' + T.ID + IntToStr(T.Genre);\n"
                    "end.");
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    // The test expects genre 17 to name Rock and 200 to give an empty name. a.wav has no tag,
    // which gives an empty ID and genre 255.
    EXPECT_EQ(r.component("Label1").text("Caption"), "TAG|Title|Artist|1999|Rock||255");
}

// The media panel on Qt Multimedia: opening a WAV, its length, play and pause, and errors through
// OnError. Label1's OnClick runs the next step, Label1's OnDblClick reports the panel's state.
TEST_F(Media, MediaPanelPlaysAndReportsErrors)
{
    // Label1's events only serve as triggers the test fires. OnClick toggles play and pause,
    // OnDblClick writes Mode's ordinal and Length into the caption, and OnMouseEnter opens a
    // missing file. The main block calls Report only when OnError has left the caption empty.
    ScriptRun r(kForm,
                "procedure MCIObject1OnError(Sender: TObject; ErrorMessage: string);\n"
                "begin\n"
                "  Label1.Caption := 'error: ' + ErrorMessage;\n"
                "end;\n"
                "procedure Step(Sender: TObject);\n"
                "begin\n"
                "  if MCIObject1.Mode = mpPlaying then MCIObject1.Pause else MCIObject1.Play;\n"
                "end;\n"
                "procedure Report(Sender: TObject);\n"
                "begin\n"
                "  Label1.Caption := IntToStr(Ord(MCIObject1.Mode)) + ' ' + IntToStr(MCIObject1.Length);\n"
                "end;\n"
                "procedure OpenMissing(Sender: TObject);\n"
                "begin\n"
                "  MCIObject1.FileName := '%TMP%no-such-file.wav';\n"
                "  MCIObject1.Open;\n"
                "end;\n"
                "begin\n"
                "  MCIObject1.OnError := @MCIObject1OnError;\n"
                "  Label1.OnClick := @Step;\n"
                "  Label1.OnDblClick := @Report;\n"
                "  Label1.OnMouseEnter := @OpenMissing;\n"
                "  MCIObject1.FileName := " +
                    quoted(dir / "long.wav") +
                    ";\n"
                    "  MCIObject1.Open;\n"
                    "  if Label1.Caption = '' then Report(nil);\n"
                    "end.");
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    vcl::Component& label = r.component("Label1");
    // After the main block the caption holds either an error or "mode length".
    const std::string opened = label.text("Caption");
    // rfind(prefix, 0) == 0 is a starts-with test, used throughout.
    if (opened.rfind("error", 0) == 0)
        GTEST_SKIP() << "Qt Multimedia cannot open a WAV file here: " << opened;
    const auto space = opened.find(' ');
    ASSERT_NE(space, std::string::npos) << opened;
    EXPECT_EQ(opened.substr(0, space), "1"); // mpStopped
    // Length is in milliseconds and must lie within 50 of 3000.
    EXPECT_NEAR(std::stoi(opened.substr(space + 1)), 3000, 50);

    r.runtime().fire(label, "OnClick"); // Play
    // Keeps asking for a report until the mode reads 2 (playing) or an error arrives.
    const bool playing = waitFor([&] {
        r.runtime().fire(label, "OnDblClick");
        return label.text("Caption").rfind("2 ", 0) == 0 || label.text("Caption").rfind("error", 0) == 0;
    });
    if (!playing || label.text("Caption").rfind("error", 0) == 0)
        GTEST_SKIP() << "Qt Multimedia cannot play offscreen here: " << label.text("Caption");
    r.runtime().fire(label, "OnClick"); // Pause
    // After the second click the mode must reach 5 (paused).
    EXPECT_TRUE(waitFor([&] {
        r.runtime().fire(label, "OnDblClick");
        return label.text("Caption").rfind("5 ", 0) == 0;
    })) << label.text("Caption");

    r.runtime().fire(label, "OnMouseEnter"); // a file that does not exist
    EXPECT_TRUE(waitFor([&] { return label.text("Caption").rfind("error: ", 0) == 0; }))
        << label.text("Caption");
    // Errors delivered to OnError do not count as a run failure.
    EXPECT_EQ(r.failure(), "");
}

// Without a web engine (offscreen) the browser shows local pages itself, with the events in order.
TEST(WebBrowser, LocalPageWithItsEvents)
{
    lmbtest::TempHome home;
    const fs::path page = home.root() / "page.html";
    std::ofstream(page) << "<html><head><title>Sample page</title></head><body><p>Hello</p></body></html>";
    // The first navigation goes to a URL containing "cancel", so Before cancels it and it logs
    // only "before;". The local page then logs before, title and complete.
    ScriptRun r(kForm, "var Log: string;\n"
                       "procedure Before(Sender: TObject; const pDisp: IDispatch; var URL: OleVariant;\n"
                       "  var Flags: OleVariant; var TargetFrameName: OleVariant; var PostData: OleVariant;\n"
                       "  var Headers: OleVariant; var Cancel: WordBool);\n"
                       "begin\n"
                       "  Log := Log + 'before;';\n"
                       "  if Pos('cancel', URL) > 0 then Cancel := 1;\n"
                       "end;\n"
                       "procedure Title(Sender: TObject; const Text: WideString);\n"
                       "begin\n"
                       "  Log := Log + 'title ' + Text + ';';\n"
                       "end;\n"
                       "procedure Done(Sender: TObject; const pDisp: IDispatch; var URL: OleVariant);\n"
                       "begin\n"
                       "  Log := Log + 'complete;';\n"
                       "  Label1.Caption := Log + WebBrowser1.LocationName + ';' + WebBrowser1.LocationURL;\n"
                       "end;\n"
                       "begin\n"
                       "  WebBrowser1.OnBeforeNavigate2 := @Before;\n"
                       "  WebBrowser1.OnTitleChange := @Title;\n"
                       "  WebBrowser1.OnDocumentComplete := @Done;\n"
                       "  WebBrowser1.Navigate('http://127.0.0.1/cancel');\n"
                       "  WebBrowser1.Navigate(" +
                           quoted(page) +
                           ");\n"
                           "  WebBrowser1.PutProperty('key', 'value');\n"
                           "  Label1.Caption := WebBrowser1.GetProperty('key');\n"
                           "end.");
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    // GetProperty returns the stored value at once, before any navigation event has run.
    EXPECT_EQ(r.component("Label1").text("Caption"), "value");
    // Waits for Done to overwrite the caption.
    EXPECT_TRUE(waitFor([&] { return r.component("Label1").text("Caption") != "value"; }));
    EXPECT_EQ(r.component("Label1").text("Caption"),
              "before;before;title Sample page;complete;Sample page;" + page.string());
    EXPECT_EQ(r.failure(), "");
}

// An animation clip's frames come from its AVI header; Play, Stop, Seek and Reset say what its view
// plays.
TEST(Animate, FramesAndPlayback)
{
    lmbtest::TempHome home;
    // The length of 32 is given explicitly because the literal holds NUL bytes, which would
    // otherwise end the string at the first one.
    const std::string avi("RIFF\0\0\0\0AVI LIST\0\0\0\0hdrlavih\x38\0\0\0", 32);
    // The main header that follows; only the frame count, width and height are set.
    std::string header(56, '\0');
    header[16] = 12; // frames
    header[32] = 64; // width
    header[36] = 48; // height
    std::ofstream(home.root() / "clip.avi", std::ios::binary) << avi << header;
    ScriptRun r(
        kForm,
        "begin\n"
        "  Animate1.FileName := " +
            quoted(home.root() / "clip.avi") +
            ";\n"
            "  Label1.Caption := IntToStr(Animate1.FrameCount) + ' ' + IntToStr(Animate1.FrameWidth) +\n"
            "    'x' + IntToStr(Animate1.FrameHeight);\n"
            "  Animate1.Play(2, 5, 3);\n"
            "end.");
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    vcl::Component& a = r.component("Animate1");
    EXPECT_EQ(r.component("Label1").text("Caption"), "12 64x48");
    EXPECT_TRUE(a.boolean("Active"));
    EXPECT_EQ(a.integer("StartFrame"), 2);
    EXPECT_EQ(a.integer("StopFrame"), 5);
    EXPECT_EQ(a.integer("Repetitions"), 3);
    // A second run checks Reset after a Play.
    ScriptRun reset(kForm, "begin\n"
                           "  Animate1.FileName := " +
                               quoted(home.root() / "clip.avi") +
                               ";\n"
                               "  Animate1.Play(2, 5, 0);\n"
                               "  Animate1.Reset;\n"
                               "end.");
    ASSERT_EQ(reset.run(), "");
    EXPECT_FALSE(reset.component("Animate1").boolean("Active"));
    // Reset clears Active and sets StartFrame back to 1 and StopFrame to the clip's 12 frames.
    EXPECT_EQ(reset.component("Animate1").integer("StartFrame"), 1);
    EXPECT_EQ(reset.component("Animate1").integer("StopFrame"), 12);
}

// Names this system has nothing for raise one clear error; CoFreeUnusedLibraries has nothing to do.
TEST(NotAvailable, FlashAgentAndComObjects)
{
    const struct {
        const char* statement;
        const char* error;
    } cases[] = {
        {"ShockwaveFlash1.Play;", "TShockwaveFlash is not available on this system"},
        {"Label1.Caption := IntToStr(ShockwaveFlash1.TotalFrames);",
         "TShockwaveFlash is not available on this system"},
        {"Agent1.Speak('hi');", "TMSAgent is not available on this system"},
        {"CreateOleObject('Word.Application');",
         "CreateOleObject('Word.Application') is not available on this system"},
        {"CoFreeUnusedLibraries;", ""},
    };
    for (const auto& c : cases) {
        ScriptRun r(kForm, std::string("begin\n  ") + c.statement + "\nend.");
        const std::string error = r.run();
        // find("") is always 0, so for an empty expectation only the next check decides.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.statement << ": " << error;
        // There must be an error exactly when one is expected.
        EXPECT_EQ(error.empty(), std::string(c.error).empty()) << c.statement << ": " << error;
    }
}

TEST(Speech, SpeaksIntoAWavFile)
{
    lmbtest::TempHome home;
    const fs::path wav = home.root() / "speech.wav";
    // The script leaves early with 'none' when no speech installation is found.
    ScriptRun r(kForm,
                "begin\n"
                "  if not TTS_CheckInstallation then begin Label1.Caption := 'none'; Exit; end;\n"
                "  TTS_SetSpeed(200);\n"
                "  TTS_SetOutput(" +
                    quoted(wav) +
                    ");\n"
                    "  TTS_Speak('Hello from the runtime');\n"
                    "  Label1.Caption := IntToStr(TTS_GetSpeed) + ' ' + IntToStr(TTS_GetEngines.Count);\n"
                    "end.");
    ASSERT_EQ(r.run(), "") << r.compileErrors();
    if (r.component("Label1").text("Caption") == "none")
        GTEST_SKIP() << "eSpeak NG has no voice here";
    // The speed reads back as 200; the count of engines follows the space.
    EXPECT_EQ(r.component("Label1").text("Caption").substr(0, 4), "200 ");
    std::error_code ec;
    EXPECT_GT(fs::file_size(wav, ec), 8000u); // a second of speech or more
}

// The runtime built without sound output skips every audio call: no handle, the play list stays off.
TEST(PlayerNoBass, SkipsEveryAudioCall)
{
    lmbtest::TempHome home;
    writeWav(home.root() / "a.wav", 200);
    // Everything runs in Form1OnCreate, and the exit code reports the outcome: 41 if the play list
    // became active, otherwise 50 plus PlayMusic's handle plus Ord(SoundCardInstalled). 50
    // therefore means handle 0 and no sound card.
    const fs::path project = lmbtest::packProject(home.root(), "nobass",
                                                  {kForm,
                                                   "procedure Form1OnCreate(Sender: TObject);\n"
                                                   "begin\n"
                                                   "  InternalPlayList.Add(" +
                                                       quoted(home.root() / "a.wav") +
                                                       ");\n"
                                                       "  InternalPlayList.Active := True;\n"
                                                       "  if InternalPlayList.Active then ExitProcess(41);\n"
                                                       "  ExitProcess(50 + PlayMusic(" +
                                                       quoted(home.root() / "a.wav") +
                                                       ") + Ord(SoundCardInstalled));\n"
                                                       "end;\n",
                                                   {}});
    // A separate binary built without sound output, run with the scratch home as its working
    // directory.
    EXPECT_EQ(
        lmbtest::runProgram(lmbtest::distDir() / "PlayerNoBass.bin", {project.string()}, home.root()).status,
        50);
}

} // namespace

namespace {

// The media samples: a picture of each with /SNAPSHOT, and a run that checks what its script did
// (the play list has gone round its entries; the media panel knows its tone's length and the web
// browser shows the embedded page).
std::map<std::string, std::string> runSample(const std::string& name, const std::vector<std::string>& labels)
{
    const fs::path sample = lmbtest::distDir() / "Samples" / (name + ".lmb");
    // Stays empty when load or compile fails, so the caller's size check fails.
    std::map<std::string, std::string> out;
    player::PlayerSession session(true);
    session.setOffscreen(true);
    if (!session.load(player::ProjectLocation{sample, 0, false, {}}) || !session.compile())
        return out;
    session.prepare();
    // 2.5 s after the form is shown, the captions are copied and the session is stopped with code
    // 0. Labels that are not found are left out of the map.
    session.setShownHook([&](player::FormWindow&) {
        QTimer::singleShot(2500, &session, [&] {
            for (const std::string& l : labels)
                if (vcl::Component* c = session.form()->findComponent(l))
                    out[l] = c->text("Caption");
            session.stop(0);
        });
    });
    // Returns after stop, by which time out is filled.
    session.runMainBlock();
    return out;
}

TEST(Samples, MediaSamplesRunAndDoWhatTheySay)
{
    lmbtest::TempHome home;
    // First each sample runs in the player binary, which must exit with 0 and write a PNG wider
    // than 300 pixels.
    for (const char* name : {"PlayList", "MediaPage"}) {
        const fs::path png = home.root() / (std::string(name) + ".png");
        const auto run =
            lmbtest::runProgram(lmbtest::distDir() / "player",
                                {"/SNAPSHOT=" + png.string(), "/SNAPSHOTDELAY=500",
                                 (lmbtest::distDir() / "Samples" / (std::string(name) + ".lmb")).string()},
                                home.root());
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_TRUE(QImage(QString::fromStdString(png.string())).width() > 300) << name;
    }

    // The in-process runs that follow need the Qt application and the temporary app directory.
    qtApp();
    platform::TemporaryFiles::instance().createAppDir();
    const auto list = runSample("PlayList", {"NowLabel", "CountLabel", "FormatLabel"});
    ASSERT_EQ(list.size(), 3u);
    // Without an engine the sample itself reports that there is no sound output.
    if (!player::audio::engine().running()) {
        EXPECT_EQ(list.at("NowLabel"), "Now playing: nothing (no sound output)");
    } else {
        EXPECT_EQ(list.at("NowLabel").rfind("Now playing: tone", 0), 0u) << list.at("NowLabel");
        const std::string count = list.at("CountLabel");
        ASSERT_EQ(count.rfind("Entries started: ", 0), 0u) << count;
        // 17 is the length of "Entries started: ".
        EXPECT_GE(std::stoi(count.substr(17)), 4); // half-second tones for 2.5 seconds, round the list
        EXPECT_EQ(list.at("FormatLabel"), "WAV, 64 kbit/s");
    }

    const auto page = runSample("MediaPage", {"LengthLabel", "PageLabel", "PlayerLabel"});
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page.at("PageLabel"), "Page: About this sample");
    const std::string length = page.at("LengthLabel");
    // Temporary files are removed before the possible skip, so they are cleaned up either way.
    platform::TemporaryFiles::instance().removeAll();
    if (length.rfind("Error", 0) == 0)
        GTEST_SKIP() << "Qt Multimedia cannot open the sample's tone here: " << length;
    EXPECT_EQ(length, "Length: 2000 ms");
    EXPECT_EQ(page.at("PlayerLabel"), "Media player: tone.wav, 2 s");
}

} // namespace
