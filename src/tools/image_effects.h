// The 21 special effects of the picture editor as small pure functions on images, and the table
// that says how the effects dialog's one "amount" slider (1 to 100) feeds each of them.
//
// Every effect takes any image and returns a new opaque 32-bit image (Format_RGB32) of the same
// size; the source is never changed. Values out of an effect's range are clamped, so no slider
// position or stored value can make an effect fail. The noise effects draw from a seeded generator,
// so the same call gives the same picture.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <span>

namespace tools {

namespace effects {

QImage gaussianBlur(const QImage& source, int radius);
QImage splitBlur(const QImage& source, int amount); // mean of the four pixels `amount` away
QImage addColorNoise(const QImage& source, int amount, unsigned seed = 1);
QImage addMonoNoise(const QImage& source, int amount, unsigned seed = 1); // one offset for R, G and B
QImage antialias(const QImage& source);
QImage contrast(const QImage& source, int amount);
QImage fisheye(const QImage& source, int amount);    // 1 weak … 11 strong, inside the inscribed circle
QImage lightness(const QImage& source, int amount);  // 0 … 255 towards white
QImage darkness(const QImage& source, int amount);   // 0 … 255 towards black
QImage saturation(const QImage& source, int amount); // 255 unchanged … 0 gray
QImage mosaic(const QImage& source, int size);       // size x size blocks of their mean colour
QImage twist(const QImage& source, int amount);      // smaller is a stronger twist
QImage splitLight(const QImage& source, int times);  // an S-shaped light curve applied `times` times
QImage tile(const QImage& source, int count);        // count x count smaller copies
QImage spotLight(const QImage& source, int amount, const QRect& spot); // darkens outside the ellipse
QImage trace(const QImage& source, int intensity);                     // dark edges on white
QImage emboss(const QImage& source);
QImage solorize(const QImage& source, int threshold); // channels above the threshold inverted
QImage posterize(const QImage& source, int step);     // channels rounded down to multiples of step
QImage grayscale(const QImage& source);
QImage invert(const QImage& source);

} // namespace effects

// One row of the effects list, in list order.
struct EffectInfo {
    const char* caption; // English list caption; key "Effect<n>" of the dialog's section translates it
    bool fixed;          // the slider is hidden and the amount is 1
};

inline constexpr int kEffectCount = 21;
std::span<const EffectInfo> effectList();

// The slider position an effect starts at when it is selected: 25, or 1 for the fixed ones.
int initialAmount(int effect);
// The value the effect receives for a slider position (integer divisions, as the table says).
int effectValue(int effect, int amount);
// How many times the effect runs for a slider position (Antialias and Emboss run `amount` times).
int effectRepeats(int effect, int amount);

// Runs effect `effect` (0 … 20) for slider position `amount` on a copy of `source`. `progress`, when
// given, hears 0 … 100. An unknown effect number gives the source unchanged.
QImage applyEffect(int effect, const QImage& source, int amount,
                   const std::function<void(int)>& progress = {});

} // namespace tools
