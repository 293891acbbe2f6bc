// The studio's own pictures for the component classes: the palette pictures (24x24, crisp at any
// device pixel ratio) and the pictures of the design-time stand-ins (the 32x32 tiles of non-visual
// components, the web-browser and media-player pictures).
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace components {

// The palette picture of a class: "SELECTOR", a class name such as "TButton", or "TFORM" (case-insensitive).
// An unknown name gives a neutral picture, never a null icon. The icon is drawn afresh for every size
// and device pixel ratio, so it is crisp at all of them.
QIcon paletteIcon(const QString& name);

// A stand-in picture by name ("TTIMER", "TMSAGENT", "NOPREVIEW_WEBBROWSER", "NO_WMPLAYER"), drawn at
// `size` (device-independent pixels) for `devicePixelRatio`.
QPixmap placeholderPicture(const QString& name, QSize size, qreal devicePixelRatio = 1.0);

// The size a picture is drawn for: 24x24 for the palette and tile pictures, 210x57 for
// "NOPREVIEW_WEBBROWSER", 200x80 for "NO_WMPLAYER".
QSize placeholderPictureSize(const QString& name);

} // namespace components
