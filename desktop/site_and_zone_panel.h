#pragma once
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "settings.h"
#include "zone_places.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrane {

// The observer's place and time beside the old settings: a named zone of
// the tz database in place of the old rows, the site with its own zone, and
// how far the Sun must be down. Kept out of the old controls' table, whose
// places and behaviour the saved files and scripts depend on.
class SiteAndZonePanel final : public QWidget {
    Q_OBJECT

public:
    using PlaceReader = std::function<Result<std::vector<ZonePlace>>()>;
    // The places come from the system's table unless told otherwise.
    explicit SiteAndZonePanel(QWidget* parent = nullptr, const PlaceReader& readPlaces = ReadZonePlaces);

    void fill(const Settings& settings);
    // Writes what the panel shows into the settings; a zone name that the
    // database refuses leaves the stored one as it was.
    void editInto(Settings& settings) const;

    // While the computer's zone is used, a named zone means nothing.
    void setComputerZoneUsed(bool used);
    // A line for the settings dialog: the zone and the site in brief.
    QString summary() const;
    // A named zone that can be read is chosen: the zone rows then do not apply.
    bool usesNamedZone() const;

signals:
    void changed();

private:
    void checkZone(QComboBox* field, QLabel* reason);
    void placeTyped(const QString& text);
    void enableSiteFields();
    void writeFields(Settings& settings) const;
    void chooseSaved(int row);
    void keepSite();
    void removeSaved();
    void listSaved(std::optional<std::size_t> chosen);
    void enableSavedButtons();

    QComboBox* namedZone_;
    QLabel* namedZoneReason_;
    QCheckBox* siteKnown_;
    QComboBox* savedSites_;
    QPushButton* keepSite_;
    QPushButton* removeSite_;
    QLabel* savedSitesReason_;
    QString unreadableSites_;  // what fill() found in the file and keeps as it is
    SavedSiteSlots slots_;      // as the user left them; filled_ holds them as filled
    QComboBox* placeList_;
    QLabel* placeReason_;
    QLineEdit* siteName_;
    QDoubleSpinBox* latitude_;
    QComboBox* northSouth_;
    QDoubleSpinBox* longitude_;
    QComboBox* eastWest_;
    QComboBox* siteZone_;
    QLabel* siteZoneReason_;
    QComboBox* sunLimit_;
    QDoubleSpinBox* sunAltitude_;
    std::vector<ZonePlace> places_;
    // What fill() showed, as editInto() would write it: a value left alone
    // keeps its stored form, even one out of range from a hand-edited file.
    Settings filled_;
};

}  // namespace kestrane
