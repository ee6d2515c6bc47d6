/*
 * Shows one reading of Mars as a scrolling form of labelled values and keeps the same reading as a
 * single line for the clipboard. The constructor builds a row for each enumerator, and showNumbers
 * then fills rows by that index. A reading comes in three optional parts, the observation, further
 * numbers and the view from the site, and each has its own block. The panel's width follows its
 * texts, since sideways scrolling is turned off.
 */
#include "numbers_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QVBoxLayout>

#include "angle_texts.h"
#include "observer_texts.h"
#include "value_label.h"

namespace kestrane {
namespace {

// The values index both NumberNames and rows_, so their order is the order on screen. The rows
// that need a site must stay together at the end: showNumbers hides everything from Altitude up to
// NumberCount.
enum Number {
    Cm, De, Ds, SubSolar, Ls, Diameter, Phase, Distance, LightTime, Pole,
    Defect, RightAscension, Declination, Elongation, Magnitude, SolarTime,
    Altitude, SunAltitude, Parallactic, Observable, NumberCount
};
// In the order of the enumerators. A name left out would still compile, shifting the later names
// up a row and leaving a null pointer at the end.
constexpr const char* NumberNames[NumberCount] = {
    "C.M.", "De (sub-Earth latitude)", "Ds (sub-solar latitude)", "Sub-solar longitude",
    "Mars year, Ls", "Apparent diameter", "Phase, illuminated", "Distance", "Light time", "P (north pole)",
    "Q (greatest defect)", "Right ascension", "Declination", "Elongation", "Magnitude",
    "Local true solar time", "Altitude (refracted)", "Sun's altitude", "Parallactic angle", "Observable now"};
// The rows that need a site.
constexpr int FirstSiteNumber = Altitude;

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

NumbersPanel::NumbersPanel(QWidget* parent) : QWidget(parent) {
    auto* rows = new QWidget;
    form_ = new QFormLayout(rows);
    for (int i = 0; i < NumberCount; ++i) {
        rows_.push_back(new ValueLabel);
        form_->addRow(tr(NumberNames[i]) + ":", rows_.back());
    }
    scroll_ = new QScrollArea;
    scroll_->setWidget(rows);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* copy = new QPushButton(tr("&Copy"));
    copy->setToolTip(tr("All the numbers on one line, as for an observing report"));
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(reportLine_); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scroll_, 1);
    column->addWidget(copy);
}

void NumbersPanel::showNumbers(const MarsNow& now, double minimumAltitude, double sunLimit) {
    reportLine_ = Utf8(ObservationLine(now));
    // The texts set the panel's width; the rows scroll only up and down.
    bool grew = false;
    // `|=` does not short-circuit, so showValue runs for every row even after one has reported
    // growth.
    const auto show = [this, &grew](Number row, const QString& text) { grew |= rows_[row]->showValue(text); };
    // Runs on leaving the function, when the rows are filled and the site rows shown or hidden, so
    // the width is worked out once from the final form. The scroll bar's own width is added so
    // that it does not take room from the texts.
    const auto fitWidth = qScopeGuard([this, &grew] {
        if (grew)
            scroll_->setMinimumWidth(form_->parentWidget()->sizeHint().width() +
                                     scroll_->verticalScrollBar()->sizeHint().width());
    });
    if (const auto& o = now.observation) {
        show(Cm, LongitudeText(o->centralMeridian));
        show(De, DegreesText(o->subEarthLatitude, 2, true));
        show(Ds, DegreesText(o->subSolarLatitude, 2, true));
        show(SubSolar, LongitudeText(o->subSolarLongitude));
        // The year comes from a different part of the reading than Ls, so the row can show Ls
        // alone.
        const QString year = now.numbers ? tr("MY %1, ").arg(now.numbers->marsYear) : QString();
        show(Ls, year + LongitudeText(o->solarLongitude) + "  " + tr(std::string(MarsSeason(o->solarLongitude, 2)).c_str()));
        show(Diameter, QString::number(o->apparentDiameter, 'f', 2) + "\"");
        show(Phase, DegreesText(o->phaseAngle, 2) + ",  " + QString::number(o->illuminatedFraction * 100, 'f', 1) + " %");
        show(Distance, QString::number(o->distance, 'f', 4) + " au");
        show(LightTime, QString::number(o->lightTimeMinutes, 'f', 2) + " min");
        show(Pole, LongitudeText(o->northPolePositionAngle));
    } else {
        // Puts a dash in every row, the site's included; the blocks below then write over those
        // they have values for.
        for (int i = Cm; i < NumberCount; ++i) show(Number(i), QString::fromUtf8("\u2014"));
    }
    if (const auto& n = now.numbers) {
        show(Defect, LongitudeText(n->sky.defectPositionAngle));
        show(RightAscension, Utf8(RightAscensionText(n->sky.marsRightAscension)));
        show(Declination, Utf8(DeclinationText(n->sky.marsDeclination)));
        show(Elongation, DegreesText(n->sky.elongation, 2) + "  " +
                             (n->sky.side == ElongationSide::Evening ? tr("evening") : tr("morning")));
        show(Magnitude, QString::number(n->magnitude, 'f', 2));
        show(SolarTime, Utf8(ClockText(n->localTrueSolarTime)) + tr("  at the C.M."));
    }
    const auto& from = now.fromSite;
    // Without a site the whole rows disappear, names and all, rather than showing dashes.
    for (int i = FirstSiteNumber; i < NumberCount; ++i) form_->setRowVisible(rows_[i], from.has_value());
    if (from) {
        show(Altitude, DegreesText(from->sky.mars, 2) + tr("  (true %1)").arg(DegreesText(from->sky.marsGeometric, 2)));
        show(SunAltitude, DegreesText(from->sky.sun, 2));
        show(Parallactic, DegreesText(from->parallacticAngle, 2));
        // ObservableFromSite gives the verdict, and these two tests only word the reasons, so they
        // have to agree with its limits. They treat the edges differently: with a minimum of 20,
        // Mars at exactly 20 is not held against the site, while the Sun at exactly its limit is.
        // Both reasons can appear, joined by a comma.
        QStringList against;
        if (from->sky.mars < minimumAltitude) against << tr("Mars below %1").arg(DegreesText(minimumAltitude, 0));
        if (from->sky.sun >= sunLimit) against << tr("the Sun above %1").arg(SunLimitDegreesText(sunLimit));
        show(Observable, ObservableFromSite(*from, minimumAltitude, sunLimit) ? tr("yes") : tr("no: ") + against.join(", "));
    }
}

}  // namespace kestrane
