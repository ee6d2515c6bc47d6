// The strip map on its pixels: which way it is turned, where a known
// marking lands, the names inside the map and clear of each other with the
// target always among them, and names that read in night vision. With
// KESTRANE_PICTURES set to a folder, the maps drawn are left there to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "night_vision.h"
#include "qt_test_support.h"
#include "strip_map.h"

namespace kestrane {
namespace {

constexpr QSize Size(640, 130);

QImage Drawn(const StripMap& strip, QSize size = Size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    strip.paintMap(painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

void Keep(const QImage& image, const char* name) {
    if (const char* folder = std::getenv("KESTRANE_PICTURES")) image.save(QString("%1/%2.png").arg(folder, name));
}

int Brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

// The map's x of a fraction across it, and its y of a latitude, worked from
// the map's frame alone: 140 degrees of latitude from top to bottom.
struct MapFrame {
    QRectF map;
    double x(double share) const { return map.left() + share * map.width(); }
    double y(double latitude, bool southUp) const {
        return map.center().y() + (southUp ? latitude : -latitude) / 140.0 * map.height();
    }
};

// Syrtis Major is the darkest marking at 8 N, darkest from 285 to 294 W: the
// middle of that run lies 70.5 degrees from the right edge with north up
// (west grows to the left), and as far from the left edge with south up.
TEST(StripMap, SyrtisMajorLiesWhereTheOrientationPutsIt) {
    TestApplication();
    for (const bool southUp : {false, true}) {
        SCOPED_TRACE(southUp ? "south up" : "north up");
        StripMap strip;
        strip.setSouthUp(southUp);
        const QImage image = Drawn(strip);
        Keep(image, southUp ? "strip-south-up" : "strip-north-up");
        const MapFrame frame{strip.mapArea(QRectF(QPointF(0, 0), Size))};
        const int y = int(frame.y(8, southUp));
        const int left = int(frame.map.left()) + 2, right = int(frame.map.right()) - 2;
        int darkest = 3 * 255;
        for (int x = left; x < right; ++x) darkest = std::min(darkest, Brightness(image.pixel(x, y)));
        int first = right, last = left;
        for (int x = left; x < right; ++x)
            if (Brightness(image.pixel(x, y)) <= darkest + 6) first = std::min(first, x), last = std::max(last, x);
        const double degree = frame.map.width() / 360.0;
        EXPECT_LT(last - first, 16 * degree) << "one dark run";
        const double expected = frame.x(southUp ? 289.5 / 360.0 : 1 - 289.5 / 360.0);
        EXPECT_NEAR((first + last) / 2.0, expected, 3 * degree);
    }
}

// South up is north up turned over: each point of the map is found again
// across the centre.
TEST(StripMap, SouthUpIsNorthUpTurnedOver) {
    TestApplication();
    StripMap north, south;
    south.setSouthUp(true);
    const QImage a = Drawn(north), b = Drawn(south);
    const MapFrame frame{north.mapArea(QRectF(QPointF(0, 0), Size))};
    ASSERT_EQ(frame.map, south.mapArea(QRectF(QPointF(0, 0), Size)));
    int compared = 0;
    for (double across = 0.05; across < 0.96; across += 0.05)
        for (double down = 0.15; down < 0.86; down += 0.1) {
            const QRgb here = a.pixel(int(frame.x(across)), int(frame.map.top() + down * frame.map.height()));
            const QRgb there = b.pixel(int(frame.x(1 - across)), int(frame.map.top() + (1 - down) * frame.map.height()));
            EXPECT_NEAR(Brightness(here), Brightness(there), 30) << across << " " << down;
            ++compared;
        }
    EXPECT_GT(compared, 100);
}

// The target's meridian is drawn where its longitude lies: a dotted line in
// the text's colour, in a column of the map that is otherwise smooth.
TEST(StripMap, TheTargetsMeridianIsDrawnAtItsLongitude) {
    TestApplication();
    for (const bool southUp : {false, true}) {
        SCOPED_TRACE(southUp ? "south up" : "north up");
        StripMap strip;
        strip.setSouthUp(southUp);
        strip.setTarget("120.0 W", 120);
        const QImage image = Drawn(strip);
        const MapFrame frame{strip.mapArea(QRectF(QPointF(0, 0), Size))};
        const int x = int(std::lround(frame.x(southUp ? 120 / 360.0 : 1 - 120 / 360.0) - 0.5));
        int marked = 0;
        for (int y = int(frame.map.center().y()); y < frame.map.bottom() - 2; ++y)
            marked += Brightness(image.pixel(x, y)) < 60 || Brightness(image.pixel(x + 1, y)) < 60;
        EXPECT_GT(marked, 5) << "dots of black along the meridian";
    }
}

// Every band seen, at three widths and both ways up: the names stay inside
// the map (off its edges and off the scales around it), never overlap, and
// the target is always named, before anything else.
TEST(StripMap, NamesStayInsideTheMapAndTheTargetIsAlwaysNamed) {
    TestApplication();
    const struct {
        const char* name;
        double westLongitude;
    } targets[] = {
        {"Nepenthes", 260},        // among Syrtis Major, Utopia and Mare Tyrrhenum
        {"Sinus Meridiani", 0},    // on the map's edge
        {"Mare Australe", 0},      // once printed over 60 S
        {"Margaritifer Sinus", 25}, {"123.4 W", 123.4},  // a longitude typed in
    };
    for (const int width : {320, 640, 1300})
        for (const bool southUp : {false, true})
            for (const auto& t : targets) {
                SCOPED_TRACE(testing::Message() << t.name << " at " << width << (southUp ? " south up" : " north up"));
                StripMap strip;
                strip.setSouthUp(southUp);
                strip.showBands({{200, 340}, {350, 100}});
                strip.setTarget(t.name, t.westLongitude);
                const QRectF area(0, 0, width, Size.height());
                const QRectF map = strip.mapArea(area);
                const std::vector<StripLabel> labels = strip.labels(area);
                ASSERT_FALSE(labels.empty());
                EXPECT_TRUE(labels.front().target);
                EXPECT_EQ(labels.front().text, t.name);
                EXPECT_EQ(std::count_if(labels.begin(), labels.end(), [](const StripLabel& l) { return l.target; }), 1);
                for (std::size_t i = 0; i < labels.size(); ++i) {
                    EXPECT_TRUE(map.contains(labels[i].box)) << labels[i].text.toStdString();
                    for (std::size_t j = i + 1; j < labels.size(); ++j)
                        EXPECT_FALSE(labels[i].box.intersects(labels[j].box))
                            << labels[i].text.toStdString() << " and " << labels[j].text.toStdString();
                }
                if (width == 640 && t.westLongitude == 260) Keep(Drawn(strip, area.size().toSize()), southUp ? "strip-named-south-up" : "strip-named");
            }
}

// A marking named by the target at its own latitude; a longitude typed in,
// or a marking's name at another longitude, at the top of its meridian.
TEST(StripMap, TheTargetIsNamedAtItsMarkingOrAtTheTopOfItsMeridian) {
    TestApplication();
    StripMap strip;
    const QRectF area(QPointF(0, 0), Size);
    const MapFrame frame{strip.mapArea(area)};
    strip.setTarget("Syrtis Major", 290);
    EXPECT_NEAR(strip.labels(area).front().box.center().y(), frame.y(10, false), 1);
    strip.setTarget("290.0 W", 290);
    EXPECT_NEAR(strip.labels(area).front().box.top(), frame.map.top(), 1);
    strip.setTarget("Syrtis Major", 200);  // its name, not its place: a meridian again
    EXPECT_NEAR(strip.labels(area).front().box.center().x(), frame.x(1 - 200 / 360.0), 1);
    strip.setTarget("Syrtis Major", std::nan(""));
    EXPECT_TRUE(strip.labels(area).empty()) << "a longitude that is not a number: no target";
    strip.setTarget("Syrtis Major", 290);
    strip.clearTarget();
    EXPECT_TRUE(strip.labels(area).empty()) << "no bands, no target";
}

// The relative luminance and contrast ratio of WCAG 2, worked here from the
// formula rather than taken from the program.
double Luminance(QRgb c) {
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}
double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// In night vision every name reads at 4.5:1 at least: the brightest pixel of
// its letters against the brightest of its plate's ends, where the map shows
// through most. Red alone, and no brighter than needed.
TEST(StripMap, NamesReadInNightVision) {
    TestApplication();
    for (const bool southUp : {false, true}) {
        SCOPED_TRACE(southUp ? "south up" : "north up");
        StripMap strip;
        strip.setPalette(NightVisionPalette());
        strip.setSouthUp(southUp);
        strip.showBands({{200, 340}});
        strip.setTarget("Syrtis Major", 290);
        const QImage image = Drawn(strip);
        Keep(image, southUp ? "strip-night-vision-south-up" : "strip-night-vision");
        const std::vector<StripLabel> labels = strip.labels(QRectF(QPointF(0, 0), Size));
        ASSERT_GE(labels.size(), 3u);
        for (const StripLabel& label : labels) {
            SCOPED_TRACE(label.text.toStdString());
            const QRect box = label.box.toAlignedRect().adjusted(1, 1, -1, -1);
            // The letters keep two pixels clear of the plate's ends; above
            // and below them, descenders and accents may reach its edge.
            QRgb letters = qRgb(0, 0, 0), plate = qRgb(0, 0, 0);
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    const QRgb c = image.pixel(x, y);
                    ASSERT_EQ(qGreen(c) + qBlue(c), 0) << x << "," << y;
                    QRgb& kept = x == box.left() || x == box.right() ? plate : letters;
                    if (qRed(c) > qRed(kept)) kept = c;
                }
            EXPECT_GE(Contrast(letters, plate), 4.5) << "letters " << qRed(letters) << " on " << qRed(plate);
        }
        // The scales and the orientation on the window's black, around the map.
        const QRect map = strip.mapArea(QRectF(QPointF(0, 0), Size)).toAlignedRect();
        for (const QRect around : {QRect(0, 0, Size.width(), map.top() - 1), QRect(0, map.bottom() + 4, Size.width(), 12),
                                   QRect(0, map.top(), map.left() - 2, map.height())}) {
            QRgb brightest = qRgb(0, 0, 0);
            for (int y = around.top(); y <= around.bottom(); ++y)
                for (int x = around.left(); x <= around.right(); ++x)
                    if (qRed(image.pixel(x, y)) > qRed(brightest)) brightest = image.pixel(x, y);
            EXPECT_GE(Contrast(brightest, qRgb(0, 0, 0)), 4.5) << "around the map at " << around.top();
        }
    }
}

}  // namespace
}  // namespace kestrane
