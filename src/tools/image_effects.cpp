// The special effects: each one a short loop over the pixels of an RGB32 copy.
#include "tools/image_effects.h"

#include <QColor>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tools {
namespace {

// Implements the picture effects. Each effect converts the source to an opaque RGB32 copy with
// rgb32 and then rewrites that copy, either through the per-channel helper mapChannels, the
// per-pixel helper mapPixels, the coordinate helper remap, or its own loop. Most neighbourhood
// effects read from the unchanged converted input while writing into a second image, so every
// output pixel sees original neighbours; pixelClamped repeats the edge pixels for reads outside
// the image. kEffects, effectValue and effectRepeats turn a list index and slider position into an
// effect parameter and repeat count, and applyEffect dispatches by index, reporting progress after
// each repeat.
QImage rgb32(const QImage& source)
{
    // A null source gives a null image, so every pixel loop below runs zero times and the effects
    // return a null image.
    if (source.isNull())
        return QImage();
    return source.convertToFormat(QImage::Format_RGB32);
}

// Keeps arithmetic results such as a contrast stretch or an added noise offset inside a channel's
// range, e.g. 300 becomes 255 and -7 becomes 0.
int clamp255(int v)
{
    return std::clamp(v, 0, 255);
}

// Applies `fn` to each channel value of every pixel.
template <typename Fn> QImage mapChannels(const QImage& source, Fn fn)
{
    QImage out = rgb32(source);
    for (int y = 0; y < out.height(); ++y) {
        // The non-const scanLine detaches `out` from any pixel data it still shares, so the
        // caller's image is never written.
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // Each channel's result is clamped, so `fn` may return values outside 0…255; qRgb
            // always sets alpha to 255.
            line[x] = qRgb(clamp255(fn(qRed(p))), clamp255(fn(qGreen(p))), clamp255(fn(qBlue(p))));
        }
    }
    return out;
}

// Applies `fn(QRgb) -> QRgb` to every pixel.
template <typename Fn> QImage mapPixels(const QImage& source, Fn fn)
{
    QImage out = rgb32(source);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Unlike mapChannels there is no clamping here, so `fn` must return a complete, valid QRgb
        // itself.
        for (int x = 0; x < out.width(); ++x)
            line[x] = fn(line[x]);
    }
    return out;
}

int luminance(QRgb p)
{
    // The weights add up to 100, so white stays 255 and black stays 0; the division truncates,
    // e.g. (200, 100, 50) gives 12450 / 100 = 124.
    return (qRed(p) * 30 + qGreen(p) * 59 + qBlue(p) * 11) / 100;
}

// Coordinates outside the image repeat the nearest edge pixel, e.g. x = -3 reads column 0. The
// image must have at least one row and column, which holds because callers only reach this from
// inside their pixel loops.
QRgb pixelClamped(const QImage& image, int x, int y)
{
    x = std::clamp(x, 0, image.width() - 1);
    y = std::clamp(y, 0, image.height() - 1);
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

// Moves every pixel by a mapping from target to source coordinates (nearest pixel).
template <typename Fn> QImage remap(const QImage& source, Fn sourceOf)
{
    const QImage in = rgb32(source);
    // `out` starts as a copy, so every pixel for which `sourceOf` returns false keeps its own
    // colour.
    QImage out = in;
    for (int y = 0; y < in.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            // The mapping receives the target position preset in sx and sy and overwrites them;
            // the result is rounded to the nearest pixel and clamped to the image.
            double sx = x, sy = y;
            if (sourceOf(x, y, sx, sy))
                line[x] =
                    pixelClamped(in, static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
        }
    }
    return out;
}

// One box blur pass of the given radius along rows (horizontal) or columns, edges repeated.
void boxPass(QImage& image, int radius, bool horizontal)
{
    // A radius of zero or less leaves the image untouched.
    if (radius <= 0)
        return;
    const int w = image.width(), h = image.height();
    // `length` is the number of pixels along one line and `lines` the number of lines, so a
    // horizontal pass walks h rows of w pixels and a vertical pass walks w columns of h pixels.
    const int length = horizontal ? w : h, lines = horizontal ? h : w;
    const int window = 2 * radius + 1;
    std::vector<QRgb> buffer(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i]
                              : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
        };
        // The line is copied first because the running sum still reads pixels behind (i - radius)
        // and ahead (i + radius + 1) of the one being written; reading the image directly would
        // mix in already blurred values.
        for (int i = 0; i < length; ++i)
            buffer[static_cast<size_t>(i)] = at(i);
        // Indices past either end repeat the end pixel, e.g. with radius 2 the window at i = 0
        // counts pixel 0 three times plus pixels 1 and 2.
        auto get = [&](int i) { return buffer[static_cast<size_t>(std::clamp(i, 0, length - 1))]; };
        int r = 0, g = 0, b = 0;
        // Primes the sums with the window centred on index 0.
        for (int i = -radius; i <= radius; ++i) {
            const QRgb p = get(i);
            r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
        for (int i = 0; i < length; ++i) {
            // Adding window / 2 before dividing rounds to nearest, e.g. window 5 and sum 12 give
            // (12 + 2) / 5 = 2.
            at(i) = qRgb((r + window / 2) / window, (g + window / 2) / window, (b + window / 2) / window);
            // Slides the window one step by dropping the pixel leaving on the left and adding the
            // one entering on the right, so each pixel costs the same whatever the radius.
            const QRgb out = get(i - radius), in = get(i + radius + 1);
            r += qRed(in) - qRed(out), g += qGreen(in) - qGreen(out), b += qBlue(in) - qBlue(out);
        }
    }
}

// A small xorshift generator: the noise effects must give the same picture for the same call.
struct Noise {
    unsigned state;
    // A zero state would stay zero forever under xorshift, so a zero seed is replaced by a fixed
    // non-zero constant.
    explicit Noise(unsigned seed) : state(seed ? seed : 0x9E3779B9u) {}
    // -amount/2 … amount/2
    int next(int amount)
    {
        // The standard 32-bit xorshift steps with shifts 13, 17 and 5; the state advances even
        // when `amount` is zero or less.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // state % (amount + 1) lies in 0…amount and is shifted down by amount / 2; amount 10 gives
        // -5…5, while an odd amount such as 3 gives -1…2.
        return amount <= 0 ? 0 : static_cast<int>(state % static_cast<unsigned>(amount + 1)) - amount / 2;
    }
};

} // namespace

namespace effects {

QImage gaussianBlur(const QImage& source, int radius)
{
    QImage out = rgb32(source);
    if (out.isNull() || radius <= 0)
        return out;
    // Three box blurs approach a Gaussian of standard deviation radius / 2.
    const double sigma = radius / 2.0;
    // Box radius from the Gaussian's sigma, at least 1: radius 10 gives sigma 5 and
    // round(sqrt(101) / 2) = 5; radius 1 gives sigma 0.5 and round(sqrt(2) / 2) = 1.
    const int box = std::max(1, static_cast<int>(std::lround(std::sqrt(4.0 * sigma * sigma + 1.0) / 2.0)));
    // Caps the box radius at the image's longer side, so a huge radius cannot make a window far
    // larger than any line.
    const int limit = std::max(out.width(), out.height());
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(out, std::min(box, limit), true);
        boxPass(out, std::min(box, limit), false);
    }
    return out;
}

QImage splitBlur(const QImage& source, int amount)
{
    const QImage in = rgb32(source);
    QImage out = in;
    // A non-positive distance returns the converted copy unchanged.
    if (amount <= 0)
        return out;
    for (int y = 0; y < in.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            // Samples the four pixels `amount` away left, right, above and below, with edges
            // repeated; the centre pixel itself is not part of the mean.
            const QRgb a = pixelClamped(in, x - amount, y), b = pixelClamped(in, x + amount, y);
            const QRgb c = pixelClamped(in, x, y - amount), d = pixelClamped(in, x, y + amount);
            // Adding 2 rounds the mean of four samples to nearest.
            line[x] = qRgb((qRed(a) + qRed(b) + qRed(c) + qRed(d) + 2) / 4,
                           (qGreen(a) + qGreen(b) + qGreen(c) + qGreen(d) + 2) / 4,
                           (qBlue(a) + qBlue(b) + qBlue(c) + qBlue(d) + 2) / 4);
        }
    }
    return out;
}

QImage addColorNoise(const QImage& source, int amount, unsigned seed)
{
    Noise noise(seed);
    // The generator is captured by reference and advances three times per pixel (red, green, blue)
    // in row order, so the same seed and image size always give the same noise.
    return mapPixels(source, [&](QRgb p) {
        return qRgb(clamp255(qRed(p) + noise.next(amount)), clamp255(qGreen(p) + noise.next(amount)),
                    clamp255(qBlue(p) + noise.next(amount)));
    });
}

QImage addMonoNoise(const QImage& source, int amount, unsigned seed)
{
    Noise noise(seed);
    return mapPixels(source, [&](QRgb p) {
        // One draw per pixel moves all three channels by the same offset, so the noise changes
        // brightness but, before clamping, not the channel differences.
        const int d = noise.next(amount);
        return qRgb(clamp255(qRed(p) + d), clamp255(qGreen(p) + d), clamp255(qBlue(p) + d));
    });
}

QImage antialias(const QImage& source)
{
    const QImage in = rgb32(source);
    QImage out = in;
    // The weights add up to 16, so a flat area keeps its colour; adding 8 before dividing by 16
    // rounds to nearest.
    static constexpr int weight[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    for (int y = 0; y < in.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb p = pixelClamped(in, x + dx, y + dy);
                    const int k = weight[dy + 1][dx + 1];
                    r += k * qRed(p), g += k * qGreen(p), b += k * qBlue(p);
                }
            }
            line[x] = qRgb((r + 8) / 16, (g + 8) / 16, (b + 8) / 16);
        }
    }
    return out;
}

QImage contrast(const QImage& source, int amount)
{
    // Negative amounts count as 0, which leaves the image unchanged.
    const int a = std::max(0, amount);
    // Stretches each channel away from 128 by (255 + a) / 255, e.g. a = 75 and v = 200 give 128 +
    // 72 * 330 / 255 = 221; results beyond 0…255 are clamped by mapChannels.
    return mapChannels(source, [a](int v) { return 128 + (v - 128) * (255 + a) / 255; });
}

QImage fisheye(const QImage& source, int amount)
{
    // Centre and radius of the circle inscribed in the image; pixels outside that circle keep
    // their colour.
    const double cx = (source.width() - 1) / 2.0, cy = (source.height() - 1) / 2.0;
    const double radius = std::min(source.width(), source.height()) / 2.0;
    // Amounts are clamped to 0…100, giving an exponent from 1 (no change) to 11.
    const double power = 1.0 + std::clamp(amount, 0, 100) / 10.0;
    return remap(source, [=](int x, int y, double& sx, double& sy) {
        const double dx = x - cx, dy = y - cy;
        const double r = std::hypot(dx, dy) / radius;
        // r == 0 leaves the exact centre as it is and avoids dividing by zero below.
        if (r >= 1.0 || r == 0.0)
            return false;
        // Pixels near the centre come from nearer still: the middle is magnified.
        const double scale = std::pow(r, power) / r;
        // The sample lies on the same ray at distance r to the power `power`, e.g. power 2 and r =
        // 0.5 take the colour from a quarter of the radius.
        sx = cx + dx * scale;
        sy = cy + dy * scale;
        return true;
    });
}

QImage lightness(const QImage& source, int amount)
{
    const int a = std::clamp(amount, 0, 255);
    return mapChannels(source, [a](int v) { return v + (255 - v) * a / 255; });
}

QImage darkness(const QImage& source, int amount)
{
    const int a = std::clamp(amount, 0, 255);
    return mapChannels(source, [a](int v) { return v - v * a / 255; });
}

QImage saturation(const QImage& source, int amount)
{
    const int a = std::clamp(amount, 0, 255);
    return mapPixels(source, [a](QRgb p) {
        const int g = luminance(p);
        auto channel = [&](int v) { return clamp255(g + (v - g) * a / 255); };
        return qRgb(channel(qRed(p)), channel(qGreen(p)), channel(qBlue(p)));
    });
}

QImage mosaic(const QImage& source, int size)
{
    QImage out = rgb32(source);
    if (size <= 1)
        return out;
    for (int by = 0; by < out.height(); by += size) {
        for (int bx = 0; bx < out.width(); bx += size) {
            const int ex = std::min(bx + size, out.width()), ey = std::min(by + size, out.height());
            long long r = 0, g = 0, b = 0;
            for (int y = by; y < ey; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(out.constScanLine(y));
                for (int x = bx; x < ex; ++x)
                    r += qRed(line[x]), g += qGreen(line[x]), b += qBlue(line[x]);
            }
            const long long n = static_cast<long long>(ex - bx) * (ey - by);
            const QRgb mean = qRgb(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
            for (int y = by; y < ey; ++y) {
                auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
                std::fill(line + bx, line + ex, mean);
            }
        }
    }
    return out;
}

QImage twist(const QImage& source, int amount)
{
    const double cx = (source.width() - 1) / 2.0, cy = (source.height() - 1) / 2.0;
    const double radius = std::min(source.width(), source.height()) / 2.0;
    // Amounts below 1 count as 1, avoiding a division by zero; a larger strength gives a smaller
    // turn.
    const double strength = std::max(1, amount);
    return remap(source, [=](int x, int y, double& sx, double& sy) {
        const double dx = x - cx, dy = y - cy;
        const double r = std::hypot(dx, dy);
        if (r >= radius)
            return false;
        // The turn grows towards the centre; the rim of the circle stays in place.
        const double angle = std::atan2(dy, dx) + (radius - r) / strength;
        // The source point stays at the same distance from the centre, only rotated.
        sx = cx + r * std::cos(angle);
        sy = cy + r * std::sin(angle);
        return true;
    });
}

QImage splitLight(const QImage& source, int times)
{
    // Builds a 256-entry lookup table once and applies it to every channel afterwards.
    std::array<int, 256> curve{};
    for (int v = 0; v < 256; ++v)
        curve[static_cast<size_t>(v)] = v;
    // The count is clamped to 0…50; 0 leaves the identity table.
    for (int t = 0; t < std::clamp(times, 0, 50); ++t) {
        for (int& v : curve)
            v = static_cast<int>(std::lround((1.0 - std::cos(v * std::numbers::pi / 255.0)) * 127.5));
    }
    // Channel values always lie in 0…255, so indexing the table never goes out of range.
    return mapChannels(source, [&](int v) { return curve[static_cast<size_t>(v)]; });
}

QImage tile(const QImage& source, int count)
{
    QImage out = rgb32(source);
    // A count of 1 or less, or a null image, returns the converted copy unchanged.
    if (count <= 1 || out.isNull())
        return out;
    const int w = out.width(), h = out.height();
    // Each tile is w / count by h / count pixels, at least 1; e.g. width 100 and count 3 give
    // 33-pixel tiles, so a fourth tile shows one column at the right.
    const int tw = std::max(1, w / count), th = std::max(1, h / count);
    const QImage small = out.scaled(tw, th, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // y % th and x % tw repeat the small copy across the whole image.
        const auto* from = reinterpret_cast<const QRgb*>(small.constScanLine(y % th));
        for (int x = 0; x < w; ++x)
            line[x] = from[x % tw];
    }
    return out;
}

QImage spotLight(const QImage& source, int amount, const QRect& spot)
{
    QImage out = rgb32(source);
    // Clamping to 0…127 keeps the factor 255 - 2a at least 1, so outside pixels are scaled by
    // between 1 and 1/255.
    const int a = std::clamp(amount, 0, 127);
    const double cx = spot.x() + spot.width() / 2.0, cy = spot.y() + spot.height() / 2.0;
    // Half sizes are at least 0.5, so an empty spot still yields a finite ellipse.
    const double rx = std::max(1, spot.width()) / 2.0, ry = std::max(1, spot.height()) / 2.0;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Tests the pixel centre against the normalised ellipse; pixels inside it or on its
            // border keep their colour.
            const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            if (nx * nx + ny * ny <= 1.0)
                continue;
            const QRgb p = line[x];
            // E.g. a = 64 gives factor 127 / 255, so a channel of 200 becomes 25400 / 255 = 99.
            line[x] = qRgb(qRed(p) * (255 - 2 * a) / 255, qGreen(p) * (255 - 2 * a) / 255,
                           qBlue(p) * (255 - 2 * a) / 255);
        }
    }
    return out;
}

QImage trace(const QImage& source, int intensity)
{
    const QImage in = rgb32(source);
    QImage out = in;
    // Gain is clamped to 1…10.
    const int gain = std::clamp(intensity, 1, 10);
    for (int y = 0; y < in.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            auto l = [&](int dx, int dy) { return luminance(pixelClamped(in, x + dx, y + dy)); };
            // Sobel gradients of the luminance: gx compares the right column with the left one and
            // gy the bottom row with the top one, each with weights 1, 2, 1.
            const int gx = l(1, -1) + 2 * l(1, 0) + l(1, 1) - l(-1, -1) - 2 * l(-1, 0) - l(-1, 1);
            const int gy = l(-1, 1) + 2 * l(0, 1) + l(1, 1) - l(-1, -1) - 2 * l(0, -1) - l(1, -1);
            // |gx| + |gy| approximates the gradient size; a sharp vertical step from 0 to 255
            // gives gx = 1020 and, at gain 1, edge 255, while a flat area gives 0.
            const int edge = std::min(255, (std::abs(gx) + std::abs(gy)) * gain / 4);
            // Inverted, so flat areas become white and edges dark.
            line[x] = qRgb(255 - edge, 255 - edge, 255 - edge);
        }
    }
    return out;
}

QImage emboss(const QImage& source)
{
    const QImage in = rgb32(source);
    QImage out = in;
    for (int y = 0; y < in.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            // The luminance difference between the lower-right and upper-left neighbours, added to
            // mid-gray 128, so flat areas become 128.
            const int v = clamp255(128 + luminance(pixelClamped(in, x + 1, y + 1)) -
                                   luminance(pixelClamped(in, x - 1, y - 1)));
            line[x] = qRgb(v, v, v);
        }
    }
    return out;
}

QImage solorize(const QImage& source, int threshold)
{
    // The threshold is not clamped: 255 or more leaves every channel as it is, and a negative
    // threshold inverts them all.
    return mapChannels(source, [threshold](int v) { return v > threshold ? 255 - v : v; });
}

QImage posterize(const QImage& source, int step)
{
    // Step 1 leaves channels unchanged and step 256 makes every channel 0; e.g. step 64 turns 200
    // into 192.
    const int s = std::clamp(step, 1, 256);
    return mapChannels(source, [s](int v) { return v / s * s; });
}

QImage grayscale(const QImage& source)
{
    return mapPixels(source, [](QRgb p) {
        const int g = luminance(p);
        return qRgb(g, g, g);
    });
}

QImage invert(const QImage& source)
{
    return mapChannels(source, [](int v) { return 255 - v; });
}

} // namespace effects

namespace {

// Index order matches the case numbers of effectValue, effectRepeats and applyEffect; Antialias,
// Emboss, Grayscale and Invert are the fixed entries.
constexpr EffectInfo kEffects[kEffectCount] = {
    {"Gaussian Blur", false}, {"Split Blur", false}, {"Add Color Noise", false}, {"Add Mono Noise", false},
    {"Antialias", true},      {"Contrast", false},   {"Fisheye", false},         {"Lightness", false},
    {"Darkness", false},      {"Saturation", false}, {"Mosaic", false},          {"Twist", false},
    {"Split Light", false},   {"Tile", false},       {"Spot Light", false},      {"Trace", false},
    {"Emboss", true},         {"Solorize", false},   {"Posterize", false},       {"Grayscale", true},
    {"Invert", true},
};

} // namespace

std::span<const EffectInfo> effectList()
{
    return kEffects;
}

int initialAmount(int effect)
{
    // Indices outside the table get 25, like any effect that is not fixed.
    return effect >= 0 && effect < kEffectCount && kEffects[effect].fixed ? 1 : 25;
}

int effectValue(int effect, int amount)
{
    const int p = amount;
    // Examples for slider position 25: noise and contrast get 75, fisheye 3, lightness and
    // darkness 50, saturation and solorize 255 - 63 = 192, mosaic 12, twist 151, split light 1,
    // tile and trace 2, posterize 64. Twist at 100 gets 1, its strongest turn. The default covers
    // Gaussian Blur, Split Blur, Spot Light and the fixed effects, which receive the position as
    // it is.
    switch (effect) {
    case 2:
    case 3:
    case 5:
        return 3 * p;
    case 6:
        return p / 10 + 1;
    case 7:
    case 8:
        return 2 * p;
    case 9:
    case 17:
        return 255 - p * 255 / 100;
    case 10:
        return p / 2;
    case 11:
        return 201 - 2 * p;
    case 12:
        return p / 20;
    case 13:
    case 15:
        return p / 10;
    case 18:
        return p * 255 / 100 + 1;
    default:
        return p;
    }
}

int effectRepeats(int effect, int amount)
{
    // Only Antialias (4) and Emboss (16) repeat, `amount` times but at least once; every other
    // effect runs once.
    return effect == 4 || effect == 16 ? std::max(1, amount) : 1;
}

QImage applyEffect(int effect, const QImage& source, int amount, const std::function<void(int)>& progress)
{
    using namespace effects;
    const int v = effectValue(effect, amount);
    const int repeats = effectRepeats(effect, amount);
    // Calls `progress` only when a callable was given.
    auto report = [&](int percent) {
        if (progress)
            progress(percent);
    };
    report(0);
    // A null source skips the loop and is returned as a null image; the loop also stops if an
    // effect returns a null image.
    QImage image = rgb32(source);
    for (int i = 0; i < repeats && !image.isNull(); ++i) {
        switch (effect) {
        case 0:
            image = gaussianBlur(image, v);
            break;
        case 1:
            image = splitBlur(image, v);
            break;
        case 2:
            image = addColorNoise(image, v);
            break;
        case 3:
            image = addMonoNoise(image, v);
            break;
        case 4:
            image = antialias(image);
            break;
        case 5:
            image = contrast(image, v);
            break;
        case 6:
            image = fisheye(image, v);
            break;
        case 7:
            image = lightness(image, v);
            break;
        case 8:
            image = darkness(image, v);
            break;
        case 9:
            image = saturation(image, v);
            break;
        case 10:
            image = mosaic(image, v);
            break;
        case 11:
            image = twist(image, v);
            break;
        case 12:
            image = splitLight(image, v);
            break;
        case 13:
            image = tile(image, v);
            break;
        case 14:
            // Spot Light ignores the derived value and takes its ellipse straight from the slider
            // position; QRect from two corner points includes both, so position 25 gives (25,
            // 25)–(75, 75), 51 pixels wide.
            image = spotLight(image, v, QRect(QPoint(amount, amount), QPoint(3 * amount, 3 * amount)));
            break;
        case 15:
            image = trace(image, v);
            break;
        case 16:
            image = emboss(image);
            break;
        case 17:
            image = solorize(image, v);
            break;
        case 18:
            image = posterize(image, v);
            break;
        case 19:
            image = grayscale(image);
            break;
        case 20:
            image = invert(image);
            break;
        // An unknown index leaves the converted copy unchanged, and progress is still reported.
        default:
            break;
        }
        // Reports after each run, e.g. four repeats give 25, 50, 75 and 100; a single run gives
        // 100.
        report((i + 1) * 100 / repeats);
    }
    return image;
}

} // namespace tools
