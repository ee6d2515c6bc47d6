// Mars Now on the real desktop, offscreen: opened from the menu through the
// program, following what the program publishes, saving the window's own
// choices, and gone when closed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QLayout>
#include <QTabWidget>
#include <QTest>
#include <QThreadPool>

#include <cmath>
#include <vector>

#include <algorithm>

#include "app_controller.h"
#include "csv_table.h"
#include "reference_readings.h"
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionButton>

#include <map>

#include "apparition_export.h"
#include "apparition_panel.h"
#include "apparition_plot.h"
#include "coverage_chart.h"
#include "mars_disc_view.h"
#include "mars_now_fixture.h"
#include "mars_now_window.h"
#include "night_chart.h"
#include "night_vision.h"
#include "qt_desktop.h"
#include "qt_test_support.h"
#include "report_to_controller.h"
#include "test_support.h"

namespace kestrane {
namespace {

// Gives these tests their own suite name. The fixture's settings file has no site keys, so every
// test here begins without a site.
class MarsNowOnTheDesktop : public MarsNowFixture {};

TEST_F(MarsNowOnTheDesktop, FollowsEachPublishedReadingAndIsGoneWhenClosed) {
    EXPECT_EQ(desktop.marsNowWindow(), nullptr) << "nothing until it is asked for";
    emit desktop.marsNowRequested();
    MarsNowWindow* window = desktop.marsNowWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ShownUt(), "2025-01-10 19:12:00");

    // Time moves in two steps: the clock is set forward, then the signal makes the program read
    // it, as its timer would.
    clock.Advance(60);
    emit desktop.timerFired();
    EXPECT_EQ(ShownUt(), "2025-01-10 19:13:00") << "the program's tick reaches the window";
    EXPECT_TRUE(Number("C.M.").endsWith(QChar(0x00B0)));

    emit desktop.marsNowRequested();
    EXPECT_EQ(desktop.marsNowWindow(), window) << "one window, brought forward";
    window->close();
    // No event loop is running here, so the deletion that closing the window posts has to be
    // delivered by hand before the desktop's pointer can be expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(desktop.marsNowWindow(), nullptr);
    emit desktop.timerFired();  // and the program goes on without it
}

TEST_F(MarsNowOnTheDesktop, ShowsTheLogsNumbersAndTheSitesOnlyWithASite) {
    emit desktop.marsNowRequested();
    MarsNowWindow* window = desktop.marsNowWindow();
    ASSERT_NE(window, nullptr);
    // Six days before the opposition of 2025 January 16, in Gemini, in Mars year 38.
    EXPECT_TRUE(Number("Right ascension").startsWith("08h05m")) << Number("Right ascension").toStdString();
    EXPECT_TRUE(Number("Elongation").endsWith("morning")) << Number("Elongation").toStdString();
    EXPECT_TRUE(Number("Mars year, Ls").startsWith("MY 38, ")) << Number("Mars year, Ls").toStdString();
    const auto rowShown = [&](const char* name) {
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->text().startsWith(QString::fromUtf8(name))) return label->isVisible();
        return false;
    };
    EXPECT_FALSE(rowShown("Parallactic angle")) << "no site, no site rows";
    SetSite(35.68, 139.77);
    EXPECT_TRUE(rowShown("Parallactic angle"));
    EXPECT_TRUE(rowShown("Observable now"));

    // Small, the rows scroll instead of squeezing into each other.
    window->resize(660, 640);
    QTest::qWait(50);
    QScrollArea* scroll = window->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_LE(scroll->geometry().right(), window->width());
}

// Alt and a letter reaches one control on whichever page is shown: the
// tabs, the window's own controls and the page's.
TEST_F(MarsNowOnTheDesktop, EachPageHasEachMnemonicOnce) {
    MarsNowWindow* window = Open();
    auto* tabs = window->findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        QCoreApplication::processEvents();
        QMap<QChar, QStringList> byLetter;
        const auto take = [&](const QString& text) {
            if (!Mnemonic(text).isNull()) byLetter[Mnemonic(text)] << text;
        };
        for (int t = 0; t < tabs->count(); ++t) take(tabs->tabText(t));
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->isVisibleTo(window)) take(button->text());
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy() && label->isVisibleTo(window)) take(label->text());
        for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it)
            EXPECT_EQ(it.value().size(), 1) << tabs->tabText(page).toStdString() << ": "
                                            << it.value().join(", ").toStdString();
    }
}

// The apparition is worked out when its tab is first shown, its coverage only
// with a site, and a click on a date shows that date's night on the Night tab.
TEST_F(MarsNowOnTheDesktop, TheApparitionTabShowsItsNightsOnTheNightTab) {
    MarsNowWindow* window = Open();
    auto* tabs = window->findChild<QTabWidget*>();
    auto* panel = window->findChild<ApparitionPanel*>();
    ASSERT_TRUE(tabs && panel);
    EXPECT_EQ(tabs->tabText(2), "&Apparition");
    EXPECT_FALSE(panel->hasApparition()) << "not before it is shown";
    tabs->setCurrentWidget(panel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->hasApparition(); }, 30000));
    EXPECT_FALSE(panel->coverage()->hasCoverage()) << "no site";
    SetSite(35.68, 139.69);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->coverage()->hasCoverage(); }, 30000));

    window->resize(1366, 768);
    window->show();
    window->layout()->activate();
    QCoreApplication::processEvents();
    ApparitionPlot* plot = panel->plot();
    const QRectF area = plot->rect();
    const QRectF box = plot->plotArea(area);
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(int(box.center().x()), int(box.center().y())));
    EXPECT_EQ(tabs->currentIndex(), 1) << "the Night tab";
    ASSERT_TRUE(window->session().reading());
    EXPECT_FALSE(window->followsClock());
    // The moment chosen lies in the apparition shown, which stays.
    EXPECT_TRUE(panel->holds(window->session().reading()->instant));
}

// Every computation started has ended, and what it posted has been delivered.
void SettleComputations() {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

// The apparition is worked out off the window's thread: the tab says so
// meanwhile, and a result the site's change made stale is never shown.
TEST_F(MarsNowOnTheDesktop, TheApparitionIsWorkedOutOffTheWindowsThread) {
    MarsNowWindow* window = Open();
    auto* tabs = window->findChild<QTabWidget*>();
    auto* panel = window->findChild<ApparitionPanel*>();
    ASSERT_TRUE(tabs && panel);
    tabs->setCurrentWidget(panel);
    EXPECT_FALSE(panel->hasApparition()) << "the window goes on while it is worked out";
    const QByteArray svg = ApparitionPicture(false, *panel->plot(), *panel->coverage(), QString());
    EXPECT_TRUE(svg.contains("Computing the apparition")) << svg.left(400).toStdString();

    // Left for another tab and made stale, it is dropped, and asked again when shown.
    tabs->setCurrentIndex(1);
    SetSite(35.68, 139.69);
    SettleComputations();
    EXPECT_FALSE(panel->hasApparition()) << "the result without the site dropped";
    tabs->setCurrentWidget(panel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->coverage()->hasCoverage(); }, 30000));
}

TEST_F(MarsNowOnTheDesktop, ClosedWhileTheApparitionIsWorkedOut) {
    SetSite(35.68, 139.69);
    MarsNowWindow* window = Open();
    window->findChild<QTabWidget*>()->setCurrentIndex(2);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(desktop.marsNowWindow(), nullptr);
    SettleComputations();
    // And opened again, it works it out anew.
    auto* panel = Open()->findChild<ApparitionPanel*>();
    desktop.marsNowWindow()->findChild<QTabWidget*>()->setCurrentWidget(panel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->coverage()->hasCoverage(); }, 30000));
}

TEST_F(MarsNowOnTheDesktop, WithoutASiteSaysWhereToChooseOne) {
    auto* line = Open()->findChild<QLabel*>("Site");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().startsWith("No observing site")) << line->text().toStdString();
}

class MarsNowInSantiago : public MarsNowFixture {
protected:
    MarsNowInSantiago()
        : MarsNowFixture("SiteKnown=1\nSiteLatitude=-3387\nSiteLongitude=-7050\nSiteName=Santiago\nSiteZone=America/Santiago\n") {}
};

// The site is the settings': Mars Now shows it with its hemispheres and
// zone, keeps it when its own choices are saved, and sends the user to Site & Zone.
TEST_F(MarsNowInSantiago, ShowsTheSettingsSiteAndSendsTheUserToSiteAndZone) {
    MarsNowWindow* window = Open();
    auto* line = window->findChild<QLabel*>("Site");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QString::fromUtf8("Santiago: 33.87\u00B0 S, 70.50\u00B0 W, America/Santiago"));

    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->text().startsWith("Mirrored")) box->toggle();
    const Settings stored = SettingsFile(iniPath).Load().settings;
    EXPECT_EQ(stored.marsNowMirrored, 1);
    EXPECT_EQ(stored.siteLatitude, -3387) << "the window's own choices keep the site";
    EXPECT_EQ(stored.siteZone.view(), "America/Santiago");

    QSignalSpy asked(window, &MarsNowWindow::siteRequested);
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == "Site && &Zone...") button->click();
    EXPECT_EQ(asked.count(), 1);
}

// At a large laptop's screen and a small one: the disc keeps 200 px on
// every tab, the chart 150 px, and ticking a box moves nothing under the pointer.
TEST_F(MarsNowOnTheDesktop, AtLaptopSizesTheDiscAndTheChartKeepTheirRoomAndNothingMovesWhenABoxIsTicked) {
    SetSite(51.48, 0);
    MarsNowWindow* window = Open();
    auto* tabs = window->findChild<QTabWidget*>();
    auto* disc = window->findChild<MarsDiscView*>();
    auto* chart = window->findChild<NightChart*>();
    ASSERT_TRUE(tabs && disc && chart);
    const auto settle = [&] {
        window->layout()->activate();
        QCoreApplication::processEvents();
    };
    const auto places = [&] {
        std::vector<QRect> at;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisibleTo(window)) at.push_back(QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
        return at;
    };
    for (const QSize size : {QSize(1366, 768), QSize(900, 640)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        settle();
        EXPECT_EQ(window->size(), size) << "the window fits";
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            settle();
            EXPECT_GE(std::min(disc->width(), disc->height()), 200) << "tab " << tab;
            if (tabs->currentWidget()->isAncestorOf(chart)) {
                EXPECT_GE(chart->height(), 150);
            }
            for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
                if (!box->isVisibleTo(window) || !box->isEnabled()) continue;
                SCOPED_TRACE(box->text().toStdString());
                const std::vector<QRect> before = places();
                box->toggle();
                settle();
                EXPECT_EQ(places(), before);
                box->toggle();
                settle();
            }
        }
    }
}

// Night vision from Mars Now: saved at once, and red on black at once in
// both windows, the disc included; off again, both take the desktop's palette.
TEST_F(MarsNowOnTheDesktop, NightVisionIsSavedAndTurnsBothWindowsRedOnBlack) {
    emit desktop.marsNowRequested();
    MarsNowWindow* window = desktop.marsNowWindow();
    QCheckBox* nightVision = nullptr;
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->text().remove('&') == "Night vision") nightVision = box;
    ASSERT_NE(nightVision, nullptr);
    desktop.window().show();
    window->resize(760, 720);

    nightVision->setChecked(true);
    EXPECT_EQ(SettingsFile(iniPath).Load().settings.nightVision, 1);
    for (QWidget* shown : {static_cast<QWidget*>(window), static_cast<QWidget*>(&desktop.window())}) {
        SCOPED_TRACE(shown->objectName().toStdString());
        const QImage image = shown->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The style's bevels tint a few shades toward grey; nothing else leaves red.
        int greenOrBlue = 0, red = 0, notRed = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                greenOrBlue = std::max({greenOrBlue, qGreen(c), qBlue(c)});
                red = std::max(red, qRed(c));
                if (qGreen(c) > qRed(c) || qBlue(c) > qRed(c)) ++notRed;
            }
        EXPECT_LE(greenOrBlue, 64) << "no white, green or blue light anywhere";
        EXPECT_EQ(notRed, 0);
        EXPECT_GT(red, 150) << "the text is readable";
    }
    // Measured on the pixels: the text against the most common colour around
    // it, WCAG's contrast ratio; every box shows, ticked or not; the disc no
    // brighter than the panels.
    const auto luminance = [](QRgb c) {
        const auto linear = [](int v) { const double s = v / 255.0; return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const auto textContrast = [&](QWidget* widget) {
        const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::map<QRgb, int> counts;
        QRgb brightest = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y) & 0xffffff;
                ++counts[c];
                if (qRed(c) > qRed(brightest)) brightest = c;
            }
        const QRgb background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        return (luminance(brightest) + 0.05) / (luminance(background) + 0.05);
    };
    QCheckBox* mirrored = nullptr;
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->text().startsWith("Mirrored")) mirrored = box;
    ASSERT_TRUE(mirrored && !mirrored->isChecked());
    QPushButton* copy = nullptr;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == "&Copy") copy = button;
    ASSERT_NE(copy, nullptr);
    for (QWidget* text : {static_cast<QWidget*>(window->findChild<QLabel*>("WhenUt")), static_cast<QWidget*>(mirrored),
                          static_cast<QWidget*>(copy)})
        EXPECT_GE(textContrast(text), 4.5) << text->metaObject()->className();
    const QStyle* style = mirrored->style();
    QStyleOptionButton option;
    option.initFrom(mirrored);
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &option, mirrored);
    const QImage box = mirrored->grab(indicator).toImage();
    int frame = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) frame = std::max(frame, qRed(box.pixel(x, y)));
    EXPECT_GE(frame, 100) << "an unticked box still shows";
    const QImage disc = window->findChild<MarsDiscView*>()->grab().toImage();
    int discRed = 0;
    for (int y = 0; y < disc.height(); ++y)
        for (int x = 0; x < disc.width(); ++x) discRed = std::max(discRed, qRed(disc.pixel(x, y)));
    EXPECT_LE(discRed, NightVisionPictureBrightest) << "the disc dimmed to the panels' level";

    nightVision->setChecked(false);
    EXPECT_EQ(SettingsFile(iniPath).Load().settings.nightVision, 0);
    EXPECT_EQ(window->palette(), QApplication::palette());
    EXPECT_EQ(desktop.window().palette(), QApplication::palette());
}

// New York, five transits of 166.0 W from 2026-12-18 08:40 UT, against
// libastro (tests/data/ephem_sky_altitudes.csv): observable twice, then the
// Sun is up (-4.0, +2.2, +7.9 degrees) with Mars still high.
TEST_F(MarsNowOnTheDesktop, ThePlannersControlsGiveTheTransitsOfTheSite) {
    std::vector<CsvRow> expected;
    for (const CsvRow& row : ReadCsv(KESTRANE_TEST_DATA_DIR "/ephem_sky_altitudes.csv"))
        if (row.Text("site") == "new-york") expected.push_back(row);
    ASSERT_EQ(expected.size(), 5u);
    clock.Set(MakeCivilTime(2026, 12, 18, 8, 40, 0));
    emit desktop.timerFired();
    emit desktop.marsNowRequested();
    MarsNowWindow* window = desktop.marsNowWindow();
    ASSERT_NE(window, nullptr);

    QComboBox* target = nullptr;
    QComboBox* orientation = nullptr;
    for (QComboBox* box : window->findChildren<QComboBox*>())
        (box->findText("Syrtis Major") >= 0 ? target : orientation) = box;
    ASSERT_TRUE(target && orientation);
    auto* longitude = window->findChild<QDoubleSpinBox*>();
    QSpinBox* days = nullptr;
    QSpinBox* least = nullptr;
    for (QSpinBox* spin : window->findChildren<QSpinBox*>()) (spin->suffix().contains("days") ? days : least) = spin;
    QCheckBox* onlyObservable = nullptr;
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->text().startsWith("Only observable")) onlyObservable = box;
    ASSERT_TRUE(longitude && days && least && onlyObservable && PlanList());

    SetSite(40.71, -74.01);  // first: the settings published anew reset unsaved controls
    // A marking sets its longitude; a longitude typed in is no marking.
    target->setCurrentIndex(target->findText("Syrtis Major"));
    EXPECT_DOUBLE_EQ(longitude->value(), 290.0);
    longitude->setValue(166.0);
    EXPECT_EQ(target->currentIndex(), 0);
    days->setValue(5);
    least->setValue(15);
    emit least->editingFinished();

    ASSERT_EQ(PlanRows(), 5);
    int observable = 0;
    for (int i = 0; i < 5; ++i) {
        const auto text = [&](int column) { return PlanCell(i, column); };
        const CsvRow& want = expected[static_cast<std::size_t>(i)];
        SCOPED_TRACE(want.Text("transit_utc"));
        const Instant shown = *InstantFromUtc(ReadingOf(text(1).toStdString()));
        const Instant reference = *InstantFromUtc(ReadingOf(want.Text("transit_utc")));
        EXPECT_LT(std::fabs(SecondsBetween(shown.tt, reference.tt)), 4.0);
        // One decimal shown; the site's hundredths move Mars by under 0.01.
        EXPECT_NEAR(text(2).section(QChar(0x00B0), 0, 0).toDouble(), want.Number("mars_refracted"), 0.06);
        EXPECT_NEAR(text(3).chopped(1).toDouble(), want.Number("sun"), 0.06);
        const bool yes = want.Number("sun") < -6 && want.Number("mars_refracted") >= 15;
        // Observable at its transit, the target is well placed then at least.
        if (yes) {
            EXPECT_NE(text(4), QString::fromUtf8("\u2014"));
        }
        observable += yes;
    }
    EXPECT_EQ(observable, 2);
    // "Only observable" keeps the transits with a window: those two, and any
    // whose window comes before the Sun rises.
    int withWindow = 0;
    for (int i = 0; i < 5; ++i) withWindow += PlanCell(i, 4) != QString::fromUtf8("\u2014");
    onlyObservable->setChecked(true);
    EXPECT_EQ(PlanRows(), withWindow);
    EXPECT_GE(withWindow, observable);

    // The turn of the disc is the window's own choice, saved at once.
    orientation->setCurrentIndex(orientation->findText("North up"));
    EXPECT_EQ(SettingsFile(iniPath).Load().settings.marsNowNorthUp, 1);
}

// The settings' zone (UT+0 here) against a computer's clock an hour east:
// a line in Mars Now and in the restored window's tooltip, while it lasts.
TEST_F(MarsNowOnTheDesktop, SaysWhenTheSettingsZoneAndTheComputersClockDisagree) {
    MarsNowWindow* window = Open();
    auto* line = window->findChild<QLabel*>("ZoneDisagreement");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isHidden());
    EXPECT_TRUE(desktop.window().toolTip().isEmpty());

    CivilTime reading = MakeCivilTime(2025, 1, 10, 19, 13, 0);
    reading.utcOffsetSeconds = 3600;
    clock.Set(reading);
    emit desktop.timerFired();
    EXPECT_FALSE(line->isHidden());
    EXPECT_TRUE(line->text().contains("(UTC+0:00) is not this computer's clock (UTC+1:00)")) << line->text().toStdString();
    EXPECT_EQ(desktop.window().toolTip(), line->text());

    reading.utcOffsetSeconds = 0;
    clock.Set(reading);
    emit desktop.timerFired();
    EXPECT_TRUE(line->isHidden());
    EXPECT_TRUE(desktop.window().toolTip().isEmpty());
}

}  // namespace
}  // namespace kestrane
