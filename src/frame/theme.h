// What a feature needs to paint its panels in the frame's theme colours.
#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

namespace frame {

// The relative luminance of a colour (0 black … 1 white), as contrast ratios are measured.
inline double relativeLuminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
inline double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Black or white, whichever contrasts more with `back`.
inline QColor readableTextOn(const QColor& back)
{
    return contrastRatio(back, Qt::white) > contrastRatio(back, Qt::black) ? QColor(Qt::white)
                                                                           : QColor(Qt::black);
}

} // namespace frame
