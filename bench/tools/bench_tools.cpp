// Each special effect at its starting slider position on a 1024 x 768 picture: with "Automatic"
// ticked an effect runs on every slider move, so the target is under 150 ms per run. And the first
// full-text search of the help, which reads every page: the target is under 300 ms.
#include "tools/help_index.h"
#include "tools/image_effects.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

QImage photo()
{
    QImage image(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) % 256));
    return image;
}

void effect(benchmark::State& state)
{
    static const QImage source = photo();
    const int e = static_cast<int>(state.range(0));
    state.SetLabel(tools::effectList()[static_cast<size_t>(e)].caption);
    for (auto _ : state)
        benchmark::DoNotOptimize(tools::applyEffect(e, source, tools::initialAmount(e)));
}
BENCHMARK(effect)->DenseRange(0, tools::kEffectCount - 1)->Unit(benchmark::kMillisecond);

void helpSearch(benchmark::State& state)
{
    for (auto _ : state) {
        tools::HelpIndex index;
        index.load(LMB_DIST_DOCUMENTATION);
        benchmark::DoNotOptimize(index.search("picture effects"));
    }
}
BENCHMARK(helpSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
