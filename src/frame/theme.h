// What a feature needs to paint its panels in the frame's theme colours.
#pragma once

#include <QColor>

namespace frame {

// Black or white, whichever reads on `back`.
inline QColor readableTextOn(const QColor& back)
{
    return back.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace frame
