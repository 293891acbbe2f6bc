// The form designer on a 500-component form: loading the form stream into a design form window with
// the designer attached and painted (target: under 300 ms), and one mouse-move step while 50
// selected controls are dragged, painting included (target: under 8 ms).
#include "components/form_view.h"
#include "designer/design_form_window.h"
#include "designer/design_surface.h"
#include "designer/form_designer.h"
#include "vcl/class_registry.h"
#include "vcl/form_editing.h"
#include "vcl/form_stream.h"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_designer";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the benchmark library's exit must not outlive Qt's thread data.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

class SilentPrompter : public frame::Prompter {
public:
    frame::BoxAnswer ask(const QString&, const QString&, frame::MessageIcon, frame::BoxButtons) override
    {
        return frame::BoxAnswer::Ok;
    }
    QString openFileName(const frame::FileDialogRequest&) override { return {}; }
    QString saveFileName(const frame::FileDialogRequest&) override { return {}; }
    int execDialog(QDialog&) override { return 0; }
    bool openUrl(const QUrl&) override { return false; }
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

// 20 panels of 24 controls each, plus the panels themselves: 500 components of the common classes.
std::string bigFormStream()
{
    auto form = vcl::Component::create("TForm");
    form->setName("Form1");
    form->setInteger("ClientWidth", 1200);
    form->setInteger("ClientHeight", 900);
    const char* kinds[] = {"TLabel",   "TEdit",     "TButton", "TCheckBox", "TShape",       "TPanel",
                           "TListBox", "TComboBox", "TImage",  "TBevel",    "TRadioButton", "TProgressBar"};
    const auto& reg = vcl::classes();
    for (int p = 0; p < 20; ++p) {
        vcl::Component& panel =
            vcl::insertComponent(*form, reg.classNamed("TPanel"), nullptr, (p % 5) * 240, (p / 5) * 225);
        panel.setInteger("Width", 236);
        panel.setInteger("Height", 220);
        for (int i = 0; i < 24; ++i) {
            const char* kind = kinds[i % 12];
            vcl::Component& c =
                vcl::insertComponent(*form, reg.classNamed(kind), &panel, 4 + (i % 3) * 76, 4 + (i / 3) * 27);
            c.setInteger("Width", 72);
            c.setInteger("Height", 24);
            if (std::string(kind) == "TListBox" || std::string(kind) == "TComboBox")
                c.setStrings("Items", {"one", "two", "three"});
        }
    }
    return vcl::writeComponentStream(*form);
}

void LoadIntoDesigner500(benchmark::State& state)
{
    app();
    const std::string stream = bigFormStream();
    SilentPrompter prompter;
    designer::FormDesigner designer;
    for (auto _ : state) {
        designer::DesignFormWindow window(designer::DesignFormModel::fromFormStream(stream), prompter,
                                          nullptr);
        designer.attach(window);
        const QPixmap pm = window.grab();
        benchmark::DoNotOptimize(pm.cacheKey());
        designer.detach();
    }
}
BENCHMARK(LoadIntoDesigner500)->Unit(benchmark::kMillisecond);

void DragStep50(benchmark::State& state)
{
    app();
    SilentPrompter prompter;
    designer::FormDesigner designer;
    designer::DesignFormWindow window(designer::DesignFormModel::fromFormStream(bigFormStream()), prompter,
                                      nullptr);
    designer.attach(window);
    window.show();
    QApplication::processEvents();
    // The controls of the first two panels on the form, and two more on the third.
    std::vector<vcl::Component*> chosen;
    for (std::size_t p = 0; p < 3; ++p)
        for (vcl::Component* c : designer.form()->controls()[p]->controls())
            if (chosen.size() < 50)
                chosen.push_back(c);
    designer.setSelection(chosen);
    designer::DesignSurface* surface = window.surface();
    const QPoint start = designer.rectInForm(*chosen.front()).center();
    QMouseEvent press(QEvent::MouseButtonPress, start, surface->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &press);
    int step = 0;
    for (auto _ : state) {
        // Back and forth by 16 pixels, so every step moves the controls a grid step or two.
        const QPoint at = start + QPoint(++step % 2 ? 16 : 32, 8);
        QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(surface, &move);
        QApplication::processEvents();
    }
    QMouseEvent release(QEvent::MouseButtonRelease, start, surface->mapToGlobal(start), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(surface, &release);
    state.counters["selected"] = static_cast<double>(chosen.size());
    designer.detach();
}
BENCHMARK(DragStep50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
