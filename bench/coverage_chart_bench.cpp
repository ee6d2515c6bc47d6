// One redraw of the apparition's coverage chart at the size a 1366 x 768
// window gives it: under 20 ms, so that hovering stays smooth.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "coverage_chart.h"

namespace {

using namespace kestrane;

// Tokyo through the 2027 apparition.
Apparition TokyoApparition() {
    const Zone tokyo = Zone::FixedOffset(-9);
    return *ApparitionNearest(*InstantFromUtc({2027, 2, 1, 0, 0, 0}), ApparitionSite{{35.68, 139.69}, tokyo},
                              ApparitionLimits{});
}

void BM_CoverageChartRedraw(benchmark::State& state) {
    CoverageChart chart;
    chart.showApparition(TokyoApparition(), Zone::FixedOffset(-9));
    chart.setTarget("Syrtis Major", 290);
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        chart.paintChart(painter, QRectF(QPointF(0, 0), size));
    }
}
// The chart's share of the Apparition tab in a 1366 x 768 window, and the tab made wide.
BENCHMARK(BM_CoverageChartRedraw)->Args({780, 260})->Args({1300, 400})->Unit(benchmark::kMillisecond);

}  // namespace
