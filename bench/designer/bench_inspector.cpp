// The inspector filling its properties page: one selected control of the class with the most
// published properties (target: under 15 ms), and the common properties of 50 selected controls of
// several classes (target: under 60 ms). Each step selects, fills the grid and paints it.
#include "designer/inspector/inspector_host.h"
#include "designer/inspector/inspector_panel.h"
#include "designer/inspector/property_grid.h"
#include "tools/tools_ui.h"
#include "vcl/class_registry.h"
#include "vcl/form_editing.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <benchmark/benchmark.h>

namespace {

// Builds the one QApplication on the first call and returns that same instance on every later
// call. It switches to the offscreen platform only when QT_QPA_PLATFORM is unset, so a platform
// chosen from outside still wins.
QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_inspector";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the benchmark library's exit must not outlive Qt's thread data.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Answers every prompt with Ok, returns empty file names, rejects every dialog and makes beeps and
// help requests do nothing, so a timed step never waits for a person.
class SilentUi : public tools::ToolsUi {
public:
    tools::Answer ask(const QString&, const QString&, tools::Icon, tools::Buttons) override
    {
        return tools::Answer::Ok;
    }
    QString openFileName(const tools::FileRequest&) override { return {}; }
    QString saveFileName(const tools::FileRequest&) override { return {}; }
    bool chooseFont(QFont&) override { return false; }
    int execDialog(QDialog&) override { return QDialog::Rejected; }
    bool openUrl(const QUrl&) override { return false; }
    bool startDetached(const QString&, const QStringList&) override { return false; }
    void beep() override {}
    void showHelpTopic(int) override {}
};

// Owns a bare form named Form1 for the panel to inspect. changeForm runs the change at once, and
// modification, selection and script requests do nothing.
class Host : public designer::inspector::InspectorHost {
public:
    Host()
    {
        theForm = vcl::Component::create("TForm");
        theForm->setName("Form1");
    }
    vcl::Component* form() override { return theForm.get(); }
    bool selectComponent(vcl::Component&) override { return false; }
    void changeForm(const QString&, const std::function<void()>& change) override { change(); }
    void setModified() override {}
    std::vector<std::string> scriptLines() const override { return {}; }
    void appendScriptLines(const std::vector<std::string>&) override {}
    void showScriptLine(int) override {}
    tools::ToolsUi& ui() override { return silent; }
    bool chooseColor(QColor&) override { return false; }

    // Every inserted control is owned by this form, which outlives the panel that run builds and
    // destroys.
    std::unique_ptr<vcl::Component> theForm;
    SilentUi silent;
};

// The control class with the most published properties that a form can hold.
const vcl::ClassInfo& richestControlClass()
{
    const vcl::ClassInfo* best = nullptr;
    // Only concrete, streamable controls pass that are not tiles, not owned by a parent and not
    // forms. The strict greater-than keeps the first of several equally rich classes, in registry
    // order.
    for (const vcl::ClassInfo* c : vcl::classes().classes())
        if (c->isControl() && c->streamable && !c->abstract && !c->tile && !c->ownedByParent &&
            !c->inheritsFrom("TForm") &&
            (!best || c->publishedProperties().size() > best->publishedProperties().size()))
            best = c;
    return *best;
}

void run(benchmark::State& state, Host& host, const std::vector<vcl::Component*>& a,
         const std::vector<vcl::Component*>& b)
{
    // The panel is built, given the form and shown before timing starts, so only the selection
    // steps are measured.
    designer::inspector::InspectorPanel panel(host);
    panel.resize(260, 900);
    panel.setForm(host.form());
    panel.show();
    // Lets the first show and layout finish before the loop, so they do not fall into the first
    // timed step.
    QApplication::processEvents();
    bool flip = false;
    for (auto _ : state) {
        // Alternating between two selections, so every step fills the page afresh.
        flip = !flip;
        // Iteration 1 selects a, iteration 2 selects b, iteration 3 selects a again.
        panel.setSelection(flip ? a : b);
        // grab paints the grid into a pixmap right away, so painting is part of every timed step.
        const QPixmap shown = panel.properties()->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
}

void SelectRichControl(benchmark::State& state)
{
    app();
    Host host;
    const vcl::ClassInfo& cls = richestControlClass();
    // Two controls of the same class at different places give two selections with identical
    // property lists.
    vcl::Component& one = vcl::insertComponent(*host.theForm, cls, nullptr, 8, 8);
    vcl::Component& two = vcl::insertComponent(*host.theForm, cls, nullptr, 8, 80);
    run(state, host, {&one}, {&two});
    state.SetLabel(cls.name);
    state.counters["properties"] = static_cast<double>(cls.publishedProperties().size());
}
BENCHMARK(SelectRichControl)->Unit(benchmark::kMillisecond);

void SelectFiftyControls(benchmark::State& state)
{
    app();
    Host host;
    const char* kinds[] = {"TLabel", "TEdit", "TButton", "TCheckBox", "TPanel"};
    std::vector<vcl::Component*> first, second;
    // i % 5 cycles through the five classes, so each group of 50 holds ten of each. Ten controls
    // fit in a row: i = 57 lands at x 420, y 150.
    for (int i = 0; i < 100; ++i) {
        vcl::Component& c = vcl::insertComponent(*host.theForm, vcl::classes().classNamed(kinds[i % 5]),
                                                 nullptr, (i % 10) * 60, (i / 10) * 30);
        (i < 50 ? first : second).push_back(&c);
    }
    // The page has to intersect the property lists of five classes across 50 components.
    run(state, host, first, second);
}
BENCHMARK(SelectFiftyControls)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
