// The views of a 500-component form: building them and painting the form once (target: under
// 150 ms), and how many widgets one property change repaints (target: only the changed component's).
#include "components/form_view.h"
#include "vcl/class_registry.h"
#include "vcl/form_editing.h"

#include <QApplication>
#include <QHash>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_views";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the benchmark library's exit must not outlive Qt's thread data.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// 20 panels of 24 controls each, plus the panels themselves: 500 components of the common classes.
std::unique_ptr<vcl::Component> bigForm()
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
    return form;
}

void BuildAndPaint500(benchmark::State& state)
{
    app();
    auto form = bigForm();
    std::size_t count = 0;
    form->forEachOwned([&](vcl::Component&) { ++count; });
    for (auto _ : state) {
        components::FormView view(*form, components::ViewMode::Run);
        const QPixmap pm = view.grab();
        benchmark::DoNotOptimize(pm.cacheKey());
    }
    state.counters["components"] = static_cast<double>(count);
}
BENCHMARK(BuildAndPaint500)->Unit(benchmark::kMillisecond);

// Counts paint events per widget.
class PaintCounter : public QObject {
public:
    QHash<QObject*, int> paints;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints[o];
        return false;
    }
};

// One property of one component changes; the counters say how many widgets were painted and how
// many of them are not that component's (a graphic control without a window of its own shows its
// parent through it, so the parent repaints the control's area beneath it).
void RepaintAfterOneChange(benchmark::State& state, const char* name, const char* property, std::int64_t a,
                           std::int64_t b)
{
    app();
    auto form = bigForm();
    components::FormView view(*form, components::ViewMode::Run);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    QApplication::processEvents();
    vcl::Component* changed = form->findComponent(name);
    components::ComponentView* target = view.viewOf(*changed);
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    int painted = 0, others = 0;
    bool flip = false;
    for (auto _ : state) {
        counter.paints.clear();
        flip = !flip;
        changed->setInteger(property, flip ? a : b);
        QApplication::processEvents();
        painted = 0;
        others = 0;
        for (auto it = counter.paints.begin(); it != counter.paints.end(); ++it) {
            ++painted;
            auto* w = qobject_cast<QWidget*>(it.key());
            if (w != target && !(w && target->isAncestorOf(w)))
                ++others;
        }
    }
    qApp->removeEventFilter(&counter);
    state.counters["widgets_painted"] = painted;
    state.counters["other_widgets_painted"] = others;
}
BENCHMARK_CAPTURE(RepaintAfterOneChange, windowed_control, "Panel3", "Color", 0x0000FF, 0x00FF00)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RepaintAfterOneChange, graphic_control, "Shape10", "Brush.Color", 0x0000FF, 0x00FF00)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
