// The pack components while a form runs in this process with its views: the picture show's
// transitions and their events, the credits and the marquee on their timers, the text fader's end and
// Reset, the hover label's colours, sounds and file to run.
#include "components/form_view.h"
#include "components/view_commands.h"
#include "platform/temp_files.h"
#include "player/bindings/sound_hook.h"
#include "player/exit_codes.h"
#include "player/player_session.h"
#include "runtime_fixture.h"
#include "support/packed_project.h"

#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The named component of the running form, found by its Name.
vcl::Component& part(player::PlayerSession& s, const char* name)
{
    return *s.form()->findComponent(name);
}

// The widget the form view created for that component.
QWidget* viewOf(player::PlayerSession& s, const char* name)
{
    return s.formView()->viewOf(part(s, name));
}

// Processes events until `done` or five seconds have passed.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    // Events are handled in slices of at most 10 ms so the five-second limit is checked often.
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Runs a project of `form` and `script`; `drive` runs once the form is shown, then the form closes.
void runLive(const char* form, const char* script, const std::function<void(player::PlayerSession&)>& drive)
{
    // The Qt application must exist before any session or widget is made.
    playertest::qtApp();
    lmbtest::TempHome home;
    platform::TemporaryFiles::instance().createAppDir();
    const auto file = lmbtest::packProject(home.root(), "pack", {form, script, {}});
    player::PlayerSession session(true);
    session.setOffscreen(true);
    ASSERT_TRUE(session.load({file, 0, false, {}}));
    ASSERT_TRUE(session.compile());
    session.prepare();
    // Closing right after drive returns ends runMainBlock. An ASSERT that fails inside drive only
    // leaves drive, so the form still closes.
    session.setShownHook([&](player::FormWindow& w) {
        drive(session);
        w.requestClose();
    });
    EXPECT_EQ(session.runMainBlock(), player::kExitNormal);
    // Deletes the unpacked project so later tests start from an empty app dir.
    platform::TemporaryFiles::instance().removeAll();
}

// Image1 is a hidden 12 by 8 canvas the script paints and copies into the show. With Stretch on,
// the copy fills the 120 by 80 show, so its middle pixel at (60, 40) carries the painted colour.
const char* const kPicShowForm = R"(object Form1: TForm
  ClientWidth = 200
  ClientHeight = 150
  object PicShow1: TPicShow
    Left = 0
    Top = 0
    Width = 120
    Height = 80
    BGMode = bmNone
    Delay = 5
    Step = 10
    Stretch = True
  end
  object Image1: TImage
    Left = 130
    Top = 0
    Width = 12
    Height = 8
    Visible = False
  end
  object Label1: TLabel
    Left = 0
    Top = 100
    Caption = ''
  end
end
)";

// Each OnStop starts the next run until five have run. The log then opens with Empty, "True " at
// start, and each run adds Busy right after Execute followed by " changes progress busy;". Runs
// alternate blue and red, so run 4 leaves the show blue.
const char* const kPicShowScript =
    "var Changes, Run: Integer; Log: string;\n"
    "procedure Paint(C: TColor);\n"
    "begin\n"
    "  Image1.Canvas.Brush.Color := C;\n"
    "  Image1.Canvas.FillRect(Rect(0, 0, 12, 8));\n"
    "  PicShow1.Picture.Assign(Image1.Picture);\n"
    "end;\n"
    "procedure StartRun;\n"
    "begin\n"
    "  case Run of\n"
    "    0: begin PicShow1.Style := 1; Paint(clBlue); end;\n"
    "    1: begin PicShow1.Style := 37; Paint(clRed); end;\n"
    "    2: begin PicShow1.Style := 75; PicShow1.Reverse := True; Paint(clBlue); end;\n"
    "    3: begin PicShow1.Style := 112; Paint(clRed); end;\n"
    "    4: begin PicShow1.Style := 150; Paint(clBlue); end;\n"
    "  end;\n"
    "  Changes := 0;\n"
    "  PicShow1.Execute;\n"
    "  Log := Log + BoolToStr(PicShow1.Busy);\n"
    "end;\n"
    "procedure ShowChanged(Sender: TObject);\n"
    "begin\n"
    "  Changes := Changes + 1;\n"
    "end;\n"
    "procedure ShowStopped(Sender: TObject);\n"
    "begin\n"
    "  Log := Log + ' ' + IntToStr(Changes) + ' ' + IntToStr(PicShow1.Progress) +\n"
    "    ' ' + BoolToStr(PicShow1.Busy) + ';';\n"
    "  Run := Run + 1;\n"
    "  if Run < 5 then StartRun else Label1.Caption := Log;\n"
    "end;\n"
    "procedure Form1OnCreate(Sender: TObject);\n"
    "begin\n"
    "  PicShow1.OnChange := @ShowChanged;\n"
    "  PicShow1.OnStop := @ShowStopped;\n"
    "  Log := BoolToStr(PicShow1.Empty) + ' ';\n"
    "  StartRun;\n"
    "end;\n";

// The pixel at the centre of the stretched picture show in a snapshot of the whole form.
QColor middleOf(player::PlayerSession& s)
{
    return s.formView()->snapshot().pixelColor(60, 40);
}

// Calls a member through the view's command interface. The answer stays -1 when the member returns
// nothing, as with Execute and Stop, and Busy or Empty give 1 or 0. The check fails, naming the
// member, when the view has no such command or it fails.
std::int64_t command(player::PlayerSession& s, const char* name, const char* member)
{
    auto* v = dynamic_cast<components::ViewCommands*>(viewOf(s, name));
    std::int64_t answer = -1;
    EXPECT_TRUE(v && v->runCommand(member, {}, answer)) << member;
    return answer;
}

// Styles from across the table, forwards and backwards, one after the other from the OnStop
// handler: each one runs ten frames (one OnChange each), ends at Progress 100 and shows the new
// picture. Stop ends a transition where it is; Clear empties the show.
TEST(PackComponents, PictureShowTransitionsReachTheirLastFrame)
{
    runLive(kPicShowForm, kPicShowScript, [](player::PlayerSession& s) {
        vcl::Component& label = part(s, "Label1");
        // Label1 gets its caption only after the fifth OnStop, so a non-empty caption marks the
        // end of all runs.
        ASSERT_TRUE(waitFor([&] { return !label.text("Caption").empty(); }));
        EXPECT_EQ(label.text("Caption"), "True True 10 100 False;True 10 100 False;True 10 100 False;"
                                         "True 10 100 False;True 10 100 False;");
        EXPECT_EQ(middleOf(s), QColor(Qt::blue));
        // The last picture painted is still loaded, so the show is not empty.
        EXPECT_EQ(command(s, "PicShow1", "Empty"), 0);

        // A slow transition stopped half-way stays where it was.
        vcl::Component& show = part(s, "PicShow1");
        // With a 1000 ms delay, no frame is due before Stop, which is why Progress is still 0.
        show.setInteger("Delay", 1000);
        show.setInteger("Style", 1);
        EXPECT_EQ(command(s, "PicShow1", "Execute"), -1);
        EXPECT_EQ(command(s, "PicShow1", "Busy"), 1);
        EXPECT_EQ(command(s, "PicShow1", "Stop"), -1);
        EXPECT_EQ(command(s, "PicShow1", "Busy"), 0);
        EXPECT_EQ(show.integer("Progress"), 0);
        command(s, "PicShow1", "Clear");
        EXPECT_EQ(command(s, "PicShow1", "Empty"), 1);
        // After Clear, the show no longer draws the blue picture.
        EXPECT_NE(middleOf(s), QColor(Qt::blue));
    });
}

// The marquee's text holds '|', which StripControlCodes removes from CurrentOutput. The fader has
// two lines and RepeatCount 1.
const char* const kAnimatedForm = R"(object Form1: TForm
  ClientWidth = 300
  ClientHeight = 200
  object Credits1: TScrollingCredits
    Left = 0
    Top = 0
    Width = 150
    Height = 60
    Animate = True
    Interval = 10
    Credits.Strings = (
      'One'
      'Two'
      'Three')
  end
  object Marquee1: TMarquee
    Left = 0
    Top = 70
    Width = 150
    Height = 24
    Active = True
    ScrollDelay = 10
    ScrollAmount = 3
    StripControlCodes = True
    ScrollText = 'Hello|world'
  end
  object Fader1: TTextFader
    Left = 160
    Top = 0
    Width = 130
    Height = 40
    Active = True
    FadeDelay = 10
    FadeStep = 50
    LineDelay = 10
    RepeatCount = 1
    Lines.Strings = (
      'a'
      'b')
  end
  object Label1: TLabel
    Left = 0
    Top = 120
    Caption = ''
  end
  object Label2: TLabel
    Left = 0
    Top = 150
    Caption = ''
  end
end
)";

// The credits log each line and stop animating after the last one. The fader's handler counts
// completions and calls Reset on the first, so a second OnComplete must follow. ReapeatedCount is
// the member name as spelled.
const char* const kAnimatedScript =
    "var Seen: string; Completed: Integer;\n"
    "procedure CreditShown(Sender: TObject; CreditText: String);\n"
    "begin\n"
    "  Seen := Seen + CreditText + ',';\n"
    "end;\n"
    "procedure CreditsEnded(Sender: TObject);\n"
    "begin\n"
    "  Label1.Caption := Seen;\n"
    "  Credits1.Animate := False;\n"
    "end;\n"
    "procedure FaderDone(Sender: TObject);\n"
    "begin\n"
    "  Completed := Completed + 1;\n"
    "  Label2.Caption := IntToStr(Completed) + ' ' + IntToStr(Fader1.ReapeatedCount)\n"
    "    + ' ' + Marquee1.CurrentOutput;\n"
    "  if Completed = 1 then Fader1.Reset;\n"
    "end;\n"
    "procedure Form1OnCreate(Sender: TObject);\n"
    "begin\n"
    "  Credits1.OnShowCredit := @CreditShown;\n"
    "  Credits1.AfterLastCredit := @CreditsEnded;\n"
    "  Fader1.OnComplete := @FaderDone;\n"
    "end;\n";

// The credits announce each line once as it scrolls in and raise AfterLastCredit when the last one
// has gone; the fader raises OnComplete after its repetitions and starts again on Reset; the marquee
// moves on its timer and reports the text it shows.
TEST(PackComponents, CreditsMarqueeAndFaderRunOnTheirTimersAndRaiseTheirEvents)
{
    runLive(kAnimatedForm, kAnimatedScript, [](player::PlayerSession& s) {
        // The marquee's strip is captured before any waiting so it can be compared once its timer
        // has run.
        const QImage first = s.formView()->snapshot().copy(0, 70, 150, 24);
        ASSERT_TRUE(waitFor([&] { return !part(s, "Label1").text("Caption").empty(); }));
        EXPECT_EQ(part(s, "Label1").text("Caption"), "One,Two,Three,");
        // Waiting for "2 " means the fader completed again after its Reset.
        ASSERT_TRUE(waitFor([&] { return part(s, "Label2").text("Caption").starts_with("2 "); }));
        EXPECT_EQ(part(s, "Label2").text("Caption"), "2 1 Helloworld") << "Reset ran the lines again";
        EXPECT_NE(s.formView()->snapshot().copy(0, 70, 150, 24), first) << "the marquee moved";
    });
}

const char* const kHoverForm = R"(object Form1: TForm
  ClientWidth = 200
  ClientHeight = 100
  object Item1: TInteractiveLabel
    Left = 10
    Top = 10
    Width = 100
    Height = 20
    AutoSize = False
    Caption = 'MMMMMM'
    Font.Height = -20
    Font.Style = [fsBold]
    ColorNormal = clBlue
    ColorOnMouseOver = clRed
    ColorOnMouseClick = clLime
  end
  object Label1: TLabel
    Left = 10
    Top = 60
    Caption = ''
  end
end
)";

const char* const kHoverScript = "procedure Entered(Sender: TObject);\n"
                                 "begin\n"
                                 "  Label1.Caption := Label1.Caption + 'enter ';\n"
                                 "end;\n"
                                 "procedure Left(Sender: TObject);\n"
                                 "begin\n"
                                 "  Label1.Caption := Label1.Caption + 'leave ';\n"
                                 "end;\n"
                                 "procedure Form1OnCreate(Sender: TObject);\n"
                                 "begin\n"
                                 "  Item1.OnMouseEnter := @Entered;\n"
                                 "  Item1.OnMouseLeave := @Left;\n"
                                 "end;\n";

// Whether some pixel of the text is clearly of the colour's hue (text is drawn smoothed).
bool hasColor(const QImage& image, const QColor& color)
{
    // The channel that must dominate is red for Qt::red, green for Qt::green and blue for any
    // other colour.
    auto channel = [](const QColor& c, int i) { return i == 0 ? c.red() : i == 1 ? c.green() : c.blue(); };
    const int main = color == QColor(Qt::red) ? 0 : color == QColor(Qt::green) ? 1 : 2;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // A pixel counts when its main channel is above 150 and each other channel is more
            // than 100 below it. For blue, (30, 40, 220) counts, since 130 and 140 are both under
            // 220. A smoothed edge pixel such as (128, 128, 255) does not, since 228 is not under
            // 255.
            bool clear = channel(p, main) > 150;
            for (int i = 0; i < 3; ++i)
                clear = clear && (i == main || channel(p, i) + 100 < channel(p, main));
            if (clear)
                return true;
        }
    return false;
}

// The hover label: ColorNormal outside, ColorOnMouseOver inside, ColorOnMouseClick while pressed; its
// sounds go to the runtime's sound player when the file exists; its file runs on the release, even
// after the pointer left the label.
TEST(PackComponents, HoverLabelColoursSoundsAndFileToRun)
{
    // The sound and the program live in their own temporary home, separate from the one runLive
    // makes.
    lmbtest::TempHome files;
    const auto sound = files.root() / "enter.wav";
    // The sound file only needs to exist; its content is never played here, since the hook below
    // only records paths.
    std::ofstream(sound) << "RIFF";
    const auto marker = files.root() / "ran";
    const auto program = files.root() / "run.sh";
    // The script touches the marker, so the marker appearing shows the file was run.
    std::ofstream(program) << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    std::vector<std::string> played;
    // Every path sent to the sound player is recorded instead of played. The hook captures a
    // local, so it is cleared again before the test returns.
    player::setSoundPlayer([&](const std::string& f) { played.push_back(f); });

    runLive(kHoverForm, kHoverScript, [&](player::PlayerSession& s) {
        vcl::Component& item = part(s, "Item1");
        // These are set while the form runs, so the view must pick them up at run time.
        item.setText("PlayMusicOnMouseEnter", sound.string());
        item.setText("PlayMusicOnClick", (files.root() / "missing.wav").string());
        item.setText("RunFileOnClick", program.string());
        QWidget* v = viewOf(s, "Item1");
        // The label's own rectangle at (10, 10), 100 by 20, cut from a snapshot of the form.
        auto shot = [&] { return s.formView()->snapshot().copy(10, 10, 100, 20); };
        EXPECT_TRUE(hasColor(shot(), Qt::blue));

        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(v, &enter);
        EXPECT_TRUE(hasColor(shot(), Qt::red));
        // ColorOnMouseClick is clLime, checked here as Qt::green's pure green.
        QTest::mousePress(v, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(hasColor(shot(), Qt::green));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(v, &leave);
        EXPECT_TRUE(hasColor(shot(), Qt::blue));
        // The release is at (150, 50), outside the label after Leave, and the file must still run.
        QTest::mouseRelease(v, Qt::LeftButton, {}, QPoint(150, 50));
        EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(marker); })) << "RunFileOnClick";
        EXPECT_EQ(part(s, "Label1").text("Caption"), "enter leave ");
        // Only the enter sound is recorded; the click sound names a file that does not exist.
        EXPECT_EQ(played, std::vector<std::string>{sound.string()}) << "a missing file is not played";
    });
    player::setSoundPlayer({});
}

} // namespace
