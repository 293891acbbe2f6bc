// The pack components' costs: one computed frame of a picture-show transition between two 800x600
// pictures (target: under 16 ms, so the show holds 60 frames a second), and the CPU a running form
// takes while only a marquee and scrolling credits move (target: under 5 % of one core).
#include "components/form_view.h"
#include "components/transitions.h"
#include "vcl/class_registry.h"
#include "vcl/form_editing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/resource.h>

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "bench_pack";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

QImage picture(QColor back, QColor front)
{
    QImage img(800, 600, QImage::Format_RGB32);
    img.fill(back);
    QPainter p(&img);
    p.setBrush(front);
    for (int i = 0; i < 16; ++i)
        p.drawEllipse(i * 50, (i * 37) % 500, 90, 90);
    return img;
}

// Every style, frame after frame at 5 % steps: the mean is the time per computed frame.
void BM_TransitionFrame800x600(benchmark::State& state)
{
    app();
    const QImage from = picture(Qt::darkBlue, Qt::yellow), to = picture(Qt::darkRed, Qt::cyan);
    const int style = static_cast<int>(state.range(0));
    int step = 0;
    for (auto _ : state) {
        const QImage frame = components::transitionFrame(from, to, style, (step++ % 20 + 1) / 20.0);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel(components::transitionName(style).toStdString());
}
BENCHMARK(BM_TransitionFrame800x600)
    ->DenseRange(1, components::kTransitionCount, 1)
    ->Unit(benchmark::kMillisecond);

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A shown run-mode form with a marquee and credits moving for three seconds: CPU time over wall time.
void BM_IdleWithMarqueeAndCredits(benchmark::State& state)
{
    app();
    auto form = vcl::Component::create("TForm");
    form->setName("Form1");
    form->setInteger("ClientWidth", 640);
    form->setInteger("ClientHeight", 480);
    const auto& reg = vcl::classes();
    vcl::Component& marquee = vcl::insertComponent(*form, reg.classNamed("TMarquee"), nullptr, 0, 0);
    marquee.setInteger("Width", 640);
    marquee.setText("ScrollText", "A marquee scrolling along the top of the menu while the credits run");
    marquee.setInteger("ScrollDelay", 30);
    marquee.setBoolean("Active", true);
    vcl::Component& credits =
        vcl::insertComponent(*form, reg.classNamed("TScrollingCredits"), nullptr, 100, 60);
    credits.setInteger("Width", 440);
    credits.setInteger("Height", 400);
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back("Credit line " + std::to_string(i));
    credits.setStrings("Credits", lines);
    credits.setInteger("Interval", 30);
    credits.setBoolean("Animate", true);
    components::FormView view(*form, components::ViewMode::Run);
    view.show();
    for (auto _ : state) {
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        // The event loop sleeps between the timers' ticks, as the runtime's does.
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        state.counters["cpu_percent"] = 100.0 * (cpuSeconds() - cpu0) / (wall.elapsed() / 1000.0);
    }
}
BENCHMARK(BM_IdleWithMarqueeAndCredits)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
