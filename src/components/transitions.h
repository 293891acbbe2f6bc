// The picture show's transitions: the 150 styles by number (1 to 150) and name, and how each one
// draws a frame between two pictures. One table serves the picture show of the runtime, the splash
// window and the designer's StyleName list, so a name picked in the inspector is the transition the
// running form plays.
//
// The order and the names are part of stored forms (Style holds the number, StyleName the name):
// new styles go at the end, never between.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <span>
#include <string_view>

class QPainter;

namespace components {

constexpr int kTransitionCount = 150;

// Every style name in order: index 0 is style 1.
std::span<const std::string_view> transitionNames();
// The name of style 1..150; empty for any other number.
QString transitionName(int style);
// The style of a name (without regard to case), 0 when no style has it.
int transitionStyle(std::string_view name);

// Draws one frame of style `style` into `rect`: `progress` 0 shows `from`, 1 shows `to`. Both
// pictures are drawn at the rectangle's size; a null picture counts as a transparent one. Random
// styles use a fixed seed per style, so the frames of one run follow each other without flicker.
// A number outside 1..150 draws `to`.
void paintTransition(QPainter& painter, const QRect& rect, const QImage& from, const QImage& to, int style,
                     double progress);

// The same as a picture of `size`.
QImage transitionFrame(const QImage& from, const QImage& to, int style, double progress);

} // namespace components
