// One redraw of the night chart at the size a 1366 x 768 window gives it,
// and at a laptop's 900 x 640: under 5 ms each, so hovering and moving
// through the night stay smooth.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "night_chart.h"

namespace {

using namespace kestrane;

// Tokyo on the night of 2026-12-22, aiming at Syrtis Major.
NightView TokyoNight() {
    NightRequest request;
    request.date = {2026, 12, 22};
    request.site = ObservingSite{35.68, 139.69};
    request.target = FeatureTarget{290, 30};
    const Zone tokyo = Zone::FixedOffset(-9);
    return *ViewNight(request, SiteZones{tokyo, tokyo});
}

void BM_NightChartRedraw(benchmark::State& state) {
    NightChart chart;
    chart.showNight(TokyoNight(), Zone::FixedOffset(-9), "Syrtis Major");
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        chart.paintChart(painter, QRectF(QPointF(0, 0), size));
    }
}
// The chart's area in a 1366 x 768 window, and in a 900 x 640 one.
BENCHMARK(BM_NightChartRedraw)->Args({1300, 300})->Args({560, 150})->Unit(benchmark::kMillisecond);

}  // namespace

