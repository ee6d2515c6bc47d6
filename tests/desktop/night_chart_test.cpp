// The night chart: the hours thinned to fit the width so that their labels
// never touch, the night drawn, the reason shown where there is none, and
// words that read in night vision.
// With KESTRANE_PICTURES set to a folder, the charts drawn are left there.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "night_chart.h"
#include "night_vision.h"
#include "qt_test_support.h"

namespace kestrane {
namespace {

TEST(HourLabelsThatFit, KeepsEveryNthHourSoThatNoTwoTouch) {
    const struct {
        const char* what;
        std::vector<double> centres;
        std::vector<int> hours;
        double width, left, right;
        std::vector<std::size_t> kept;
    } cases[] = {
        {"room for all", {50, 150, 250, 350}, {18, 19, 20, 21}, 40, 0, 400, {0, 1, 2, 3}},
        // 20 px an hour for 40 px labels and 8 between: every third hour, on the clock's thirds.
        {"every third hour", {10, 30, 50, 70, 90, 110, 130, 150, 170}, {17, 18, 19, 20, 21, 22, 23, 0, 1}, 40, 0, 200,
         {1, 4, 7}},
        {"none past the ends", {5, 105, 205, 305}, {18, 19, 20, 21}, 40, 0, 320, {1, 2}},
        // The clocks go back at 03:00: two marks read 02:00, the second too close.
        {"a change of the clocks", {20, 45, 70, 95, 120}, {1, 2, 2, 3, 4}, 40, 0, 200, {1, 4}},
        {"room for one", {20, 45, 70}, {1, 2, 3}, 60, 0, 100, {2}},
        {"no hours", {}, {}, 40, 0, 100, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HourLabelsThatFit(c.centres, c.hours, c.width, 8, c.left, c.right), c.kept);
    }
}

// Tokyo on the night of 2026-12-22, aiming at Syrtis Major.
NightView TokyoNight() {
    NightRequest request;
    request.date = {2026, 12, 22};
    request.site = ObservingSite{35.68, 139.69};
    request.target = FeatureTarget{290, 30};
    const Zone tokyo = Zone::FixedOffset(-9);
    const Result<NightView> view = ViewNight(request, SiteZones{tokyo, tokyo});
    EXPECT_TRUE(view) << (view ? "" : view.reason());
    return *view;
}

QImage Drawn(const NightChart& chart, QSize size, const char* name = "night-chart") {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    chart.paintChart(painter, QRectF(QPointF(0, 0), size));
    painter.end();
    if (const char* folder = std::getenv("KESTRANE_PICTURES"))
        image.save(QString("%1/%2-%3.png").arg(folder, name).arg(size.width()));
    return image;
}

bool Near(QRgb a, const QColor& b, int by) {
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue()) <= by;
}

// At a wide window and at a narrow one the hour labels stay inside the chart,
// and the columns between two labels hold no ink of either: they never touch.
TEST(NightChart, HourLabelsNeverTouch) {
    TestApplication();
    NightChart chart;
    chart.showNight(TokyoNight(), Zone::FixedOffset(-9), "Syrtis Major");
    const std::size_t hours = TokyoNight().hours.size();  // 16, from 16:00 to 07:00
    // Every hour where they fit, else every second, third... hour.
    for (const auto& [width, fewest] : {std::pair{1300, hours}, std::pair{900, hours}, std::pair{500, hours / 2 - 1},
                                        std::pair{300, hours / 4}}) {
        SCOPED_TRACE(width);
        const QSize size(width, 300);
        const QImage image = Drawn(chart, size);
        const std::vector<HourLabel> labels = chart.hourLabels(QRectF(QPointF(0, 0), size));
        EXPECT_GE(labels.size(), fewest) << "of " << hours;
        const QColor paper = chart.palette().base().color();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_GE(labels[i].box.left(), 0);
            EXPECT_LE(labels[i].box.right(), width);
            if (i == 0) continue;
            const QRectF& before = labels[i - 1].box;
            const QRectF& after = labels[i].box;
            EXPECT_GE(after.left() - before.right(), 4) << labels[i - 1].time.toStdString() << " " << labels[i].time.toStdString();
            for (int x = int(std::ceil(before.right())) + 1; x < int(after.left()) - 1; ++x)
                for (int y = int(after.top()) + 1; y < int(after.bottom()); ++y)
                    ASSERT_TRUE(Near(image.pixel(x, y), paper, 0)) << "ink at " << x << "," << y;
        }
    }
}

// Mars' altitude is drawn in the highlight colour across the plot; the
// night's reason replaces it.
TEST(NightChart, DrawsTheNightOrSaysWhyNot) {
    TestApplication();
    NightChart chart;
    const QSize size(900, 300);
    const QColor curve = chart.palette().highlight().color();
    const auto curvePixels = [&](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += Near(image.pixel(x, y), curve, 12);
        return count;
    };
    chart.showNight(TokyoNight(), Zone::FixedOffset(-9), "Syrtis Major");
    ASSERT_TRUE(chart.hasNight());
    EXPECT_GT(curvePixels(Drawn(chart, size)), size.width()) << "a line at least as long as the chart is wide";

    chart.showWhy("Choose an observing site in Site & Zone to see the night there.");
    EXPECT_FALSE(chart.hasNight());
    const QImage why = Drawn(chart, size, "night-chart-why");
    EXPECT_EQ(curvePixels(why), 0);
    EXPECT_TRUE(chart.hourLabels(QRectF(QPointF(0, 0), size)).empty());
    // The words in the middle of the chart, in the text's colour.
    const QColor text = chart.palette().text().color();
    int ink = 0;
    for (int y = size.height() / 2 - 12; y < size.height() / 2 + 12; ++y)
        for (int x = 0; x < size.width(); ++x) ink += Near(why.pixel(x, y), text, 60);
    EXPECT_GT(ink, 100);
}

// WCAG 2's contrast ratio, worked from its formula here.
double Contrast(QRgb a, QRgb b) {
    const auto luminance = [](QRgb c) {
        const auto linear = [](int channel) {
            const double v = channel / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// In night vision the hours, the C.M. and the altitudes read at 4.5:1 on
// the black around the plot, in red alone.
TEST(NightChart, WordsReadInNightVision) {
    TestApplication();
    NightChart chart;
    chart.setPalette(NightVisionPalette());
    chart.showNight(TokyoNight(), Zone::FixedOffset(-9), "Syrtis Major");
    const QSize size(900, 300);
    const QImage image = Drawn(chart, size, "night-chart-night-vision");
    const std::vector<HourLabel> labels = chart.hourLabels(QRectF(QPointF(0, 0), size));
    ASSERT_FALSE(labels.empty());
    const QRect hours = labels.front().box.toAlignedRect();
    const QRect altitudes(0, 20, 30, hours.top() - 25);  // left of the plot, above the C.M.
    for (const QRect& words : {hours, altitudes}) {
        QRgb brightest = qRgb(0, 0, 0);
        for (int y = words.top(); y <= words.bottom(); ++y)
            for (int x = words.left(); x <= words.right(); ++x) {
                const QRgb c = image.pixel(x, y);
                ASSERT_EQ(qGreen(c) + qBlue(c), 0);
                if (qRed(c) > qRed(brightest)) brightest = c;
            }
        EXPECT_GE(Contrast(brightest, qRgb(0, 0, 0)), 4.5) << "at " << words.left() << "," << words.top();
    }
}

}  // namespace
}  // namespace kestrane
