// How the views turn stored colours and fonts into Qt's: one fixed classic palette for the system
// colours, so a form looks as its author drew it whatever the desktop theme, and font families that
// exist here in place of the ones a form names.
//
// The palette is the classic one of the desktop the forms were made on (grey button face D4D0C8, white
// windows, navy selection). Font heights are pixels of the form (negative: character height, positive:
// cell height with the internal leading) and are scaled with the form's scale factor. A family that is
// not installed falls back to a metric-compatible one where one exists (Arial, Times New Roman and
// Courier New to the Liberation families), else to the nearest in width.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <cstdint>

class QStyle;
class QWidget;

namespace vcl {
class Component;
class Persistent;
} // namespace vcl

namespace components {

// Special colour values of the class library.
constexpr std::int64_t kColorNone = 0x1FFFFFFF;
constexpr std::int64_t kColorDefault = 0x20000000;

// The classic palette entry of a system colour index (COLOR_BTNFACE = 15 ...).
QColor systemColor(int index);
// A stored TColor: RGB (stored as BGR), a system colour, clNone (transparent); clDefault gives
// `defaultColor`.
QColor toQColor(std::int64_t color, const QColor& defaultColor = QColor(0, 0, 0));

// Named entries of the classic palette the views use for frames and faces.
namespace classic {
QColor btnFace();
QColor btnShadow();
QColor btnHighlight();
QColor darkShadow();
QColor light3d();
QColor window();
QColor windowText();
QColor grayText();
QColor highlight();
QColor highlightText();
} // namespace classic

// A Qt palette with the classic colours, `face` as the window colour and `base` for text fields.
QPalette classicPalette(const QColor& face, const QColor& base, const QColor& text);

// The family that draws `name` here (case-insensitive, empty gives the class library's default).
QString resolveFontFamily(const QString& name);

// The font a TFont object describes (Name, Height, Style), with pixel sizes scaled by `scale`. A
// height of 0 takes the default; an absurd one is held to a readable range.
QFont fontFromObject(const vcl::Component& owner, const vcl::Persistent& font, double scale);
// The effective Font of a control (its parent's while ParentFont is true) and its colour.
QFont controlFont(const vcl::Component& c, double scale);
QColor controlFontColor(const vcl::Component& c);

// The one style every view draws with, so the form does not change with the desktop's style.
QStyle* viewStyle();
// Gives `w` and every widget inside it the view style.
void applyViewStyle(QWidget* w);

// Text with the class library's accelerator marks: "&&" shows one '&', "&x" underlines x. Qt's text
// drawing with Qt::TextShowMnemonic reads the same marks; this gives the visible text only.
QString stripAccelerators(const QString& caption);

} // namespace components
