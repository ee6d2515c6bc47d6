// The apparition tab: its spans and placements, the plots and the coverage
// on their pixels, a click picking the date's night, Save Chart read back,
// the reason without a site, and words that read in night vision.
// With KESTRANE_PICTURES set to a folder, the tab is drawn there for Tokyo
// and Santiago; else into a scratch folder.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QImage>
#include <QToolTip>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "apparition_export.h"
#include "apparition_layout.h"
#include "apparition_panel.h"
#include "apparition_plot.h"
#include "coverage_chart.h"
#include "named_zone.h"
#include "night_vision.h"
#include "qt_test_support.h"
#include "text_contrast.h"

namespace kestrane {
namespace {

// Takes one computed apparition from layout functions to painted pixels and mouse events.
// ApparitionFrom computes the 2027 apparition of a place once, and the layout tests check spans,
// months and events on its days. The chart tests hand the same data to a chart with
// showApparition, paint it into an image and find their probe points through the chart's own
// plotArea, xOf and pointOf. The panel tests send hovers and clicks, read the exported picture
// back and save screenshots. Tests that make widgets call TestApplication first, because Qt needs
// an application object before a widget.
struct Place {
    const char* name;
    const char* title;
    ObservingSite site;
    double zoneHours;  // as Zone::FixedOffset takes them
};
// Offsets count hours west of Greenwich, so Tokyo, nine hours ahead of UT, has -9 and Santiago has
// 4. They are fixed offsets, without summer time. Sites give latitude, then east longitude.
const Place Tokyo{"tokyo", "Tokyo", {35.68, 139.69}, -9};
const Place Santiago{"santiago", "Santiago", {-33.45, -70.67}, 4};

Zone ZoneOf(const Place& place) { return Zone::FixedOffset(place.zoneHours); }
ApparitionSite SiteOf(const Place& place) { return {place.site, ZoneOf(place)}; }

// The 2027 apparition, its opposition on 19 February.
const Apparition& ApparitionFrom(const Place& place) {
    // Kept for the whole run, so each place is computed once however many tests ask for it. A
    // std::map does not move its entries on insertion, so references handed out earlier stay valid
    // when the second place is added.
    static std::map<std::string, Apparition> kept;
    auto found = kept.find(place.name);
    if (found != kept.end()) return found->second;
    // Mars comes to opposition about every 26 months, so a date 18 days before 19 February 2027
    // has that opposition as its nearest.
    const Instant date = *InstantFromUtc({2027, 2, 1, 0, 0, 0});
    const Result<Apparition> apparition =
        ApparitionNearest(date, SiteOf(place), ApparitionLimits{});
    EXPECT_TRUE(apparition) << (apparition ? "" : apparition.reason());
    return kept.emplace(place.name, *apparition).first->second;
}

// Calls paintChart directly, so the chart need not be shown. A new QImage has undefined pixels, so
// the background that the tests compare with must come from paintChart itself.
QImage Drawn(const auto& chart, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    chart.paintChart(painter, QRectF(QPointF(0, 0), size));
    return image;
}

// The tolerance is on the sum of the three channel differences: 30 accepts 10 off in each channel,
// or 30 off in one.
bool Near(QRgb a, const QColor& b, int by = 30) {
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue()) <= by;
}

// Sets just the two fields that the dust season and large disc spans are tested on.
ApparitionDay DayOf(double ls, double diameter) {
    ApparitionDay day;
    day.solarLongitude = ls;
    day.apparentDiameter = diameter;
    return day;
}

TEST(ApparitionLayout, SpansAndBands) {
    const std::vector<ApparitionDay> days{DayOf(170, 6), DayOf(180, 9),  DayOf(250, 10), DayOf(329.9, 14),
                                          DayOf(330, 12), DayOf(10, 9.9), DayOf(185, 11)};
    // The season takes in Ls 180 and leaves out 330. Days 1 to 3 (180, 250, 329.9) make the first
    // span, 330 and 10 break it, and 185 on day 6 starts a second. Both ends of a span are
    // inclusive indexes.
    const auto dust = DustSeasonSpans(days);
    ASSERT_EQ(dust.size(), 2u);
    EXPECT_EQ(dust[0].first, 1u);
    EXPECT_EQ(dust[0].last, 3u);
    EXPECT_EQ(dust[1].first, 6u);
    // A disc of exactly 10 counts as large: days 2 to 4 (10, 14, 12) form one span, 9.9 on day 5
    // ends it, and 11 on day 6 begins the next.
    const auto large = LargeDiscSpans(days);
    ASSERT_EQ(large.size(), 2u);
    EXPECT_EQ(large[0].first, 2u);
    EXPECT_EQ(large[0].last, 4u);
    EXPECT_EQ(large[1].first, 6u);

    const struct {
        TurnedBand band;
        double longitude;
        bool held;
    } cases[] = {
        {{10, 80}, 50, true}, {{10, 80}, 90, false}, {{300, 40}, 350, true}, {{300, 40}, 20, true}, {{300, 40}, 200, false},
    };
    // A band whose start exceeds its end runs through 0: 300 to 40 holds both 350 and 20, but not
    // 200.
    for (const auto& c : cases) EXPECT_EQ(BandHolds(c.band, c.longitude), c.held) << c.band.from << " " << c.longitude;

    EXPECT_EQ(NorthernSeasonName(0), "Northern spring");
    EXPECT_EQ(NorthernSeasonName(180), "Northern autumn");
    EXPECT_EQ(NorthernSeasonName(270), "Northern winter");
}

// The real apparition's dust season is every day of Ls 180 to 330, and the
// events come in the order the sky keeps.
TEST(ApparitionLayout, TheRealApparition) {
    const Apparition& a = ApparitionFrom(Tokyo);
    const auto dust = DustSeasonSpans(a.days);
    ASSERT_FALSE(dust.empty());
    for (std::size_t i = 0; i < a.days.size(); ++i) {
        // Checked for each day in both directions, so a day missing from the spans fails just as a
        // day wrongly included does.
        const bool in = std::any_of(dust.begin(), dust.end(), [i](const DaySpan& s) { return i >= s.first && i <= s.last; });
        EXPECT_EQ(in, a.days[i].solarLongitude >= 180 && a.days[i].solarLongitude < 330) << i;
    }
    const double opposition = DateFraction(a.days, a.opposition);
    EXPECT_GT(opposition, 0.3);
    EXPECT_LT(opposition, 0.7);
    // An apparition runs from one conjunction with the Sun to the next, so the same name stands at
    // both ends.
    EXPECT_EQ(ApparitionEvents(a).front().name, "Conjunction");
    EXPECT_EQ(ApparitionEvents(a).back().name, "Conjunction");
}

// The months begin at local midnight on the zone shown, not at 0h UT.
TEST(ApparitionLayout, MonthsBeginAtLocalMidnight) {
    const Apparition& a = ApparitionFrom(Tokyo);
    const struct {
        const char* zone;  // a fixed offset in hours west, or a name of the tz database
        int year, month;
        UtcReading midnight;
    } cases[] = {
        {"-9", 2027, 3, {2027, 2, 28, 15, 0, 0}},
        {"4", 2027, 3, {2027, 3, 1, 4, 0, 0}},
        {"0", 2027, 3, {2027, 3, 1, 0, 0, 0}},
        {"Europe/Madrid", 2027, 4, {2027, 3, 31, 22, 0, 0}},  // in summer time
        {"Europe/Madrid", 2027, 1, {2026, 12, 31, 23, 0, 0}},
    };
    for (const auto& c : cases) {
        const std::string name = c.zone;
        // A slash marks a tz database name; other entries are parsed as a number of hours west.
        const Zone zone = name.find('/') != std::string::npos ? *NamedZone(name) : Zone::FixedOffset(std::stod(name));
        const DateAxis axis = DateAxisOf(a.days, zone);
        // Each day lies between two edges, so there is one edge more than there are days.
        ASSERT_EQ(axis.dayEdges.size(), a.days.size() + 1);
        const auto month = std::find_if(axis.months.begin(), axis.months.end(),
                                        [&](const MonthStart& m) { return m.year == c.year && m.month == c.month; });
        ASSERT_NE(month, axis.months.end()) << c.zone;
        // Madrid's midnight falls at 22:00 UT for April but 23:00 UT for January, so a single
        // offset for the whole axis would misplace one of them.
        EXPECT_NEAR(month->fraction, DateFraction(a.days, *InstantFromUtc(c.midnight)), 1e-9) << c.zone;
        // The day under it is that month's first.
        const ApparitionDay& first = a.days[DayAtDate(axis, month->fraction + 1e-6)];
        EXPECT_EQ(first.at.utc.day, 1) << c.zone;
        EXPECT_EQ(first.at.utc.month, c.month) << c.zone;
        // A step of 1e-6 of the axis is about a minute in an apparition of some 780 days. The
        // month's start must therefore be a day edge too, with neighbouring days on its two sides.
        EXPECT_EQ(DayAtDate(axis, month->fraction - 1e-6) + 1, DayAtDate(axis, month->fraction + 1e-6)) << c.zone;
    }
}

// Hovering tells, and a click picks, the local date under the pointer: late
// in Tokyo's evening, or in Santiago's, 0h UT of the next date is nearer.
TEST(ApparitionChart, TheDateUnderThePointerIsTheLocalOne) {
    TestApplication();
    const struct {
        const Place* place;
        UtcReading local;  // a reading of the place's clock on 19 February
    } cases[] = {
        {&Tokyo, {2027, 2, 19, 3, 0, 0}},
        {&Tokyo, {2027, 2, 19, 22, 0, 0}},
        {&Santiago, {2027, 2, 19, 6, 0, 0}},
        {&Santiago, {2027, 2, 19, 22, 0, 0}},
    };
    for (const auto& c : cases) {
        const Apparition& a = ApparitionFrom(*c.place);
        const Zone zone = ZoneOf(*c.place);
        const UtcReading& l = c.local;
        // Reads the local clock into an instant: Tokyo's 3h on the 19th is 18:00 UT on the 18th,
        // and Santiago's 22h is 02:00 UT on the 20th. The UT date alone would give the wrong day
        // in both cases.
        const Instant at = *zone.InstantOf(MakeCivilTime(l.year, l.month, l.day, l.hour, l.minute, 0));
        const std::string label = c.place->title + std::string(" ") + std::to_string(l.hour) + "h";
        ApparitionPlot plot;
        CoverageChart coverage;
        for (ApparitionChart* chart : {static_cast<ApparitionChart*>(&plot), static_cast<ApparitionChart*>(&coverage)}) {
            chart->showApparition(a, zone);
            // Wide, so that an hour is more than a pixel.
            chart->resize(12000, 300);
            chart->show();
            const QRectF box = chart->plotArea(chart->rect());
            const QPoint point(int(std::round(box.left() + DateFraction(a.days, at) * box.width())), int(box.center().y()));
            // The tooltip event is made by hand and sent synchronously, so there is no hover delay
            // to wait for and the text can be read straight afterwards.
            QHelpEvent hover(QEvent::ToolTip, point, chart->mapToGlobal(point));
            QCoreApplication::sendEvent(chart, &hover);
            EXPECT_TRUE(QToolTip::text().startsWith("2027-02-19")) << label << ": " << QToolTip::text().toStdString();
            QSignalSpy picked(chart, &ApparitionChart::momentPicked);
            QTest::mouseClick(chart, Qt::LeftButton, {}, point);
            // Stops here when nothing was picked, since the next line takes the first entry of the
            // list.
            ASSERT_EQ(picked.size(), 1) << label;
            EXPECT_EQ(DayText(picked.front().front().value<Instant>()), "2027-02-19") << label;
        }
    }
}

TEST(ApparitionPlot, EventsTodayAndTheDustSeasonWhereTheirDatesFall) {
    TestApplication();
    ApparitionPlot plot;
    const Apparition& a = ApparitionFrom(Tokyo);
    plot.showApparition(a, ZoneOf(Tokyo));
    const QSize size(1200, 500);
    const QImage image = Drawn(plot, size);
    const QRectF area(QPointF(0, 0), size), box = plot.plotArea(area);
    const double x = plot.xOf(a.opposition, area);
    EXPECT_NEAR(x, box.left() + DateFraction(a.days, a.opposition) * box.width(), 1e-9);
    // The opposition's dashed line down the rows, and no such line 6 px before it.
    auto inked = [&](int column) {
        int count = 0;
        for (int y = int(box.top()); y < int(box.bottom()); ++y)
            count += Near(image.pixel(column, y), plot.palette().windowText().color(), 60);
        return count / box.height();
    };
    // A line at a fractional x may land in either neighbouring column, so the better inked one
    // counts. The gaps between dashes keep the share well below 1, hence the modest 0.3.
    EXPECT_GT(std::max(inked(int(std::floor(x))), inked(int(std::ceil(x)))), 0.3);
    EXPECT_LT(inked(int(x) - 6), 0.1);

    // The dust season shaded in the second row, the days outside it not.
    const auto dust = DustSeasonSpans(a.days);
    ASSERT_FALSE(dust.empty());
    // The plot has five rows of equal height, so a fifth of the way down is the top of the second;
    // 3 px more clears the dividing line.
    const double rowTop = box.top() + box.height() / 5 + 3;
    // Places a day by its index alone, the first at the left edge and the last at the right. That
    // is close enough here, because the probes lie mid-season or ten days outside it.
    const auto columnOf = [&](std::size_t day) { return int(box.left() + box.width() * day / (a.days.size() - 1)); };
    const QRgb inside = image.pixel(columnOf((dust[0].first + dust[0].last) / 2), int(rowTop));
    // Probes ten days before the season, or ten days after it when it starts too near the left
    // edge.
    const QRgb outside = image.pixel(columnOf(dust[0].first > 20 ? dust[0].first - 10 : dust[0].last + 10), int(rowTop));
    EXPECT_NE(inside, outside);
    EXPECT_TRUE(Near(outside, plot.palette().base().color(), 6));
}

// In night vision the shadings are dark reds that show on the black, and
// the text still reads on them.
TEST(ApparitionPlot, ShadesInNightVisionInDarkRedThatShows) {
    TestApplication();
    ApparitionPlot plot;
    const Apparition& a = ApparitionFrom(Tokyo);
    plot.showApparition(a, ZoneOf(Tokyo));
    // Set after the data and before drawing: the shades have to follow the palette in force when
    // the chart is painted.
    plot.setPalette(NightVisionPalette());
    const QSize size(1200, 500);
    const QImage image = Drawn(plot, size);
    const QRectF box = plot.plotArea(QRectF(QPointF(0, 0), size));
    const double rowHeight = box.height() / 5;
    const auto columnOf = [&](std::size_t day) { return int(box.left() + box.width() * day / (a.days.size() - 1)); };
    const auto dust = DustSeasonSpans(a.days), large = LargeDiscSpans(a.days);
    ASSERT_FALSE(dust.empty());
    ASSERT_FALSE(large.empty());
    const std::size_t outsideDust = dust[0].first > 20 ? dust[0].first - 10 : dust[0].last + 10;
    const struct {
        const char* name;
        QPoint inside, outside;
    } cases[] = {
        {"dust season", {columnOf((dust[0].first + dust[0].last) / 2), int(box.top() + rowHeight + 3)},
         {columnOf(outsideDust), int(box.top() + rowHeight + 3)}},
        // Low in the diameter's row, under its curve and clear of the events' lines.
        {"large disc", {columnOf(large[0].first + (large[0].last - large[0].first) / 4), int(box.top() + rowHeight - 3)},
         {columnOf(large[0].first > 20 ? large[0].first - 10 : large[0].last + 10), int(box.top() + rowHeight - 3)}},
    };
    const QColor text = plot.palette().text().color();
    for (const auto& c : cases) {
        const QColor inside = image.pixelColor(c.inside), outside = image.pixelColor(c.outside);
        EXPECT_GE(inside.red() - outside.red(), 16) << c.name;
        // Neither channel can be negative, so a sum of 0 means that both are 0 and the shade is
        // pure red.
        EXPECT_EQ(inside.green() + inside.blue(), 0) << c.name;
        EXPECT_GE(ContrastRatio(text, inside), ReadableContrast) << c.name;
    }
}

TEST(CoverageChart, ShadesTheBandsSeen) {
    TestApplication();
    CoverageChart chart;
    const Apparition& a = ApparitionFrom(Tokyo);
    chart.showApparition(a, ZoneOf(Tokyo));
    const QSize size(1300, 400);
    const QImage image = Drawn(chart, size);
    const QRectF area(QPointF(0, 0), size);
    // Opposition's day: a longitude in the middle of its first band is shaded, one far from all bands not.
    const std::size_t index = DayAtDate(DateAxisOf(a.days, ZoneOf(Tokyo)), DateFraction(a.days, a.opposition));
    const ApparitionDay& day = a.days[index];
    ASSERT_TRUE(day.night && !day.night->longitudesSeen.empty());
    const TurnedBand band = day.night->longitudesSeen.front();
    // Adding 360 before fmod keeps the width positive for a band through 0: 300 to 40 gives 100,
    // and its middle is 350.
    const double width = std::fmod(band.to - band.from + 360, 360);
    const double middle = std::fmod(band.from + width / 2, 360);
    const QPointF seen = chart.pointOf(day.at, middle, area);
    EXPECT_TRUE(Near(image.pixel(seen.toPoint()), chart.palette().highlight().color(), 6));
    for (double longitude = 5; longitude < 360; longitude += 10) {
        const auto& bands = day.night->longitudesSeen;
        const auto near = [&](const TurnedBand& b) {
            // Each band is widened by 8 degrees at both ends, so that samples near an edge are
            // skipped and blended pixels there do not matter. A band from 3 to 40 becomes 355 to
            // 48.
            return BandHolds({std::fmod(b.from - 8 + 360, 360), std::fmod(b.to + 8, 360)}, longitude);
        };
        if (std::any_of(bands.begin(), bands.end(), near)) continue;
        EXPECT_TRUE(Near(image.pixel(chart.pointOf(day.at, longitude, area).toPoint()), chart.palette().base().color(), 6))
            << longitude;
    }
}

TEST(ApparitionPanel, HoverTellsTheDayAndAClickPicksItsNight) {
    TestApplication();
    ApparitionPanel panel;
    const Apparition& a = ApparitionFrom(Tokyo);
    panel.showApparition(a, SiteOf(Tokyo), ZoneOf(Tokyo), "Tokyo");
    panel.resize(1200, 800);
    panel.show();
    const QRectF area = panel.plot()->rect();
    const QPoint at(int(std::round(panel.plot()->xOf(a.opposition, area))), int(panel.plot()->plotArea(area).center().y()));
    // Hovering tells that day's values.
    QHelpEvent hover(QEvent::ToolTip, at, panel.plot()->mapToGlobal(at));
    QCoreApplication::sendEvent(panel.plot(), &hover);
    // At this width a pixel covers more than half a day, so rounding can land on a neighbouring
    // date; a February date is accepted for that reason, and a day's difference further down.
    EXPECT_TRUE(QToolTip::text().contains(DayText(a.opposition)) || QToolTip::text().contains("2027-02-"))
        << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().contains("Diameter"));
    QSignalSpy picked(&panel, &ApparitionPanel::momentPicked);
    QTest::mouseClick(panel.plot(), Qt::LeftButton, {}, at);
    ASSERT_EQ(picked.size(), 1);
    const Instant night = picked.front().front().value<Instant>();
    // Opposition's date, 19 February; its night's middle at midnight on Tokyo's zone (15:00 UT).
    EXPECT_EQ(night.utc.month, a.opposition.utc.month);
    EXPECT_NEAR(night.utc.day, a.opposition.utc.day, 1);
    EXPECT_EQ(night.utc.hour, 15);
}

TEST(ApparitionPanel, SavedChartsAndNoSite) {
    TestApplication();
    ApparitionPanel panel;
    panel.showApparition(ApparitionFrom(Tokyo), std::nullopt, ZoneOf(Tokyo), "No observing site");
    const QByteArray svg = ApparitionPicture(false, *panel.plot(), *panel.coverage(), "No observing site");
    QXmlStreamReader xml(svg);
    QString text;
    bool root = false;
    while (!xml.atEnd()) {
        // Each turn reads one token, and the check for characters below looks at that same token.
        // Text from separate elements is run together, which is enough to search for words.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"svg") root = true;
        if (xml.isCharacters()) text += xml.text();
    }
    // The reader also reaches its end on malformed XML, so leaving the loop does not by itself
    // show that the picture is well formed.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(root);
    EXPECT_TRUE(text.contains("Choose an observing site")) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("Opposition"));

    // The panel was neither shown nor resized here, so the PNG's size comes from the export and
    // not from the widgets.
    const QImage png = QImage::fromData(ApparitionPicture(true, *panel.plot(), *panel.coverage(), "Tokyo"), "PNG");
    EXPECT_EQ(png.size(), QSize(2400, 1800));
}

TEST(ApparitionPanel, ReadsInNightVision) {
    TestApplication();
    ApparitionPanel panel;
    panel.showApparition(ApparitionFrom(Tokyo), SiteOf(Tokyo), ZoneOf(Tokyo), "Tokyo");
    // Set on the panel alone; the charts must take it over as its children, which is why their own
    // palettes are read below.
    panel.setPalette(NightVisionPalette());
    for (const QWidget* chart : {static_cast<const QWidget*>(panel.plot()), static_cast<const QWidget*>(panel.coverage())}) {
        const QPalette& p = chart->palette();
        EXPECT_GE(ContrastRatio(p.text().color(), p.base().color()), 4.5);
        EXPECT_GE(ContrastRatio(ReadableOn(QColor(220, 30, 30), p.base().color()), p.base().color()), 4.5);
    }
    // The drawn plot is more than its field: the text and lines show.
    const QImage image = Drawn(*panel.plot(), QSize(900, 400));
    int lit = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) lit += !Near(image.pixel(x, y), panel.plot()->palette().base().color(), 30);
    // One pixel in three is sampled each way, about 40,000 in all, so 200 is half a percent:
    // enough to rule out an empty field.
    EXPECT_GT(lit, 200);
}

// The tab for a northern and a southern site, as the README shows it.
TEST(ApparitionPanel, Pictures) {
    TestApplication();
    ScratchDirectory scratch;
    const char* folder = std::getenv("KESTRANE_PICTURES");
    const QString into = folder ? QString(folder) : QString::fromStdString(scratch.Path());
    for (const Place* place : {&Tokyo, &Santiago}) {
        ApparitionPanel panel;
        panel.setTarget("Syrtis Major", 290);
        panel.showApparition(ApparitionFrom(*place), SiteOf(*place), ZoneOf(*place),
                             QString("%1 (%2, %3)").arg(place->title).arg(place->site.latitude).arg(place->site.eastLongitude));
        panel.setMoment(*InstantFromUtc({2027, 1, 3, 12, 0, 0}));
        panel.resize(1200, 820);
        // Both arguments go in at once, so a percent sign in the folder's name is not taken for a
        // placeholder.
        const QString path = QString("%1/screenshot-apparition-%2.png").arg(into, place->name);
        EXPECT_TRUE(panel.grab().save(path)) << path.toStdString();
        // A grab is scaled by the screen's device pixel ratio, so this width holds at a ratio of
        // 1.
        EXPECT_EQ(QImage(path).width(), 1200);
        panel.setPalette(NightVisionPalette());
        EXPECT_TRUE(panel.grab().save(QString("%1/screenshot-apparition-%2-night-vision.png").arg(into, place->name)));
    }
}

}  // namespace
}  // namespace kestrane
