// Shared pieces of the view tests: an offscreen application, forms made from text notation, and
// pixels of a rendered form.
#pragma once

#include "components/form_view.h"
#include "vcl/component.h"

#include <QApplication>
#include <QImage>
#include <memory>
#include <string_view>

namespace viewtest {

// The one application of the test program (offscreen, as the test environment says).
QApplication& app();

// A form read from text notation ("object Form1: TForm ... end").
std::unique_ptr<vcl::Component> formFromText(std::string_view text);

// A form and its view, laid out and ready to draw.
struct Rendered {
    std::unique_ptr<vcl::Component> form;
    std::unique_ptr<components::FormView> view;

    vcl::Component& component(std::string_view name) const;
    components::ComponentView& viewOf(std::string_view name) const;
    QImage image() const { return view->snapshot(); }
    // The colour at a point of the form (form coordinates).
    QColor pixel(int x, int y) const;
};
Rendered render(std::string_view formText, components::ViewMode mode = components::ViewMode::Run);

// "object Form1: TForm ... <body> end" with a 400 x 300 client area.
std::string formWith(std::string_view body, std::string_view formProperties = "");

// How far two colours are apart (largest channel difference).
int colorDistance(const QColor& a, const QColor& b);
// How many pixels of `area` differ from the colour at its top-left corner by more than `tolerance`.
int pixelsUnlike(const QImage& image, const QRect& area, const QColor& background, int tolerance = 24);

} // namespace viewtest
