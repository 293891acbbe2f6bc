// The special effects, each on a small generated picture through the slider value of the effects
// table, with a property its result must have; and the table's slider rules.
#include "tools/image_effects.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace tools;

namespace {

// 24 x 18: red across, green down, blue mixed; no two neighbours equal.
QImage pattern()
{
    // Red steps by 10 across (0 to 230) and green by 14 down (0 to 238), so no channel of red or
    // green reaches 255, and each column has a red value of its own.
    QImage image(24, 18, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 14, (x * 37 + y * 23) % 256));
    return image;
}

QImage plain(QRgb color)
{
    QImage image(24, 18, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QImage grayPattern()
{
    // The same pattern turned gray by the library's grayscale effect, for effects that must keep
    // or break grayness.
    return effects::grayscale(pattern());
}

// Sum of the differences between horizontal neighbours: lower for a smoother picture.
long long variation(const QImage& image)
{
    long long sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x) {
            const QRgb a = image.pixel(x - 1, y), b = image.pixel(x, y);
            sum +=
                std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    return sum;
}

// Checks every pixel pair; the first failure explains itself.
std::string eachPixel(const QImage& in, const QImage& out, const std::function<bool(QRgb, QRgb)>& ok)
{
    // A changed size is reported before any pixel is read, which also keeps the loops inside
    // `out`.
    if (in.size() != out.size())
        return "size changed";
    for (int y = 0; y < in.height(); ++y)
        for (int x = 0; x < in.width(); ++x)
            if (!ok(in.pixel(x, y), out.pixel(x, y)))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    // Empty: every pair passed.
    return {};
}

bool isGray(QRgb p)
{
    return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
}

int channel(QRgb p, int c)
{
    return c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p);
}

// Red, green and blue only; alpha is not compared.
bool allChannels(QRgb a, QRgb b, const std::function<bool(int, int)>& ok)
{
    for (int c = 0; c < 3; ++c)
        if (!ok(channel(a, c), channel(b, c)))
            return false;
    return true;
}

// Compares whole QRgb values, alpha included.
std::string same(const QImage& a, const QImage& b)
{
    return eachPixel(a, b, [](QRgb x, QRgb y) { return x == y; });
}

// One row of the parameterised test: the effect index and slider amount as given to applyEffect, a
// function that builds the input, and the property to check.
struct Case {
    const char* name;
    int effect;
    int amount;
    // A plain function pointer, which the captureless lambdas below convert to.
    QImage (*source)();
    // Empty when the result has the property, else what is wrong.
    std::function<std::string(const QImage& in, const QImage& out)> check;
};

std::string smoother(const QImage& in, const QImage& out)
{
    return variation(out) < variation(in) ? std::string() : "not smoother";
}

const Case kCases[] = {
    {"GaussianBlurSmooths", 0, 25, pattern, smoother},
    {"GaussianBlurKeepsPlain", 0, 100, [] { return plain(qRgb(40, 90, 200)); }, same},
    {"SplitBlurSmooths", 1, 25, pattern, smoother},
    {"SplitBlurKeepsPlain", 1, 100, [] { return plain(qRgb(40, 90, 200)); }, same},
    {"ColorNoiseStaysWithinAmount", 2, 10, pattern,
     [](const QImage& in, const QImage& out) {
         // Noise that left the picture unchanged would pass the bound, so no change at all counts
         // as failing.
         if (same(in, out).empty())
             return std::string("nothing changed");
         return eachPixel(in, out, [](QRgb a, QRgb b) {
             // At amount 10 each channel may move by at most 15.
             return allChannels(a, b, [](int x, int y) { return std::abs(x - y) <= 15; });
         });
     }},
    {"ColorNoiseColoursGray", 2, 25, grayPattern,
     [](const QImage&, const QImage& out) {
         // Checks the output alone: if every pixel is still gray the noise added no colour, which
         // fails.
         return eachPixel(out, out, [](QRgb p, QRgb) { return isGray(p); }).empty() ? "still gray"
                                                                                    : std::string();
     }},
    {"MonoNoiseKeepsGray", 3, 25, grayPattern,
     [](const QImage& in, const QImage& out) {
         if (same(in, out).empty())
             return std::string("nothing changed");
         // Mono noise may change brightness but must leave the three channels equal.
         return eachPixel(in, out, [](QRgb, QRgb b) { return isGray(b); });
     }},
    {"AntialiasSmooths", 4, 1, pattern, smoother},
    {"ContrastMovesAwayFromMiddle", 5, 25, pattern,
     [](const QImage& in, const QImage& out) {
         return eachPixel(in, out, [](QRgb a, QRgb b) {
             // Each channel ends no closer to 128 than it started: 100 may go to 90, never to 110.
             return allChannels(a, b, [](int x, int y) { return std::abs(y - 128) >= std::abs(x - 128); });
         });
     }},
    {"ContrastKeepsMiddleGray", 5, 100, [] { return plain(qRgb(128, 128, 128)); }, same},
    {"FisheyeKeepsCorners", 6, 50, pattern,
     [](const QImage& in, const QImage& out) {
         if (same(in, out).empty())
             return std::string("nothing changed");
         // The four corners of the 24 x 18 picture keep their colour while the pixels between them
         // move.
         for (QPoint p : {QPoint(0, 0), QPoint(23, 0), QPoint(0, 17), QPoint(23, 17)})
             if (in.pixel(p) != out.pixel(p))
                 return std::string("corner moved");
         return std::string();
     }},
    {"LightnessNeverDarkens", 7, 25, pattern,
     [](const QImage& in, const QImage& out) {
         return eachPixel(in, out, [](QRgb a, QRgb b) {
             // No channel of any pixel gets darker.
             return allChannels(a, b, [](int x, int y) { return y >= x && (x < 255 || y == 255); });
         });
     }},
    {"DarknessNeverLightens", 8, 25, pattern,
     [](const QImage& in, const QImage& out) {
         return eachPixel(in, out, [](QRgb a, QRgb b) {
             // No channel of any pixel gets lighter.
             return allChannels(a, b, [](int x, int y) { return y <= x && (x > 0 || y == 0); });
         });
     }},
    {"SaturationAtFullSlideIsGray", 9, 100, pattern,
     [](const QImage& in, const QImage& out) {
         // Amount 100 gives value 0 in the slider table below, which takes the colour away
         // completely.
         return eachPixel(in, out, [](QRgb, QRgb b) { return isGray(b); });
     }},
    {"SaturationKeepsGray", 9, 25, grayPattern, same},
    {"MosaicGivesConstantBlocks", 10, 20, pattern,
     [](const QImage&, const QImage& out) {
         // Value 10: blocks of 10 x 10, cut at the right and bottom edges.
         for (int y = 0; y < out.height(); ++y)
             for (int x = 0; x < out.width(); ++x)
                 if (out.pixel(x, y) != out.pixel(x / 10 * 10, y / 10 * 10))
                     return "pixel " + std::to_string(x) + "," + std::to_string(y);
         return std::string();
     }},
    {"TwistKeepsPlain", 11, 90, [] { return plain(qRgb(10, 20, 30)); }, same},
    {"TwistKeepsCorners", 11, 90, pattern,
     [](const QImage& in, const QImage& out) {
         if (same(in, out).empty())
             return std::string("nothing changed");
         return in.pixel(0, 0) == out.pixel(0, 0) && in.pixel(23, 17) == out.pixel(23, 17) ? std::string()
                                                                                           : "corner moved";
     }},
    {"SplitLightKeepsOrderAndEnds", 12, 40, pattern,
     [](const QImage& in, const QImage& out) {
         // Maps each red input to its red output; all pixels of a column share one red, and the
         // last row read wins.
         std::map<int, int> curve;
         for (int y = 0; y < in.height(); ++y)
             for (int x = 0; x < in.width(); ++x)
                 curve[qRed(in.pixel(x, y))] = qRed(out.pixel(x, y));
         int last = -1;
         // std::map visits inputs in rising order, so one pass checks that outputs never fall and
         // that 0 stays 0.
         for (auto [from, to] : curve) {
             if (to < last || (from == 0 && to != 0))
                 return "curve not monotone at " + std::to_string(from);
             last = to;
         }
         return std::string();
     }},
    {"TileRepeats", 13, 30, pattern,
     [](const QImage&, const QImage& out) {
         // Value 3: copies of 8 x 6.
         for (int y = 0; y + 6 < out.height(); ++y)
             for (int x = 0; x + 8 < out.width(); ++x)
                 if (out.pixel(x, y) != out.pixel(x + 8, y) || out.pixel(x, y) != out.pixel(x, y + 6))
                     return "pixel " + std::to_string(x) + "," + std::to_string(y);
         return std::string();
     }},
    {"SpotLightDarkensOutsideOnly", 14, 4, pattern,
     [](const QImage& in, const QImage& out) {
         // The spot is the ellipse in (4,4)-(12,12).
         if (in.pixel(8, 8) != out.pixel(8, 8))
             return std::string("centre changed");
         // Column 20 lies right of the spot, so its red must drop.
         if (qRed(out.pixel(20, 10)) >= qRed(in.pixel(20, 10)))
             return std::string("outside not darker");
         // And no channel anywhere gets brighter.
         return eachPixel(
             in, out, [](QRgb a, QRgb b) { return allChannels(a, b, [](int x, int y) { return y <= x; }); });
     }},
    {"TraceOfPlainIsWhite", 15, 50, [] { return plain(qRgb(90, 10, 200)); },
     [](const QImage& in, const QImage& out) {
         // A plain picture has no edges, so its trace is white everywhere.
         return eachPixel(in, out, [](QRgb, QRgb b) { return b == qRgb(255, 255, 255); });
     }},
    {"TraceIsGray", 15, 50, pattern,
     [](const QImage& in, const QImage& out) {
         return eachPixel(in, out, [](QRgb, QRgb b) { return isGray(b); });
     }},
    {"EmbossOfPlainIsMiddleGray", 16, 1, [] { return plain(qRgb(90, 10, 200)); },
     [](const QImage& in, const QImage& out) {
         // Embossing a plain picture gives 128 in every channel.
         return eachPixel(in, out, [](QRgb, QRgb b) { return b == qRgb(128, 128, 128); });
     }},
    {"SolorizeAtFullSlideInverts", 17, 100, pattern,
     [](const QImage& in, const QImage& out) {
         return eachPixel(in, out, [](QRgb a, QRgb b) {
             // At full slide every channel is inverted, except that 0 stays 0.
             return allChannels(a, b, [](int x, int y) { return y == (x > 0 ? 255 - x : 0); });
         });
     }},
    {"SolorizeAtLowSlideKeepsDarkValues", 17, 10, pattern,
     [](const QImage& in, const QImage& out) {
         // Threshold 230: values up to it stay.
         return eachPixel(in, out, [](QRgb a, QRgb b) {
             // Channels above 230 are inverted; the rest keep their value.
             return allChannels(a, b, [](int x, int y) { return x > 230 ? y == 255 - x : y == x; });
         });
     }},
    {"PosterizeLeavesFewLevels", 18, 25, pattern,
     [](const QImage&, const QImage& out) {
         // Step 64: at most four values per channel.
         for (int c = 0; c < 3; ++c) {
             // One set per channel: 256 / 64 gives at most four distinct values.
             std::set<int> levels;
             for (int y = 0; y < out.height(); ++y)
                 for (int x = 0; x < out.width(); ++x)
                     levels.insert(channel(out.pixel(x, y), c));
             if (levels.size() > 4)
                 return std::to_string(levels.size()) + " levels";
         }
         return std::string();
     }},
    {"GrayscaleGivesEqualChannels", 19, 1, pattern,
     [](const QImage& in, const QImage& out) {
         return eachPixel(in, out, [](QRgb, QRgb b) { return isGray(b); });
     }},
    {"InvertTwiceIsIdentity", 20, 1, pattern,
     [](const QImage& in, const QImage& out) {
         // The first inversion must change the picture, and the second must bring the input back
         // exactly.
         if (same(in, out).empty())
             return std::string("nothing changed");
         return same(in, applyEffect(20, out, 1));
     }},
};

// gtest prints a parameter through this PrintTo, so a failing case shows its name instead of raw
// bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class EffectProperty : public ::testing::TestWithParam<Case> {};

TEST_P(EffectProperty, Holds)
{
    const Case& c = GetParam();
    // The source is built once for the effect and again for the comparison below, so a change made
    // to `in` through shared image data would show.
    const QImage in = c.source();
    const QImage out = applyEffect(c.effect, in, c.amount);
    ASSERT_EQ(out.size(), in.size());
    EXPECT_EQ(c.check(in, out), "") << c.name;
    // The source is never changed.
    EXPECT_EQ(same(in, c.source()), "");
}

// Test names come from Case::name, so each must be unique and made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Effects, EffectProperty, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EffectTable, SliderValuesFollowTheRules)
{
    struct Row {
        int effect, amount, value;
    };
    // Solorize at 50 gives 128, Posterize goes from 3 at 1 to 256 at 100, while Saturation (253 to
    // 0) and Twist (199 to 1) fall as the amount rises.
    const Row rows[] = {
        {0, 25, 25}, {2, 25, 75},  {5, 100, 300}, {6, 9, 1},    {6, 100, 11},   {7, 25, 50},  {9, 1, 253},
        {9, 100, 0}, {10, 25, 12}, {11, 1, 199},  {11, 100, 1}, {12, 19, 0},    {12, 100, 5}, {13, 25, 2},
        {14, 7, 7},  {15, 99, 9},  {17, 50, 128}, {18, 1, 3},   {18, 100, 256}, {20, 1, 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(effectValue(r.effect, r.amount), r.value) << "effect " << r.effect << " at " << r.amount;
}

TEST(EffectTable, FixedEffectsStartAtOneOthersAt25)
{
    // 21 effects, indexes 0 to 20.
    ASSERT_EQ(effectList().size(), 21u);
    EXPECT_STREQ(effectList()[0].caption, "Gaussian Blur");
    EXPECT_STREQ(effectList()[17].caption, "Solorize");
    for (int e = 0; e < kEffectCount; ++e) {
        // The effects at 4, 16, 19 and 20 are the fixed ones and start at amount 1; all others
        // start at 25.
        const bool fixed = e == 4 || e == 16 || e == 19 || e == 20;
        EXPECT_EQ(effectList()[e].fixed, fixed) << e;
        EXPECT_EQ(initialAmount(e), fixed ? 1 : 25) << e;
    }
}

TEST(EffectTable, RepeatedEffectsRunAmountTimes)
{
    const QImage in = pattern();
    // For a fixed effect the amount is a repeat count: effect 16 at 3 equals three emboss passes
    // in a row.
    EXPECT_EQ(same(applyEffect(4, in, 1), effects::antialias(in)), "");
    EXPECT_EQ(same(applyEffect(16, in, 3), effects::emboss(effects::emboss(effects::emboss(in)))), "");
    // A slider effect runs once whatever its amount.
    EXPECT_EQ(effectRepeats(0, 50), 1);
}

TEST(EffectTable, EveryEffectSurvivesTinyAndEmptyPictures)
{
    // A 1 x 1 picture with alpha, and below a null one that must stay null.
    QImage one(1, 1, QImage::Format_ARGB32);
    one.fill(qRgba(10, 20, 30, 40));
    // -1 and kEffectCount lie just outside the table, so indexes out of range are tried too, each
    // with the lowest and highest amount.
    for (int e = -1; e <= kEffectCount; ++e) {
        for (int amount : {1, 100}) {
            EXPECT_EQ(applyEffect(e, one, amount).size(), QSize(1, 1)) << e;
            EXPECT_TRUE(applyEffect(e, QImage(), amount).isNull()) << e;
        }
    }
    int reports = 0, last = -1;
    // Four emboss repeats must report progress five times, the last report at 100.
    applyEffect(16, pattern(), 4, [&](int p) {
        ++reports;
        last = p;
    });
    EXPECT_EQ(reports, 5);
    EXPECT_EQ(last, 100);
}

} // namespace
