// What the views draw: key pixels that show a property works, family by family.
#include "components/picture_data.h"
#include "components/view_look.h"
#include "view_test_util.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace viewtest;

namespace {

// Turns each byte into two uppercase hex digits, high half first, so a byte of 0xA5 becomes "A5"
// and the output is always twice the input's length; an empty input gives an empty string.
std::string hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The loop variable is unsigned char, so bytes above 0x7F give shift results from 8 to 15 and
    // still index inside the 16-digit table.
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// A picture value in text notation for `image` (as a stored bitmap).
std::string pictureData(const QImage& image)
{
    // The hex is wrapped in braces, the same notation the Picture.Data properties in the cases
    // below are written in.
    std::string out(1, '{');
    out += hex(components::encodePicture(image, components::GraphicData::Picture, "TBitmap"));
    out += '}';
    return out;
}

// Builds a picture whose four quarters have distinct colours, so a stretched, centred or shifted
// drawing shows which colour lands where.
QImage quarters(QSize size)
{
    // Red, green, blue and white quarters, so placement shows in the corners.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    // Halves round down and the right and bottom quarters take the remainder, so an odd size still
    // gets every pixel filled: for width 11, w is 5 and the right quarters are 6 wide. This
    // matters because a new QImage's data is uninitialised.
    const int w = size.width() / 2, h = size.height() / 2;
    p.fillRect(0, 0, w, h, Qt::red);
    p.fillRect(w, 0, size.width() - w, h, Qt::green);
    p.fillRect(0, h, w, size.height() - h, Qt::blue);
    p.fillRect(w, h, size.width() - w, size.height() - h, Qt::white);
    return img;
}

// One drawing check: name becomes the test's name, body is the form text of the controls, and
// expected lists points in form coordinates with the colour each must show.
struct PixelCase {
    const char* name;
    std::string body;
    std::vector<std::pair<QPoint, QColor>> expected;
};

class Pixels : public ::testing::TestWithParam<PixelCase> {};

// Renders the case's controls on a form and checks each listed pixel is within colorDistance 8 of
// its expected colour; the message gives the point and both colours in #rrggbb form.
TEST_P(Pixels, ShowTheProperty)
{
    const PixelCase& c = GetParam();
    // The form's own Color = clWhite is what the cases expect wherever no control paints, as in
    // the points beside a shape or inside a clear brush.
    const Rendered r = render(formWith(c.body, "  Color = clWhite\n"));
    const QImage img = r.image();
    for (const auto& [at, color] : c.expected)
        EXPECT_LE(colorDistance(img.pixelColor(at), color), 8)
            << "at " << at.x() << "," << at.y() << ": " << img.pixelColor(at).name().toStdString() << " not "
            << color.name().toStdString();
}

// Shared by the panel and progress bar cases, which both expect this system colour as their face.
const QColor kFace = components::systemColor(15);

// Worked points: in shape_brush the shape spans x 10 to 70, so (40,30) is brush red, (11,30) lies
// within the 3-pixel blue pen and (75,30) is the white form. In shape_circle the expectations mean
// the circle takes the 40-pixel height as its diameter and is centred, spanning x 40 to 80, so
// (20,30) and the corner point (43,13) stay white. In image_stretch each 5-pixel quarter grows to
// 50, and in image_center the 20-pixel picture sits at 40 to 60, leaving (10,10) white.
INSTANTIATE_TEST_SUITE_P(
    Look, Pixels,
    ::testing::Values(
        PixelCase{"shape_brush",
                  "  object S: TShape\n    Left = 10\n    Top = 10\n    Width = 60\n    Height = 40\n"
                  "    Brush.Color = clRed\n    Pen.Color = clBlue\n    Pen.Width = 3\n  end\n",
                  {{{40, 30}, Qt::red}, {{11, 30}, Qt::blue}, {{75, 30}, Qt::white}}},
        PixelCase{"shape_circle",
                  "  object S: TShape\n    Left = 10\n    Top = 10\n    Width = 100\n    Height = 40\n"
                  "    Shape = stCircle\n    Brush.Color = clRed\n  end\n",
                  {{{60, 30}, Qt::red}, {{43, 13}, Qt::white}, {{20, 30}, Qt::white}}},
        PixelCase{"shape_clear_brush",
                  "  object S: TShape\n    Left = 10\n    Top = 10\n    Width = 100\n    Height = 40\n"
                  "    Brush.Style = bsClear\n  end\n",
                  {{{60, 30}, Qt::white}, {{10, 30}, Qt::black}}},
        PixelCase{"panel_colour_and_system_colour",
                  "  object P: TPanel\n    Left = 0\n    Top = 0\n    Width = 100\n    Height = 50\n"
                  "    Color = clYellow\n    Caption = ''\n  end\n"
                  "  object Q: TPanel\n    Left = 0\n    Top = 60\n    Width = 100\n    Height = 50\n"
                  "    Caption = ''\n    BevelOuter = bvNone\n    Color = clBtnFace\n  end\n",
                  {{{50, 25}, Qt::yellow},
                   {{0, 0}, Qt::white},
                   {{99, 49}, components::systemColor(16)},
                   {{50, 85}, kFace}}},
        PixelCase{"bevel_lowered_box",
                  "  object B: TBevel\n    Left = 10\n    Top = 10\n    Width = 50\n    Height = 50\n  end\n",
                  {{{10, 30}, components::systemColor(16)},
                   {{59, 30}, components::systemColor(20)},
                   {{35, 35}, Qt::white}}},
        PixelCase{"image_stretch",
                  "  object I: TImage\n    Left = 0\n    Top = 0\n    Width = 100\n    Height = 100\n"
                  "    Stretch = True\n    Picture.Data = " +
                      pictureData(quarters(QSize(10, 10))) + "\n  end\n",
                  {{{10, 10}, Qt::red}, {{90, 10}, Qt::green}, {{10, 90}, Qt::blue}, {{90, 90}, Qt::white}}},
        PixelCase{"image_center",
                  "  object I: TImage\n    Left = 0\n    Top = 0\n    Width = 100\n    Height = 100\n"
                  "    Center = True\n    Picture.Data = " +
                      pictureData(quarters(QSize(20, 20))) + "\n  end\n",
                  {{{45, 45}, Qt::red}, {{55, 45}, Qt::green}, {{45, 55}, Qt::blue}, {{10, 10}, Qt::white}}},
        PixelCase{"image_undecodable_keeps_frame",
                  "  object I: TImage\n    Left = 0\n    Top = 0\n    Width = 100\n    Height = 100\n"
                  "    Picture.Data = {0A544D65746166696C650102030405}\n  end\n",
                  {{{50, 20}, Qt::white}}},
        PixelCase{"progress_bar_smooth",
                  "  object P: TProgressBar\n    Left = 0\n    Top = 0\n    Width = 102\n    Height = 20\n"
                  "    Min = 0\n    Max = 100\n    Position = 50\n    Smooth = True\n  end\n",
                  {{{20, 10}, components::systemColor(13)}, {{80, 10}, kFace}}},
        PixelCase{"check_and_radio_colour_behind_caption",
                  "  object C: TCheckBox\n    Left = 0\n    Top = 0\n    Width = 120\n    Height = 20\n"
                  "    Color = clRed\n    Caption = ''\n  end\n"
                  "  object R: TRadioButton\n    Left = 0\n    Top = 30\n    Width = 120\n    Height = 20\n"
                  "    Color = clBlue\n    Caption = ''\n  end\n",
                  {{{100, 10}, Qt::red}, {{100, 40}, Qt::blue}}},
        PixelCase{"label_not_transparent",
                  "  object L: TLabel\n    Left = 0\n    Top = 0\n    AutoSize = False\n    Width = 50\n"
                  "    Height = 20\n    Color = clLime\n    Caption = ''\n  end\n",
                  {{{25, 10}, Qt::green}}},
        PixelCase{
            "web_browser_placeholder_white",
            "  object W: TWebBrowser\n    Left = 0\n    Top = 0\n    Width = 216\n    Height = 70\n  end\n",
            {{{2, 2}, Qt::white}}},
        PixelCase{"media_player_black",
                  "  object M: TWindowsMediaPlayer\n    Left = 0\n    Top = 0\n  end\n",
                  {{{5, 5}, Qt::black}, {{310, 210}, Qt::black}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every gradient style runs from ColorBegin at its start to ColorEnd at its end (Reverse swaps them).
struct GradientCase {
    // Spliced into the form text as the Style value.
    const char* style;
    QPointF begin; // fractions of the control
    QPointF end;
};

class Gradients : public ::testing::TestWithParam<GradientCase> {};

// Each style is drawn twice, with Reverse off and on. The colour at the begin point must be within
// 24 of the start colour, and the colour at the end point within 24 of the end colour. This is a
// looser bound than the 8 used for single pixels.
TEST_P(Gradients, RunFromTheStartColourToTheEndColour)
{
    const GradientCase& c = GetParam();
    for (const bool reverse : {false, true}) {
        // The control is 201 by 101 so that fractions map onto whole pixels from 0 to 200 and 0 to
        // 100, and 0.5 lands on column 100 and row 50.
        const std::string body =
            std::string("  object G: TGradient\n    Left = 0\n    Top = 0\n    Width = 201\n") +
            "    Height = 101\n    ColorBegin = clRed\n    ColorEnd = clBlue\n    Style = " + c.style +
            "\n    Reverse = " + (reverse ? "True" : "False") + "\n  end\n";
        const Rendered r = render(formWith(body));
        const QImage img = r.image();
        auto at = [&](QPointF f) {
            // Fraction 1 gives 200 or 100, the last column or row, and std::min caps any larger
            // product at that edge; for example (1, 0.5) reads pixel (200, 50).
            return img.pixelColor(std::min(200, static_cast<int>(f.x() * 200)),
                                  std::min(100, static_cast<int>(f.y() * 100)));
        };
        // With Reverse on, the expected colours swap: the begin point must show blue and the end
        // point red.
        const QColor first = reverse ? Qt::blue : Qt::red;
        const QColor last = reverse ? Qt::red : Qt::blue;
        EXPECT_LE(colorDistance(at(c.begin), first), 24)
            << c.style << " begin " << at(c.begin).name().toStdString();
        EXPECT_LE(colorDistance(at(c.end), last), 24) << c.style << " end " << at(c.end).name().toStdString();
    }
}

// Points follow each style's shape: reflected styles end at the middle, radial and diamond styles
// start at their centre and end at a far corner, and diagonals run from one corner to the opposite
// one.
INSTANTIATE_TEST_SUITE_P(
    Look, Gradients,
    ::testing::Values(
        GradientCase{"gsCustom", {0, 0.5}, {1, 0.5}}, GradientCase{"gsLinearH", {0, 0.5}, {1, 0.5}},
        GradientCase{"gsLinearV", {0.5, 0}, {0.5, 1}}, GradientCase{"gsReflectedH", {0, 0.5}, {0.5, 0.5}},
        GradientCase{"gsReflectedV", {0.5, 1}, {0.5, 0.5}}, GradientCase{"gsDiagonalLF", {0, 0}, {1, 1}},
        GradientCase{"gsDiagonalLB", {0, 1}, {1, 0}}, GradientCase{"gsDiagonalRF", {1, 0}, {0, 1}},
        GradientCase{"gsDiagonalRB", {1, 1}, {0, 0}}, GradientCase{"gsRadialC", {0.5, 0.5}, {0, 0}},
        GradientCase{"gsRadialT", {0.5, 0}, {0, 1}}, GradientCase{"gsRadialB", {0.5, 1}, {1, 0}},
        GradientCase{"gsRadialL", {0, 0.5}, {1, 0}}, GradientCase{"gsRadialR", {1, 0.5}, {0, 1}},
        GradientCase{"gsRadialTL", {0, 0}, {1, 1}}, GradientCase{"gsRadialTR", {1, 0}, {0, 1}},
        GradientCase{"gsRadialBL", {0, 1}, {1, 0}}, GradientCase{"gsRadialBR", {1, 1}, {0, 0}},
        GradientCase{"gsArrowL", {0, 0.5}, {1, 0}}, GradientCase{"gsArrowR", {1, 0.5}, {0, 1}},
        GradientCase{"gsArrowU", {0.5, 0}, {0, 1}}, GradientCase{"gsArrowD", {0.5, 1}, {1, 0}},
        GradientCase{"gsDiamond", {0.5, 0.5}, {0, 0}}, GradientCase{"gsButterfly", {0, 0}, {0.5, 0}}),
    [](const auto& info) { return std::string(info.param.style); });

TEST(Look, FontsAndColoursFollowTheForm)
{
    // An unknown family falls back to an installed one; the system colours come from the classic
    // palette whatever the desktop's theme; ParentFont gives the parent's font.
    app();
    // Any family name, even one installed nowhere, must resolve to a non-empty family.
    EXPECT_FALSE(components::resolveFontFamily("No Such Family Anywhere").isEmpty());
    EXPECT_EQ(components::toQColor(0xFF00000F), QColor(0xD4, 0xD0, 0xC8));
    // The low byte is red, so 0x0000FF gives red rather than blue.
    EXPECT_EQ(components::toQColor(0x0000FF), QColor(Qt::red));
    // This value must convert to a fully transparent colour.
    EXPECT_EQ(components::toQColor(0x1FFFFFFF).alpha(), 0);
    // The panel sets its own font with ParentFont = False; the label inside has no font properties
    // of its own, so it takes the panel's.
    Rendered r = render(formWith("  object P: TPanel\n    Font.Height = -20\n    Font.Name = 'Arial'\n"
                                 "    Font.Style = [fsBold]\n    ParentFont = False\n"
                                 "    object L: TLabel\n      Caption = 'x'\n    end\n  end\n"));
    QFont f = r.viewOf("L").viewFont();
    // A Font.Height of -20 comes out as pixel size 20.
    EXPECT_EQ(f.pixelSize(), 20);
    EXPECT_TRUE(f.bold());
    // Changing the panel's font after rendering must reach the label's existing view: -30 gives
    // 30.
    r.component("P").setInteger("Font.Height", -30);
    EXPECT_EQ(r.viewOf("L").viewFont().pixelSize(), 30);
}

TEST(Look, CaptionsShowTheirText)
{
    // Text that a user must be able to read: present in the control's rectangle in both modes.
    const std::string body =
        "  object L: TLabel\n    Left = 10\n    Top = 10\n    Caption = '&Open the file'\n  end\n"
        "  object B: TBitBtn\n    Left = 10\n    Top = 40\n    Width = 100\n    Kind = bkOK\n  end\n"
        "  object S: TSpeedButton\n    Left = 10\n    Top = 80\n    Width = 80\n    Caption = 'Speed'\n  "
        "end\n"
        "  object G: TGroupBox\n    Left = 10\n    Top = 120\n    Width = 150\n    Height = 60\n    Caption "
        "= 'Group'\n  end\n"
        "  object F: TShockwaveFlash\n    Left = 180\n    Top = 10\n  end\n";
    // Each control is checked once in run mode and once in design mode.
    for (const auto mode : {components::ViewMode::Run, components::ViewMode::Design}) {
        const Rendered r = render(formWith(body), mode);
        const QImage img = r.image();
        // F has no Caption in its text and B only a Kind, so their dark pixels must come from what
        // those controls draw by themselves.
        for (const char* name : {"L", "B", "S", "G", "F"}) {
            const QRect rect = r.view->componentRect(r.component(name));
            // Counts pixels with a gray level below 80 inside the control's rectangle; QRect's
            // bottom() and right() are inclusive, hence the <= bounds. More than 10 are required,
            // so a handful of stray dark pixels does not pass.
            int dark = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    if (qGray(img.pixel(x, y)) < 80)
                        ++dark;
            EXPECT_GT(dark, 10) << name;
        }
    }
}

} // namespace

namespace {

// The skin's corner pixel is white, and white is the colour the test expects to be removed from
// the run-mode form's shape.
TEST(Look, AShapedFormCutsTheColourOfItsPicturesCorner)
{
    // A skin picture: white around a black disc; the white is cut out of the running form.
    QImage skin(40, 40, QImage::Format_RGB32);
    skin.fill(Qt::white);
    QPainter p(&skin);
    p.setBrush(Qt::black);
    p.drawEllipse(QRect(0, 0, 40, 40));
    // The painter must end before the picture is encoded, so the finished ellipse is in the image
    // that pictureData reads.
    p.end();
    const std::string body =
        "  object C: TCoolForm\n    Left = 0\n    Top = 0\n    Width = 40\n    Height = 40\n"
        "    Picture.Data = " +
        pictureData(skin) + "\n  end\n";
    const Rendered run = render(formWith(body), components::ViewMode::Run);
    // (1,1) lies outside the disc and (20,20) at its centre; (300,200), beyond the 40x40 picture,
    // must stay in the shape.
    const QRegion shape = run.view->shapeRegion();
    EXPECT_FALSE(shape.contains(QPoint(1, 1)));
    EXPECT_TRUE(shape.contains(QPoint(20, 20)));
    EXPECT_TRUE(shape.contains(QPoint(300, 200))); // the rest of the form stays
    // In design mode the form is not shaped at all: its region is empty.
    EXPECT_TRUE(render(formWith(body), components::ViewMode::Design).view->shapeRegion().isEmpty());
}

} // namespace
