// Shared pieces of the view tests.
#include "view_test_util.h"

#include "vcl/form_stream.h"
#include "vcl/text_form.h"

#include <cstdlib>
#include <stdexcept>

namespace viewtest {

// The application is built once, on the first call, and is never deleted. argc and argv are static
// because QApplication needs them to stay valid for its whole lifetime. The offscreen platform is
// chosen only when the environment names none, and it has to be set before the QApplication is
// constructed.
QApplication& app()
{
    static int argc = 1;
    static char name[] = "test_components";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *application;
}

std::unique_ptr<vcl::Component> formFromText(std::string_view text)
{
    return vcl::readFormStream(vcl::textToComponentStream(text));
}

vcl::Component& Rendered::component(std::string_view name) const
{
    // A missing name throws rather than returning null, so a test with a wrong name fails with a
    // message that names the component.
    vcl::Component* c = form->findComponent(name);
    if (!c)
        throw std::runtime_error("no component " + std::string(name));
    return *c;
}

components::ComponentView& Rendered::viewOf(std::string_view name) const
{
    components::ComponentView* v = view->viewOf(component(name));
    if (!v)
        throw std::runtime_error("no view of " + std::string(name));
    return *v;
}

QColor Rendered::pixel(int x, int y) const
{
    return image().pixelColor(x, y);
}

// app() runs first so that a QApplication exists before any view widgets are made.
Rendered render(std::string_view formText, components::ViewMode mode)
{
    app();
    Rendered r;
    r.form = formFromText(formText);
    // The view refers to *r.form. Because form is declared before view in Rendered, the view is
    // destroyed first.
    r.view = std::make_unique<components::FormView>(*r.form, mode);
    return r;
}

std::string formWith(std::string_view body, std::string_view formProperties)
{
    // formProperties come before the body, so they belong to the form itself. Each one needs its
    // own indent and a closing newline, for example "  Color = clRed\n".
    std::string out = "object Form1: TForm\n  ClientWidth = 400\n  ClientHeight = 300\n";
    out += formProperties;
    out += body;
    out += "end\n";
    return out;
}

int colorDistance(const QColor& a, const QColor& b)
{
    // Alpha is ignored. For example, (255, 0, 0) and (250, 10, 0) are 10 apart.
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

int pixelsUnlike(const QImage& image, const QRect& area, const QColor& background, int tolerance)
{
    int n = 0;
    // The area is clipped to the image, so an area wholly outside the image counts 0. The loops
    // use <= because QRect's right() and bottom() are inclusive.
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (colorDistance(image.pixelColor(x, y), background) > tolerance)
                ++n;
    return n;
}

} // namespace viewtest
