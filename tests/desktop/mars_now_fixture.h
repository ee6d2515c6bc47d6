#pragma once
// Mars Now through the real program, offscreen: a settings file of this
// version with the precise ephemeris at UT+0, a fixed clock, and the window
// opened from the menu.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableView>

#include <QTest>

#include <cmath>

#include "app_controller.h"
#include "mars_now_window.h"
#include "qt_desktop.h"
#include "qt_test_support.h"
#include "report_to_controller.h"
#include "test_support.h"

namespace kestrane {

class MarsNowFixture : public testing::Test {
protected:
    explicit MarsNowFixture(const std::string& extraKeys = {}) {
        WriteFile(iniPath, "[Kestrane]\nVersionMajor=" + std::to_string(KestraneVersionMajor) + "\nVersionMinor=" +
                               std::to_string(KestraneVersionMinor) +
                               "\nPreciseEphemeris=1\nTimeZoneSelection=0\nDaylightSavingsTime=0\n" + extraKeys);
        ReportToController(desktop, controller);
        controller.Start();
    }

    MarsNowWindow* Open() {
        emit desktop.marsNowRequested();
        return desktop.marsNowWindow();
    }

    // The site as the settings dialog would set it: saved, and in force at once.
    void SetSite(double latitude, double eastLongitude) {
        ObserverChoices choices = ObserverChoicesOf(controller.model().settings());
        choices.siteKnown = 1;
        choices.siteLatitude = static_cast<std::int16_t>(std::lround(latitude * 100));
        choices.siteLongitude = static_cast<std::int16_t>(std::lround(eastLongitude * 100));
        controller.ObserverChoicesEdited(choices);
    }
    void ClearSite() {
        ObserverChoices choices = ObserverChoicesOf(controller.model().settings());
        choices.siteKnown = 0;
        controller.ObserverChoicesEdited(choices);
    }

    // The label of the window's row that starts with `name`.
    QString Number(const char* name) const {
        const QList<QLabel*> labels = desktop.marsNowWindow()->findChildren<QLabel*>();
        for (int i = 0; i + 1 < labels.size(); ++i)
            if (labels[i]->text().startsWith(QString::fromUtf8(name))) return labels[i + 1]->text();
        return {};
    }

    // The planner's list, and the text of one of its cells.
    QTableView* PlanList() const { return desktop.marsNowWindow()->findChild<QTableView*>("Plan"); }
    int PlanRows() const { return PlanList()->model()->rowCount(); }
    QString PlanCell(int row, int column) const {
        const QAbstractItemModel* model = PlanList()->model();
        return model->data(model->index(row, column)).toString();
    }
    // A click on the row's "Show" button, drawn in its cell.
    void ClickShow(int row) {
        QTableView* list = PlanList();
        const QRect cell = list->visualRect(list->model()->index(row, list->model()->columnCount() - 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // The UT beside the time control: the moment the window shows.
    QString ShownUt() const {
        const auto* ut = desktop.marsNowWindow()->findChild<QLabel*>("WhenUt");
        return ut ? ut->text().chopped(3) : QString();
    }

    QApplication& application = TestApplication();
    ScratchDirectory scratch;
    std::string iniPath = scratch.File("KESTRANE.INI");
    FixedClock clock{MakeCivilTime(2025, 1, 10, 19, 12, 0)};
    QtDesktop desktop;
    AppController controller{desktop, clock, SettingsFile(iniPath)};
};

}  // namespace kestrane
