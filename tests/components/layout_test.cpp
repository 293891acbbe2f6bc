// Where the form puts its controls: Align in the class library's order, Anchors when a parent is
// resized, AutoSize, Constraints, client areas of containers, and bounds written back into the model.
#include "view_test_util.h"

#include <gtest/gtest.h>

using namespace viewtest;

namespace {

// The model's bounds are relative to the parent, as the comparison in the Align test shows,
// whereas `componentRect` is in view coordinates.
QRect modelRect(const vcl::Component& c)
{
    return QRect(static_cast<int>(c.integer("Left")), static_cast<int>(c.integer("Top")),
                 static_cast<int>(c.integer("Width")), static_cast<int>(c.integer("Height")));
}

// `props` must already be indented by four spaces and end each line with a newline, to sit inside
// this two-space object block.
std::string panel(const std::string& name, const std::string& props)
{
    return "  object " + name + ": TPanel\n" + props + "  end\n";
}

// `name` becomes the suffix of the test name through the lambda at the end of the instantiation,
// so it must be a valid test name. `expected` holds view-coordinate rectangles keyed by component
// name.
struct AlignCase {
    const char* name;
    std::string body;
    std::vector<std::pair<const char*, QRect>> expected;
};

class AlignTable : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignTable, ControlsTakeTheirShareInOrder)
{
    const AlignCase& c = GetParam();
    const Rendered r = render(formWith(c.body));
    for (const auto& [name, rect] : c.expected) {
        const vcl::Component& comp = r.component(name);
        EXPECT_EQ(r.view->componentRect(comp), rect) << name;
        // The model says the same (relative to the parent), so scripts and the inspector read where
        // the control is.
        const QPoint parentOrigin = r.view->componentRect(*comp.parent()).topLeft();
        // Shifting the view rectangle by the parent's view origin must give the model's
        // parent-relative bounds. For the panel at 10,10 its child at 15,15 is stored as 5,5.
        EXPECT_EQ(modelRect(comp), rect.translated(-parentOrigin)) << name;
    }
}

// In all_five the client area is 400x300. T takes rows 0 to 40 and B rows 270 to 300, leaving a
// middle of 300 - 40 - 30 = 230. L takes columns 0 to 50 and R columns 340 to 400, so C gets 290 x
// 230 at 50,40. In inside_bevels the 200x100 panel loses 5 on each side, 3 from BorderWidth and
// the other 2 from the bevels, which gives 190x90. In form_border, 400 - 2*7 = 386 and 300 - 2*7 =
// 286.
INSTANTIATE_TEST_SUITE_P(
    Layout, AlignTable,
    ::testing::Values(
        // Top and bottom take the full width first, left and right share what is between them, the
        // client control takes the rest; the stacking order does not matter.
        AlignCase{"all_five",
                  panel("C", "    Align = alClient\n") + panel("L", "    Align = alLeft\n    Width = 50\n") +
                      panel("B", "    Align = alBottom\n    Height = 30\n") +
                      panel("R", "    Align = alRight\n    Width = 60\n") +
                      panel("T", "    Align = alTop\n    Height = 40\n"),
                  {{"T", QRect(0, 0, 400, 40)},
                   {"B", QRect(0, 270, 400, 30)},
                   {"L", QRect(0, 40, 50, 230)},
                   {"R", QRect(340, 40, 60, 230)},
                   {"C", QRect(50, 40, 290, 230)}}},
        // Two top-aligned controls stack in the order of their Top values.
        AlignCase{"two_tops",
                  panel("Second", "    Top = 100\n    Height = 20\n    Align = alTop\n") +
                      panel("First", "    Top = 5\n    Height = 30\n    Align = alTop\n"),
                  {{"First", QRect(0, 0, 400, 30)}, {"Second", QRect(0, 30, 400, 20)}}},
        // Inside a panel the bevels and the border width are kept clear.
        AlignCase{"inside_bevels",
                  "  object P: TPanel\n    Left = 10\n    Top = 10\n    Width = 200\n    Height = 100\n"
                  "    BevelInner = bvLowered\n    BorderWidth = 3\n" +
                      panel("In", "    Align = alClient\n") + "  end\n",
                  {{"In", QRect(10 + 5, 10 + 5, 190, 90)}}},
        // A form's BorderWidth keeps aligned controls off its edge.
        AlignCase{"form_border",
                  "  BorderWidth = 7\n" + panel("C", "    Align = alClient\n"),
                  {{"C", QRect(7, 7, 386, 286)}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, AnchorsFollowTheParentsResize)
{
    // P grows from 200x100 to 260x130, by 60 and 30. Fixed has no Anchors, keeps left and top, and
    // stays put. Right is anchored right and moves from Left 150 to 210. Both stretches from
    // 100x20 to 160x50.
    Rendered r = render(formWith(
        "  object P: TPanel\n    Left = 0\n    Top = 0\n    Width = 200\n    Height = 100\n"
        "    object Fixed: TPanel\n      Left = 10\n      Top = 10\n      Width = 20\n      Height = 20\n    "
        "end\n"
        "    object Right: TPanel\n      Left = 150\n      Top = 10\n      Width = 20\n      Height = 20\n"
        "      Anchors = [akTop, akRight]\n    end\n"
        "    object Both: TPanel\n      Left = 10\n      Top = 50\n      Width = 100\n      Height = 20\n"
        "      Anchors = [akLeft, akTop, akRight, akBottom]\n    end\n"
        "  end\n"));
    r.component("P").setInteger("Width", 260);
    r.component("P").setInteger("Height", 130);
    EXPECT_EQ(modelRect(r.component("Fixed")), QRect(10, 10, 20, 20));
    EXPECT_EQ(modelRect(r.component("Right")), QRect(210, 10, 20, 20));
    EXPECT_EQ(modelRect(r.component("Both")), QRect(10, 50, 160, 50));
    // P sits at 0,0 on the form, so the view rectangle equals the model's bounds here.
    EXPECT_EQ(r.view->componentRect(r.component("Both")), QRect(10, 50, 160, 50));
}

TEST(Layout, AutoSizedLabelsFitTheirText)
{
    Rendered r = render(
        formWith("  object Short: TLabel\n    Left = 8\n    Top = 8\n    Caption = 'Hi'\n  end\n"
                 "  object Long: TLabel\n    Left = 8\n    Top = 40\n"
                 "    Caption = 'A much longer caption than the other one'\n  end\n"
                 "  object Wrapped: TLabel\n    Left = 8\n    Top = 80\n    Width = 60\n    WordWrap = True\n"
                 "    Caption = 'several words that cannot fit on one line'\n  end\n"
                 "  object Fixed: TLabel\n    Left = 8\n    Top = 200\n    Width = 30\n    Height = 13\n"
                 "    AutoSize = False\n    Caption = 'A caption wider than the label'\n  end\n"));
    // Widths and heights come from the metrics of the font the view actually uses, so the expected
    // values follow the platform's fonts.
    const QFontMetrics fm(r.viewOf("Short").viewFont());
    const int line = fm.height();
    EXPECT_EQ(r.component("Short").integer("Width"), fm.horizontalAdvance("Hi"));
    EXPECT_EQ(r.component("Short").integer("Height"), line);
    // Only a loose bound, since glyph widths vary between fonts.
    EXPECT_GT(r.component("Long").integer("Width"), 4 * r.component("Short").integer("Width"));
    // Word wrap keeps the width and grows the height by whole lines.
    EXPECT_EQ(r.component("Wrapped").integer("Width"), 60);
    EXPECT_GE(r.component("Wrapped").integer("Height"), 3 * line);
    // With AutoSize False, the given 30x13 stays even though the caption is wider.
    EXPECT_EQ(modelRect(r.component("Fixed")), QRect(8, 200, 30, 13));

    // A new caption resizes the label at once.
    r.component("Short").setText("Caption", "Hello there");
    EXPECT_EQ(r.component("Short").integer("Width"), fm.horizontalAdvance("Hello there"));
}

TEST(Layout, ConstraintsHoldTheSize)
{
    Rendered r =
        render(formWith(panel("P", "    Width = 500\n    Height = 5\n    Constraints.MaxWidth = 120\n"
                                   "    Constraints.MinHeight = 30\n")));
    // Width 500 is clamped down to MaxWidth 120, and Height 5 is raised to MinHeight 30.
    EXPECT_EQ(modelRect(r.component("P")).size(), QSize(120, 30));
}

TEST(Layout, HiddenControlsAreAbsentWhenRunningAndShownWhileDesigning)
{
    // Client's Left = 100 has no effect on its position, since alClient places it.
    const std::string text =
        formWith(panel("Hidden", "    Left = 10\n    Top = 10\n    Width = 50\n    Height = 50\n"
                                 "    Color = clRed\n    Visible = False\n") +
                 panel("Top", "    Align = alTop\n    Height = 100\n    Visible = False\n") +
                 panel("Client", "    Align = alClient\n    Color = clBlue\n    Left = 100\n"));
    const Rendered run = render(text, components::ViewMode::Run);
    EXPECT_TRUE(run.viewOf("Hidden").isHidden());
    // A hidden aligned control takes no room while the form runs.
    EXPECT_EQ(run.view->componentRect(run.component("Client")).top(), 0);
    EXPECT_EQ(run.pixel(200, 150), QColor(Qt::blue));

    const Rendered design = render(text, components::ViewMode::Design);
    EXPECT_FALSE(design.viewOf("Hidden").isHidden());
    // While designing, the hidden top panel keeps its 100 pixels, so Client starts below it.
    EXPECT_EQ(design.view->componentRect(design.component("Client")).top(), 100);
}

TEST(Layout, OutlandishBoundsAreHeldToSaneValues)
{
    // Values a damaged or hostile file may carry: drawn clamped, never a crash or a huge allocation.
    const Rendered r = render(formWith(
        panel("Huge", "    Left = 2147483647\n    Top = -2147483648\n    Width = 2147483647\n    Height = "
                      "2147483647\n") +
            panel("Negative", "    Left = 5\n    Top = 5\n    Width = -100\n    Height = -2147483648\n") +
            "  object L: TLabel\n    Left = 0\n    Top = 0\n    Font.Height = -100000\n    Caption = 'x'\n  "
            "end\n"
            "  object Z: TLabel\n    Left = 0\n    Top = 0\n    Font.Height = 0\n    Caption = 'x'\n  end\n",
        "  Width = 2147483647\n  Height = 2147483647\n"));
    // The view size is capped at 4096 in each direction, whatever the form's 2147483647 Width and
    // Height ask for.
    const QSize s = r.view->size();
    EXPECT_LE(s.width(), 4096);
    EXPECT_LE(s.height(), 4096);
    EXPECT_FALSE(r.image().isNull());
    // Negative sizes collapse to 0x0. An extreme Font.Height gives a pixel size of at most 1000,
    // and Font.Height 0 still gives a readable size above 5.
    EXPECT_EQ(r.viewOf("Negative").size(), QSize(0, 0));
    EXPECT_LE(r.viewOf("Huge").width(), 32767);
    EXPECT_LE(r.viewOf("L").viewFont().pixelSize(), 1000);
    EXPECT_GT(r.viewOf("Z").viewFont().pixelSize(), 5);
}

TEST(Layout, ScaledFormsFollowTheirPixelsPerInch)
{
    const Rendered r =
        render(formWith(panel("P", "    Left = 20\n    Top = 40\n    Width = 120\n    Height = 60\n"),
                        "  PixelsPerInch = 120\n"));
    // The scale is 0.8 for PixelsPerInch 120. The panel's 20,40,120,60 become 16,32,96,48, and the
    // 400x300 form becomes 320x240.
    EXPECT_DOUBLE_EQ(r.view->scale(), 0.8);
    EXPECT_EQ(r.view->componentRect(r.component("P")), QRect(16, 32, 96, 48));
    EXPECT_EQ(r.view->size(), QSize(320, 240));
}

TEST(Layout, LookupsForTheDesigner)
{
    const Rendered r = render(
        formWith("  object Box: TGroupBox\n    Left = 10\n    Top = 10\n    Width = 200\n    Height = 150\n"
                 "    object Inner: TButton\n      Left = 20\n      Top = 30\n    end\n  end\n"
                 "  object Deco: TShape\n    Left = 300\n    Top = 10\n  end\n"
                 "  object Timer1: TTimer\n    Left = 350\n    Top = 200\n  end\n"),
        components::ViewMode::Design);
    // Inner lies at Box's 10,10 plus its own 20,30, which gives 30,40. 75x25 is the size the
    // button gets without Width and Height.
    EXPECT_EQ(r.view->componentRect(r.component("Inner")), QRect(30, 40, 75, 25));
    // `componentAt` gives the deepest component under the point, and `containerAt` gives the
    // container that would take a drop there. A point on the shape gives the form as container, so
    // the shape is not one.
    EXPECT_EQ(r.view->componentAt(QPoint(35, 45)), &r.component("Inner"));
    EXPECT_EQ(r.view->containerAt(QPoint(35, 45)), &r.component("Box"));
    EXPECT_EQ(r.view->componentAt(QPoint(15, 140)), &r.component("Box"));
    EXPECT_EQ(r.view->componentAt(QPoint(310, 20)), &r.component("Deco"));
    EXPECT_EQ(r.view->containerAt(QPoint(310, 20)), r.form.get());
    // The non-visual timer is found at its position while designing.
    EXPECT_EQ(r.view->componentAt(QPoint(360, 210)), &r.component("Timer1"));
    // An empty spot on the form gives the form itself, and a point outside the view gives nullptr.
    EXPECT_EQ(r.view->componentAt(QPoint(5, 290)), r.form.get());
    EXPECT_EQ(r.view->componentAt(QPoint(-1, 5)), nullptr);
}

} // namespace
