#pragma once
#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

#include "settings.h"
#include "settings_dialog_layout.h"

class QLabel;
class QPushButton;
class QStyle;

namespace kestrane {

class SiteAndZonePanel;

// The settings dialog, built from its table of controls (SettingsDialogControls):
// a standard widget for each, placed by converting dialog units with the
// dialog's font, grouped and tab-ordered as the table says. It has no title
// bar, and "Clear Skies" (or Enter) is its only way out: Esc does nothing.
// It is dragged by its background, and F1 asks for help.
class SettingsDialog final : public QDialog {
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // Shows the settings, runs until "Clear Skies" and returns them as the
    // user left them; nothing when Esc closed the dialog.
    std::optional<Settings> run(const Settings& current);

    void fill(const Settings& settings);
    // The settings as the controls show them; a list without a selection
    // keeps its stored row.
    Settings edited() const;

    // Placed from the owner's corner, kept on its screen.
    void placeOver(const QWidget& owner);
    void focusTitleField();
    // The zone list and the summer-time controls mean nothing while the
    // computer's zone is used; the list then names that zone instead.
    void enableZoneControls();
    // What the list shows while the computer's zone is ticked ("Asia/Tokyo,
    // UT+9:00"); empty, the row as before.
    void setComputerZone(const QString& text);

    // The observer's place and time, in a window of their own opened from
    // "Site & Zone...": the old controls keep their places.
    SiteAndZonePanel& siteAndZonePanel() const { return *siteAndZonePanel_; }
    QWidget& siteAndZoneWindow() const { return *siteAndZoneWindow_; }

    // The widget of the control with this id, or nullptr.
    QWidget* control(int id) const;
    // Every control's widget in table order.
    std::vector<QWidget*> controls() const;
    // Pixels per 4 horizontal and per 8 vertical dialog units.
    int baseX() const { return baseX_; }
    int baseY() const { return baseY_; }
    static constexpr int FrameWidth = 3;

private:
    QString computerZone_;
    int hiddenZoneRow_ = -1;  // the list's row while it names the computer's zone

public:

signals:
    void helpRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Control {
        const ControlLayout* layout;
        int group;
        QWidget* widget;
    };

    void measureFont();
    void createControls();
    QRect pixelRect(const ControlLayout& layout) const;
    void fitTexts();
    int textWidth(const Control& control) const;
    void setTabOrder();
    void radioClicked(std::size_t index);
    bool moveInGroup(std::size_t index, int step);

    void createSiteAndZone();

    std::unique_ptr<QStyle> compactStyle_;
    QDialog* siteAndZoneWindow_ = nullptr;
    SiteAndZonePanel* siteAndZonePanel_ = nullptr;
    QLabel* siteAndZoneSummary_ = nullptr;
    std::vector<Control> controls_;
    Settings shown_;
    // Where the pointer holds the dialog while it is dragged by hand, from its corner.
    std::optional<QPoint> dragOffset_;
    int baseX_ = 8;
    int baseY_ = 16;
};

}  // namespace kestrane
