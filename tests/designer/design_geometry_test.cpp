// The designer's arithmetic: snapping, the rectangle a dragged handle gives, and alignment.
#include "designer/design_geometry.h"

#include <gtest/gtest.h>

using namespace designer;

// clampStep keeps steps between 2 and 32, so -1 and 0 become 2, and 33 and 1000 become 32.
TEST(Grid, StepsAreKeptBetween2And32)
{
    for (auto [in, out] : {std::pair{-1, 2}, {0, 2}, {2, 2}, {8, 8}, {32, 32}, {33, 32}, {1000, 32}})
        EXPECT_EQ(GridSettings::clampStep(in), out) << in;
}

TEST(Grid, SnapsToTheNearestLine)
{
    struct Row {
        int v, step, out;
    };
    // Values round to the nearest multiple of the step. With step 8, the halfway value 4 goes up
    // to 8 and 12 goes to 16. Negatives also round to the nearest multiple, so -3 becomes 0 and -5
    // becomes -8. With step 10, 31 becomes 30.
    for (const Row r :
         {Row{0, 8, 0}, {3, 8, 0}, {4, 8, 8}, {12, 8, 16}, {-3, 8, 0}, {-5, 8, -8}, {31, 10, 30}})
        EXPECT_EQ(snapToStep(r.v, r.step), r.out) << r.v << " " << r.step;
}

TEST(Handles, AnEdgeDraggedPastTheOtherStopsThere)
{
    // The right edge is at 40 + 80 = 120. A Left handle dragged 200 to the right stops one pixel
    // short of it, at x 119 with width 1. Dragging Bottom up by 100 likewise leaves a height of 1.
    const QRect start(40, 40, 80, 40);
    EXPECT_EQ(resizedRect(start, Handle::Left, {200, 0}, nullptr), QRect(119, 40, 1, 40));
    EXPECT_EQ(resizedRect(start, Handle::Bottom, {0, -100}, nullptr), QRect(40, 40, 80, 1));
    // A TopRight drag of (-3, 2) pulls the right edge in by 3, giving width 77. It moves the top
    // down by 2, giving y 42 and height 38.
    EXPECT_EQ(resizedRect(start, Handle::TopRight, {-3, 2}, nullptr), QRect(40, 42, 77, 38));
    EXPECT_EQ(resizedRect(start, Handle::None, {10, 10}, nullptr), start);
}

TEST(Handles, FoundOnTheOutlineCornersFirst)
{
    // Both (10, 10) and (14, 14) fall inside overlapping handle squares, yet they resolve to the
    // corners, so corners are tested before edges. The middle of the top edge gives Top, and the
    // centre gives None.
    const QRect r(10, 10, 4, 4); // so small that the squares overlap
    EXPECT_EQ(handleAt(r, {10, 10}), Handle::TopLeft);
    EXPECT_EQ(handleAt(r, {14, 14}), Handle::BottomRight);
    EXPECT_EQ(handleAt(QRect(0, 0, 100, 50), {50, 0}), Handle::Top);
    EXPECT_EQ(handleAt(QRect(0, 0, 100, 50), {50, 25}), Handle::None);
}

// name becomes the test's suffix through the lambda at the end of INSTANTIATE_TEST_SUITE_P.
struct AlignRow {
    const char* name;
    HAlign h;
    VAlign v;
    std::vector<QRect> expected;
};

class Align : public testing::TestWithParam<AlignRow> {};

// Item 0 is the reference; all three share a parent whose client area is (0, 0, 400, 300).
TEST_P(Align, LinesUpTheSelection)
{
    const QRect parent(0, 0, 400, 300);
    const std::vector<AlignItem> items = {{QRect(100, 50, 40, 20), parent},
                                          {QRect(10, 150, 60, 30), parent},
                                          {QRect(300, 100, 20, 10), parent}};
    EXPECT_EQ(alignRects(items, GetParam().h, GetParam().v), GetParam().expected);
}

// In right_bottoms, the reference's right edge is 140 and its bottom is 70, so the 60 x 30 item
// lands at (80, 40). In centers, the reference centre is (120, 60). In center_in_window, each
// item, the reference included, is centred on the parent's centre (200, 150); for example, 40 x 20
// goes to (180, 140).
INSTANTIATE_TEST_SUITE_P(
    Rows, Align,
    testing::Values(
        AlignRow{"nothing",
                 HAlign::None,
                 VAlign::None,
                 {QRect(100, 50, 40, 20), QRect(10, 150, 60, 30), QRect(300, 100, 20, 10)}},
        AlignRow{"left_tops",
                 HAlign::LeftSides,
                 VAlign::Tops,
                 {QRect(100, 50, 40, 20), QRect(100, 50, 60, 30), QRect(100, 50, 20, 10)}},
        AlignRow{"right_bottoms",
                 HAlign::RightSides,
                 VAlign::Bottoms,
                 {QRect(100, 50, 40, 20), QRect(80, 40, 60, 30), QRect(120, 60, 20, 10)}},
        AlignRow{"centers",
                 HAlign::Centers,
                 VAlign::Centers,
                 {QRect(100, 50, 40, 20), QRect(90, 45, 60, 30), QRect(110, 55, 20, 10)}},
        // The outer two stay; across, the gaps are (310 - 120) / 2 = 95, down (130 - 60) / 2 = 35.
        AlignRow{"space_equally",
                 HAlign::SpaceEqually,
                 VAlign::SpaceEqually,
                 {QRect(165, 50, 40, 20), QRect(10, 150, 60, 30), QRect(300, 105, 20, 10)}},
        AlignRow{"center_in_window",
                 HAlign::CenterInWindow,
                 VAlign::CenterInWindow,
                 {QRect(180, 140, 40, 20), QRect(170, 135, 60, 30), QRect(190, 145, 20, 10)}}),
    [](const testing::TestParamInfo<AlignRow>& info) { return info.param.name; });
