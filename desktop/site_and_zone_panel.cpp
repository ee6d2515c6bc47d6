#include "site_and_zone_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <utility>

#include "form_fields.h"
#include "named_zone.h"
#include "program_text.h"
#include "zone.h"
#include "zone_field.h"

namespace kestrane {
namespace {

const QString NoNamedZone = QStringLiteral("none: the time zone row below");
const QString NoSiteZone = QStringLiteral("none: local mean time");
constexpr int OtherSunLimit = 1;  // not a tenth of a degree any named limit uses

std::int16_t Hundredths(double degrees, bool negative) {
    const long value = std::lround(degrees * 100);
    return static_cast<std::int16_t>(negative ? -value : value);
}

}  // namespace

SiteAndZonePanel::SiteAndZonePanel(QWidget* parent, const PlaceReader& readPlaces) : QWidget(parent) {
    setObjectName("siteAndZonePanel");
    auto* form = new QFormLayout(this);

    namedZone_ = ZoneField("namedZone", NoNamedZone);
    namedZoneReason_ = ReasonLabel("namedZoneReason");
    form->addRow("Named time zone:", namedZone_);
    form->addRow("", namedZoneReason_);

    siteKnown_ = new QCheckBox("Observing from a site of my own");
    siteKnown_->setObjectName("siteKnown");
    form->addRow(siteKnown_);

    savedSites_ = new QComboBox;
    savedSites_->setObjectName("savedSites");
    savedSites_->setPlaceholderText("none saved yet");
    savedSites_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    keepSite_ = new QPushButton("Keep this site");
    keepSite_->setObjectName("keepSite");
    keepSite_->setToolTip("Saves the site below in the list, in place of a saved site of the same name");
    removeSite_ = new QPushButton("Remove");
    removeSite_->setObjectName("removeSite");
    savedSitesReason_ = ReasonLabel("savedSitesReason");
    form->addRow("Saved sites:", Row({savedSites_, keepSite_, removeSite_}));
    form->addRow("", savedSitesReason_);

    placeList_ = new QComboBox;
    placeList_->setObjectName("placeList");
    placeList_->setEditable(true);
    placeList_->setInsertPolicy(QComboBox::NoInsert);
    placeList_->lineEdit()->setPlaceholderText("a city of the zone list, e.g. Tokyo");
    placeReason_ = ReasonLabel("placeReason");
    if (Result<std::vector<ZonePlace>> places = readPlaces()) {
        places_ = std::move(*places);
        std::stable_sort(places_.begin(), places_.end(),
                         [](const ZonePlace& a, const ZonePlace& b) { return a.city < b.city; });
        for (const ZonePlace& place : places_)
            placeList_->addItem(QString("%1 (%2)").arg(QString::fromStdString(place.city), QString::fromStdString(place.zone)));
    } else {
        placeReason_->setText("The place list could not be read (" + QString::fromStdString(places.reason()) +
                              "); type the site's latitude and longitude.");
        placeReason_->show();
    }
    placeList_->setCurrentIndex(-1);
    FindByParts(*placeList_);
    form->addRow("Place:", placeList_);
    form->addRow("", placeReason_);

    siteName_ = new QLineEdit;
    siteName_->setObjectName("siteName");
    siteName_->setMaxLength(static_cast<int>(decltype(Settings::siteName)::capacity()));
    form->addRow("Site name:", siteName_);

    latitude_ = DegreesField("latitude", 90, 2);
    northSouth_ = HemisphereField("northSouth", "N", "S");
    form->addRow("Latitude:", Row({latitude_, northSouth_}));
    longitude_ = DegreesField("longitude", 180, 2);
    eastWest_ = HemisphereField("eastWest", "E", "W");
    form->addRow("Longitude:", Row({longitude_, eastWest_}));

    siteZone_ = ZoneField("siteZone", NoSiteZone);
    siteZoneReason_ = ReasonLabel("siteZoneReason");
    form->addRow("Site's time zone:", siteZone_);
    form->addRow("", siteZoneReason_);

    sunLimit_ = new QComboBox;
    sunLimit_->setObjectName("sunLimit");
    sunLimit_->addItem(QString::fromUtf8("civil twilight (\u22126\u00b0)"), -60);
    sunLimit_->addItem(QString::fromUtf8("nautical twilight (\u221212\u00b0)"), -120);
    sunLimit_->addItem(QString::fromUtf8("astronomical twilight (\u221218\u00b0)"), -180);
    sunLimit_->addItem("an altitude of my own", OtherSunLimit);
    sunAltitude_ = DegreesField("sunAltitude", SunLimitHighest, 1);
    sunAltitude_->setMinimum(SunLimitLowest);
    form->addRow("Observable once the Sun is below:", Row({sunLimit_, sunAltitude_}));

    connect(namedZone_, &QComboBox::editTextChanged, this, [this] { checkZone(namedZone_, namedZoneReason_); });
    connect(siteZone_, &QComboBox::editTextChanged, this, [this] { checkZone(siteZone_, siteZoneReason_); });
    connect(placeList_, &QComboBox::editTextChanged, this, &SiteAndZonePanel::placeTyped);
    connect(placeList_, &QComboBox::textActivated, this, &SiteAndZonePanel::placeTyped);
    connect(siteKnown_, &QCheckBox::toggled, this, &SiteAndZonePanel::enableSiteFields);
    // Picking the site that is already chosen fills the fields again: the
    // way back after editing them.
    connect(savedSites_, &QComboBox::activated, this, &SiteAndZonePanel::chooseSaved);
    connect(savedSites_, &QComboBox::currentIndexChanged, this, &SiteAndZonePanel::chooseSaved);
    connect(keepSite_, &QPushButton::clicked, this, &SiteAndZonePanel::keepSite);
    connect(removeSite_, &QPushButton::clicked, this, &SiteAndZonePanel::removeSaved);
    connect(siteKnown_, &QCheckBox::toggled, this, &SiteAndZonePanel::enableSavedButtons);
    connect(siteName_, &QLineEdit::textChanged, this, &SiteAndZonePanel::enableSavedButtons);
    connect(sunLimit_, &QComboBox::currentIndexChanged, this, [this] {
        const int limit = sunLimit_->currentData().toInt();
        sunAltitude_->setEnabled(limit == OtherSunLimit);
        if (limit != OtherSunLimit) sunAltitude_->setValue(limit / 10.0);
    });
    for (QComboBox* field : {namedZone_, siteZone_})
        connect(field, &QComboBox::editTextChanged, this, &SiteAndZonePanel::changed);
    connect(siteKnown_, &QCheckBox::toggled, this, &SiteAndZonePanel::changed);
    connect(siteName_, &QLineEdit::textChanged, this, &SiteAndZonePanel::changed);
    for (QDoubleSpinBox* field : {latitude_, longitude_})
        connect(field, &QDoubleSpinBox::valueChanged, this, &SiteAndZonePanel::changed);
    for (QComboBox* field : {northSouth_, eastWest_})
        connect(field, &QComboBox::currentIndexChanged, this, &SiteAndZonePanel::changed);
}

void SiteAndZonePanel::checkZone(QComboBox* field, QLabel* reason) {
    const QString problem = ZoneFieldProblem(*field);
    reason->setText(problem.isEmpty() ? QString() : problem + " It is not saved.");
    reason->setVisible(!problem.isEmpty());
}

void SiteAndZonePanel::placeTyped(const QString& text) {
    const QString typed = text.trimmed();
    if (typed.isEmpty()) return;
    for (std::size_t i = 0; i < places_.size(); ++i) {
        const ZonePlace& place = places_[i];
        const QString city = QString::fromStdString(place.city);
        if (typed.compare(city, Qt::CaseInsensitive) != 0 &&
            typed.compare(placeList_->itemText(static_cast<int>(i)), Qt::CaseInsensitive) != 0)
            continue;
        siteKnown_->setChecked(true);
        siteName_->setText(city);
        latitude_->setValue(std::abs(place.latitude));
        northSouth_->setCurrentIndex(place.latitude < 0 ? 1 : 0);
        longitude_->setValue(std::abs(place.eastLongitude));
        eastWest_->setCurrentIndex(place.eastLongitude < 0 ? 1 : 0);
        const int row = siteZone_->findData(QString::fromStdString(place.zone));
        if (row >= 0) {
            siteZone_->setCurrentIndex(row);
        } else {
            siteZone_->setEditText(QString::fromStdString(place.zone));
        }
        return;
    }
}

void SiteAndZonePanel::enableSiteFields() {
    // The place list stays open: picking a place is the quick way to a site.
    const bool known = siteKnown_->isChecked();
    for (QWidget* field : std::initializer_list<QWidget*>{siteName_, latitude_, northSouth_, longitude_,
                                                          eastWest_, siteZone_})
        field->setEnabled(known);
}

void SiteAndZonePanel::setComputerZoneUsed(bool used) { namedZone_->setEnabled(!used); }

void SiteAndZonePanel::fill(const Settings& settings) {
    ShowZone(*namedZone_, settings.timeZoneName.view());
    checkZone(namedZone_, namedZoneReason_);

    siteKnown_->setChecked(settings.siteKnown != 0);
    placeList_->setCurrentIndex(-1);
    siteName_->setText(FromProgramText(settings.siteName.view()));
    latitude_->setValue(std::abs(settings.siteLatitude) / 100.0);
    northSouth_->setCurrentIndex(settings.siteLatitude < 0 ? 1 : 0);
    longitude_->setValue(std::abs(settings.siteLongitude) / 100.0);
    eastWest_->setCurrentIndex(settings.siteLongitude < 0 ? 1 : 0);
    ShowZone(*siteZone_, settings.siteZone.view());
    checkZone(siteZone_, siteZoneReason_);
    enableSiteFields();

    slots_ = settings.savedSites;
    QStringList unreadable;
    for (std::size_t slot = 0; slot < slots_.size(); ++slot)
        if (slots_[slot].unreadable) unreadable << QString::fromStdString(SavedSiteKey(slot));
    unreadableSites_ = unreadable.isEmpty()
                           ? QString()
                           : unreadable.join(", ") + " in the settings file could not be read as a site; " +
                                 (unreadable.size() == 1 ? "it stays" : "they stay") + " in the file as " +
                                 (unreadable.size() == 1 ? "it is." : "they are.");
    listSaved(std::nullopt);

    const int tenths = static_cast<int>(std::lround(SunLimitOf(settings) * 10));
    const int named = sunLimit_->findData(tenths);
    sunLimit_->setCurrentIndex(named >= 0 ? named : sunLimit_->findData(OtherSunLimit));
    sunAltitude_->setEnabled(named < 0);
    sunAltitude_->setValue(tenths / 10.0);

    filled_ = settings;
    filled_.siteKnown = settings.siteKnown != 0 ? 1 : 0;
    writeFields(filled_);
}

void SiteAndZonePanel::editInto(Settings& settings) const {
    Settings shown = filled_;
    writeFields(shown);
    const auto take = [&](auto Settings::*field) {
        if (!(shown.*field == filled_.*field)) settings.*field = shown.*field;
    };
    take(&Settings::timeZoneName);
    take(&Settings::siteKnown);
    take(&Settings::siteName);
    take(&Settings::siteLatitude);
    take(&Settings::siteLongitude);
    take(&Settings::siteZone);
    take(&Settings::sunLimit);
    // Slot by slot: one the user left alone keeps even its file's bytes.
    for (std::size_t slot = 0; slot < slots_.size(); ++slot)
        if (!(slots_[slot] == filled_.savedSites[slot])) settings.savedSites[slot] = slots_[slot];
}

void SiteAndZonePanel::listSaved(std::optional<std::size_t> chosen) {
    const QSignalBlocker quiet(savedSites_);
    savedSites_->clear();
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        if (!slots_[slot].site) continue;
        savedSites_->addItem(FromProgramText(slots_[slot].site->name.view()), static_cast<int>(slot));
        if (chosen == slot) savedSites_->setCurrentIndex(savedSites_->count() - 1);
    }
    if (!chosen) savedSites_->setCurrentIndex(-1);
    savedSites_->setPlaceholderText(savedSites_->count() > 0 ? "choose one to fill the site in" : "none saved yet");
    savedSitesReason_->setText(unreadableSites_);
    savedSitesReason_->setVisible(!unreadableSites_.isEmpty());
    enableSavedButtons();
}

void SiteAndZonePanel::enableSavedButtons() {
    savedSites_->setEnabled(savedSites_->count() > 0);
    keepSite_->setEnabled(siteKnown_->isChecked() && !siteName_->text().trimmed().isEmpty());
    removeSite_->setEnabled(savedSites_->currentIndex() >= 0);
}

void SiteAndZonePanel::chooseSaved(int row) {
    enableSavedButtons();
    if (row < 0) return;
    const auto slot = static_cast<std::size_t>(savedSites_->itemData(row).toInt());
    if (slot >= slots_.size() || !slots_[slot].site) return;
    const SavedSite& site = *slots_[slot].site;
    siteKnown_->setChecked(true);
    placeList_->setCurrentIndex(-1);
    siteName_->setText(FromProgramText(site.name.view()));
    latitude_->setValue(std::abs(site.latitude) / 100.0);
    northSouth_->setCurrentIndex(site.latitude < 0 ? 1 : 0);
    longitude_->setValue(std::abs(site.longitude) / 100.0);
    eastWest_->setCurrentIndex(site.longitude < 0 ? 1 : 0);
    ShowZone(*siteZone_, site.zone.view());
    checkZone(siteZone_, siteZoneReason_);
}

void SiteAndZonePanel::keepSite() {
    const auto refuse = [this](const QString& why) {
        savedSitesReason_->setText(why);
        savedSitesReason_->show();
    };
    const QString zoneName = ZoneNameOfFieldText(siteZone_->currentText(), siteZone_->itemText(0));
    if (!zoneName.isEmpty() && !NamedZone(zoneName.toStdString()))
        return refuse("The site's time zone is not one the database knows: the site is not kept.");
    SavedSite site;
    site.name = ToProgramText(siteName_->text().trimmed());
    site.latitude = Hundredths(latitude_->value(), northSouth_->currentIndex() == 1);
    site.longitude = Hundredths(longitude_->value(), eastWest_->currentIndex() == 1);
    site.zone = zoneName.toStdString();
    if (SavedSiteOf(SavedSiteValue(site)) != site)
        return refuse("A saved site needs a name of printable characters: the site is not kept.");

    std::optional<std::size_t> into;
    for (std::size_t slot = 0; slot < slots_.size() && !into; ++slot)
        if (slots_[slot].site && slots_[slot].site->name == site.name) into = slot;
    for (std::size_t slot = 0; slot < slots_.size() && !into; ++slot)
        if (slots_[slot].free()) into = slot;
    if (!into)
        return refuse(QString("%1 sites are saved already: remove one to keep this one.").arg(SavedSiteCount));
    slots_[*into] = {site, false, false};
    listSaved(into);
    emit changed();
}

void SiteAndZonePanel::removeSaved() {
    const int row = savedSites_->currentIndex();
    if (row < 0) return;
    slots_[static_cast<std::size_t>(savedSites_->itemData(row).toInt())] = {};
    listSaved(std::nullopt);
    emit changed();
}

void SiteAndZonePanel::writeFields(Settings& settings) const {
    const auto takeZone = [](const QComboBox* field, FixedText<65>& into) {
        const QString name = ZoneNameOfFieldText(field->currentText(), field->itemText(0));
        if (name.isEmpty()) {
            into = "";
        } else if (NamedZone(name.toStdString())) {
            into = name.toStdString();
        }
    };
    takeZone(namedZone_, settings.timeZoneName);

    settings.siteKnown = siteKnown_->isChecked() ? 1 : 0;
    if (settings.siteKnown) {
        settings.siteName = ToProgramText(siteName_->text());
        settings.siteLatitude = Hundredths(latitude_->value(), northSouth_->currentIndex() == 1);
        settings.siteLongitude = Hundredths(longitude_->value(), eastWest_->currentIndex() == 1);
        takeZone(siteZone_, settings.siteZone);
    }

    const int limit = sunLimit_->currentData().toInt();
    settings.sunLimit = static_cast<std::int16_t>(limit != OtherSunLimit ? limit : std::lround(sunAltitude_->value() * 10));
}

bool SiteAndZonePanel::usesNamedZone() const {
    const QString name = ZoneNameOfFieldText(namedZone_->currentText(), namedZone_->itemText(0));
    return !name.isEmpty() && NamedZone(name.toStdString()).ok();
}

QString SiteAndZonePanel::summary() const {
    QString zone = ZoneNameOfFieldText(namedZone_->currentText(), namedZone_->itemText(0));
    if (!namedZone_->isEnabled()) zone = "this computer's zone";
    else if (zone.isEmpty()) zone = "zone row";
    if (!siteKnown_->isChecked()) return zone + "; no site";
    const QString site = siteName_->text().isEmpty() ? QString("site") : siteName_->text();
    return QString("%1; %2 %3 %4 %5 %6")
        .arg(zone, site, QString::number(latitude_->value(), 'f', 2), northSouth_->currentText(),
             QString::number(longitude_->value(), 'f', 2), eastWest_->currentText());
}

}  // namespace kestrane
