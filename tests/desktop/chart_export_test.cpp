// The saved night chart read back: the SVG's title and description as an
// XML reader gets them, against the night's own summary, and the PNG's size.
#include <QImage>
#include <QXmlStreamReader>

#include "chart_export.h"
#include "mars_now_fixture.h"
#include "night_chart.h"
#include "night_summary.h"
#include "strip_map.h"

namespace kestrane {
namespace {

struct SvgText {
    QString title, desc;
    QSizeF viewBox;
    bool wellFormed = false;
};

// The root's viewBox and its first title and desc, as any XML reader finds them.
SvgText ReadSvg(const QByteArray& bytes) {
    SvgText svg;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"svg") {
            const QStringList box = xml.attributes().value("viewBox").toString().split(' ');
            if (box.size() == 4) svg.viewBox = {box[2].toDouble(), box[3].toDouble()};
        } else if (xml.name() == u"title" && svg.title.isNull()) {
            svg.title = xml.readElementText();
        } else if (xml.name() == u"desc" && svg.desc.isNull()) {
            svg.desc = xml.readElementText();
        }
    }
    svg.wellFormed = !xml.hasError();
    return svg;
}

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Santiago on the night of 3 April 2027, when its clocks go back an hour at
// midnight: a site west of Greenwich and south of the equator, in a zone of its own.
class ChartOfSantiago : public MarsNowFixture {
protected:
    ChartOfSantiago()
        : MarsNowFixture("SiteKnown=1\nSiteLatitude=-3345\nSiteLongitude=-7067\nSiteName=Cerro Cal\xe1n\n"
                         "SiteZone=America/Santiago\nSiteMinimumAltitude=15\n") {
        clock.Set(MakeCivilTime(2027, 4, 3, 23, 0, 0));  // 20:00 in Santiago
        controller.TimerFired();
    }
};

TEST_F(ChartOfSantiago, TheSvgCarriesTheHeadingAndTheSummaryOfTheNight) {
    MarsNowWindow* window = Open();
    ASSERT_NE(window, nullptr);
    const MarsNowSession& session = window->session();
    ASSERT_TRUE(session.night() && *session.night());
    const NightView& view = **session.night();
    const NightSummary summary =
        SummarizeNight(view.night, SiteZonesOf(session, *session.site()).shown, std::string("Syrtis Major"));
    const QString heading = "The night of 2027-04-03 at 33.45\u00B0 S, 70.67\u00B0 W, local times in America/Santiago";
    ASSERT_EQ(Utf8(summary.heading), heading);
    ASSERT_FALSE(summary.windows.empty()) << "the target's windows are part of the summary";

    const std::string path = scratch.File("night.svg");
    ASSERT_EQ(window->saveChartTo(QString::fromStdString(path)), std::nullopt);
    const SvgText svg = ReadSvg(QByteArray::fromStdString(ReadFile(path)));
    ASSERT_TRUE(svg.wellFormed);
    EXPECT_EQ(svg.title, "Mars through the night \u2014 " + heading);
    EXPECT_EQ(svg.desc, heading + "\n" + Utf8(NightSummaryLines(summary)));
    const QStringList lines = svg.desc.split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], Utf8(summary.sun));
    EXPECT_EQ(lines[2], Utf8(summary.mars));
    EXPECT_EQ(lines[3], Utf8(summary.observable));
    EXPECT_EQ(lines[4], Utf8(summary.windows));
    EXPECT_EQ(svg.viewBox.width(), 1000);

    // The PNG: the same picture at twice the size, for print.
    const std::string png = scratch.File("night.png");
    ASSERT_EQ(window->saveChartTo(QString::fromStdString(png)), std::nullopt);
    const QImage picture(QString::fromStdString(png), "PNG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 2000);
    EXPECT_EQ(picture.height(), 2 * svg.viewBox.height());
}

// Whatever the place and the summary hold, XML's own characters and
// others, the SVG's text reads back as it was given.
TEST_F(ChartOfSantiago, TitleAndDescriptionKeepEveryCharacter) {
    MarsNowWindow* window = Open();
    ASSERT_NE(window, nullptr);
    const auto* chart = window->findChild<NightChart*>();
    const auto* strip = window->findChild<StripMap*>();
    ASSERT_TRUE(chart && strip && chart->hasNight());
    const QString places[] = {"Tom & Jerry's roof", "<svg> &lt; ]]>", "\"Pic du Midi \u2013 Bagn\u00E8res\"",
                              "  spaced  ", "Mars \u2642 \U0001F52D"};
    for (const QString& place : places) {
        SCOPED_TRACE(place.toStdString());
        const QStringList summary = {"Sun: sets 19:50 & rises 07:42", "Mars <high> at 23:10"};
        const SvgText svg = ReadSvg(NightChartPicture(false, *chart, *strip, place, summary));
        ASSERT_TRUE(svg.wellFormed);
        EXPECT_EQ(svg.title, "Mars through the night \u2014 " + place);
        EXPECT_EQ(svg.desc, (QStringList{place} + summary).join('\n'));
    }
}

}  // namespace
}  // namespace kestrane
