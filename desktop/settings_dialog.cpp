#include "settings_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "dialog_controls.h"
#include "program_text.h"
#include "screen_area.h"
#include "site_and_zone_panel.h"
#include "zones.h"

namespace kestrane {
namespace {

// The settings each check box and radio button shows, as 0 or 1.
constexpr std::pair<int, std::int16_t Settings::*> Marks[] = {
    {IdDaylightCheck, &Settings::daylightSaving}, {IdDstManual, &Settings::dstManual},
    {IdDstUS, &Settings::dstUS},                  {IdDstUK, &Settings::dstUK},
    {IdDstEurope, &Settings::dstEurope},          {IdRealTime, &Settings::realTime},
    {IdEvery1s, &Settings::every1s},              {IdEvery5s, &Settings::every5s},
    {IdEvery10s, &Settings::every10s},            {IdAlwaysOnTop, &Settings::alwaysOnTop},
    {IdNormalRotation, &Settings::normalRotation}, {IdReverseRotation, &Settings::reverseRotation},
    {IdSystemTimeZone, &Settings::systemTimeZone}, {IdPreciseEphemeris, &Settings::preciseEphemeris},
};

// What the computer's own zone makes moot.
constexpr int ZoneControls[] = {IdZoneList, IdDaylightCheck, IdDstManual, IdDstUS, IdDstUK, IdDstEurope};

bool TakesFocus(ControlKind kind) {
    return kind != ControlKind::Icon && kind != ControlKind::Label && kind != ControlKind::CentredLabel &&
           kind != ControlKind::Frame;
}

bool IsButton(ControlKind kind) {
    return kind == ControlKind::DefaultButton || kind == ControlKind::CheckBox || kind == ControlKind::RadioButton;
}

// A list's row, or none (-1) for a row outside it.
int ListRow(int row, std::size_t rows) { return row >= 0 && static_cast<std::size_t>(row) < rows ? row : -1; }

}  // namespace

SettingsDialog::SettingsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), compactStyle_(CompactButtonStyle()) {
    setObjectName("SettingsDialog");
    setFont(QApplication::font());
    measureFont();
    setFixedSize(DialogUnitsToPixels(SettingsDialogFrame.width, baseX_, 4) + 2 * FrameWidth,
                 DialogUnitsToPixels(SettingsDialogFrame.height, baseY_, 8) + 2 * FrameWidth);
    createControls();
    connect(static_cast<QAbstractButton*>(control(IdSystemTimeZone)), &QAbstractButton::toggled, this,
            &SettingsDialog::enableZoneControls);
    fitTexts();
    setTabOrder();
    createSiteAndZone();
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &SettingsDialog::helpRequested);
}

SettingsDialog::~SettingsDialog() {
    // The controls go before the style they were given.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void SettingsDialog::measureFont() {
    const QFontMetrics metrics(font());
    // The average width of the letters, as the old desktop measured it for dialog units.
    const int alphabet = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    baseX_ = (alphabet / 26 + 1) / 2;
    baseY_ = metrics.height();
}

QRect SettingsDialog::pixelRect(const ControlLayout& layout) const {
    return QRect(FrameWidth + DialogUnitsToPixels(layout.x, baseX_, 4),
                 FrameWidth + DialogUnitsToPixels(layout.y, baseY_, 8), DialogUnitsToPixels(layout.width, baseX_, 4),
                 DialogUnitsToPixels(layout.height, baseY_, 8));
}

void SettingsDialog::createControls() {
    const QFontMetrics metrics(font());
    const std::vector<int> groups = ControlGroups(SettingsDialogControls);
    for (std::size_t i = 0; i < SettingsDialogControls.size(); ++i) {
        const ControlLayout& layout = SettingsDialogControls[i];
        QWidget* widget = DialogControl(layout, this, compactStyle_.get());
        if (layout.kind == ControlKind::DefaultButton)
            connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this, &QDialog::accept);
        widget->setObjectName(layout.id == NoId ? QString("static-%1").arg(i) : QString("control-%1").arg(layout.id));
        controls_.push_back({&layout, groups[i], widget});

        QRect rect = pixelRect(layout);
        if (layout.kind == ControlKind::DropDownList) {
            // The layout's height includes the dropped-down list.
            auto* list = static_cast<QComboBox*>(widget);
            const int field = list->sizeHint().height();
            const int row = metrics.height() + 2;
            list->setMaxVisibleItems(std::max(1, (rect.height() - field) / row));
            rect.setHeight(field);
        } else if (layout.kind == ControlKind::Icon) {
            rect.setSize(static_cast<QLabel*>(widget)->pixmap().size());
        } else if (layout.kind == ControlKind::Label || layout.kind == ControlKind::CentredLabel ||
                   layout.kind == ControlKind::CheckBox || layout.kind == ControlKind::RadioButton) {
            // A line of text keeps its full height, centred where the layout puts it.
            const bool label = layout.kind == ControlKind::Label || layout.kind == ControlKind::CentredLabel;
            const int missing = metrics.height() + (label ? 0 : 2) - rect.height();
            if (missing > 0) rect.adjust(0, -missing / 2, 0, missing - missing / 2);
        }
        widget->setGeometry(rect);

        if (!TakesFocus(layout.kind)) {
            widget->setFocusPolicy(Qt::NoFocus);
        } else {
            widget->setFocusPolicy(layout.flags & TabStop ? Qt::StrongFocus : Qt::ClickFocus);
        }
        if (IsButton(layout.kind)) widget->installEventFilter(this);
        if (layout.kind == ControlKind::RadioButton) {
            const std::size_t index = controls_.size() - 1;
            connect(static_cast<QRadioButton*>(widget), &QRadioButton::clicked, this,
                    [this, index] { radioClicked(index); });
        }
    }
    // The first control lies on top and the frames, last in the table, beneath.
    for (Control& control : controls_) control.widget->lower();
}

int SettingsDialog::textWidth(const Control& control) const {
    QWidget& widget = *control.widget;
    if (control.layout->kind == ControlKind::Label) return widget.sizeHint().width();
    // A check mark, the gap, the text, and a pixel for the focus frame.
    const QStyle& style = *widget.style();
    const bool radio = control.layout->kind == ControlKind::RadioButton;
    const int mark = style.pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, &widget);
    const int gap = style.pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, &widget);
    return mark + gap + widget.fontMetrics().horizontalAdvance(static_cast<QAbstractButton&>(widget).text()) + 2;
}

void SettingsDialog::fitTexts() {
    // Today's fonts and check marks are wider than the old ones the layout
    // was made for. A text that does not fit takes the free room to its
    // right: up to the next control on its line, the edge of its frame or the
    // dialog's edge, never over another control.
    constexpr int Gap = 2;
    for (Control& control : controls_) {
        const ControlKind kind = control.layout->kind;
        if (kind != ControlKind::CheckBox && kind != ControlKind::RadioButton && kind != ControlKind::Label) continue;
        QRect rect = control.widget->geometry();
        const int needed = textWidth(control);
        if (needed <= rect.width()) continue;
        int limit = width() - FrameWidth - Gap;
        for (const Control& other : controls_) {
            if (&other == &control) continue;
            const QRect there = other.widget->geometry();
            if (there.bottom() < rect.top() || there.top() > rect.bottom()) continue;
            if (other.layout->kind == ControlKind::Frame) {
                if (there.left() < rect.left() && there.right() > rect.left()) limit = std::min(limit, there.right() - Gap);
            } else if (there.left() > rect.left()) {
                limit = std::min(limit, there.left() - Gap);
            }
        }
        rect.setWidth(std::max(rect.width(), std::min(needed, limit - rect.left() + 1)));
        control.widget->setGeometry(rect);
        // Still too long: the letters a little closer, then a little smaller,
        // rather than a cut-off word.
        QFont font = control.widget->font();
        const qreal smallest = font.pointSizeF() * 0.85;
        for (qreal spacing = -0.1; textWidth(control) > rect.width() && spacing >= -0.61; spacing -= 0.1) {
            font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
            control.widget->setFont(font);
        }
        while (textWidth(control) > rect.width() && font.pointSizeF() - 0.25 >= smallest) {
            font.setPointSizeF(font.pointSizeF() - 0.25);
            control.widget->setFont(font);
        }
    }
}

void SettingsDialog::createSiteAndZone() {
    // The free corner right of the two check boxes, clear of every old
    // control; the button sits in a strip of its own so that the old
    // controls' tab order stays theirs, with it after the check boxes.
    auto* strip = new QWidget(this);
    strip->setObjectName("siteAndZoneStrip");
    strip->setGeometry(pixelRect({NoId, ControlKind::Frame, "", 182, 36, 87, 54, 0}));
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton("Site && Zone...", strip);
    button->setObjectName("siteAndZoneButton");
    button->setAutoDefault(false);  // Enter stays "Clear Skies"
    siteAndZoneSummary_ = new QLabel(strip);
    siteAndZoneSummary_->setObjectName("siteAndZoneSummary");
    siteAndZoneSummary_->setTextFormat(Qt::PlainText);
    siteAndZoneSummary_->setWordWrap(true);
    siteAndZoneSummary_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    stripLayout->addWidget(button);
    stripLayout->addWidget(siteAndZoneSummary_, 1);
    QWidget::setTabOrder(control(IdPreciseEphemeris), button);

    siteAndZoneWindow_ = new QDialog(this);
    siteAndZoneWindow_->setObjectName("siteAndZoneWindow");
    siteAndZoneWindow_->setWindowTitle("Site & Zone");
    auto* windowLayout = new QVBoxLayout(siteAndZoneWindow_);
    siteAndZonePanel_ = new SiteAndZonePanel(siteAndZoneWindow_);
    windowLayout->addWidget(siteAndZonePanel_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, siteAndZoneWindow_);
    windowLayout->addWidget(buttons);
    // Its values are the settings dialog's own: closing it keeps them for
    // "Clear Skies", and Esc on the settings dialog drops them with the rest.
    connect(buttons, &QDialogButtonBox::rejected, siteAndZoneWindow_, &QDialog::close);
    connect(button, &QPushButton::clicked, siteAndZoneWindow_, [this] {
        siteAndZoneWindow_->show();
        siteAndZoneWindow_->raise();
        siteAndZoneWindow_->activateWindow();
    });
    connect(siteAndZonePanel_, &SiteAndZonePanel::changed, this, &SettingsDialog::enableZoneControls);
}

void SettingsDialog::setTabOrder() {
    QWidget* previous = nullptr;
    for (const Control& control : controls_) {
        if (!TakesFocus(control.layout->kind)) continue;
        if (previous) QWidget::setTabOrder(previous, control.widget);
        previous = control.widget;
    }
}

std::optional<Settings> SettingsDialog::run(const Settings& current) {
    fill(current);
    focusTitleField();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return edited();
}

void SettingsDialog::fill(const Settings& settings) {
    shown_ = settings;
    hiddenZoneRow_ = -1;
    static_cast<QLineEdit*>(control(IdTitleField))->setText(FromProgramText(settings.iconTitle.view()));

    auto* zones = static_cast<QComboBox*>(control(IdZoneList));
    zones->clear();
    for (const ZoneRow& zone : ZoneTable) zones->addItem(FromProgramText(zone.label));
    zones->setCurrentIndex(ListRow(settings.zoneRow, ZoneTable.size()));

    auto* backgrounds = static_cast<QComboBox*>(control(IdBackgroundList));
    backgrounds->clear();
    for (const BackgroundRow& row : BackgroundTable) backgrounds->addItem(FromProgramText(row.name));
    backgrounds->setCurrentIndex(ListRow(settings.backgroundRow, BackgroundTable.size()));

    // A hand-edited file may set several update modes, or none: one is shown, and saved.
    const Settings shown = WithOneUpdateMode(settings);
    for (const auto& [id, mark] : Marks) static_cast<QAbstractButton*>(control(id))->setChecked(shown.*mark != 0);
    siteAndZonePanel_->fill(settings);
    siteAndZoneSummary_->setText(siteAndZonePanel_->summary());
    enableZoneControls();
}

void SettingsDialog::enableZoneControls() {
    const bool ownZone = static_cast<QAbstractButton*>(control(IdSystemTimeZone))->isChecked();
    const bool named = siteAndZonePanel_ && siteAndZonePanel_->usesNamedZone();
    for (const int id : ZoneControls) control(id)->setEnabled(!ownZone && !named);
    if (siteAndZonePanel_) {
        siteAndZonePanel_->setComputerZoneUsed(ownZone);
        siteAndZoneSummary_->setText(siteAndZonePanel_->summary());
    }
    auto* zones = static_cast<QComboBox*>(control(IdZoneList));
    if (ownZone && !computerZone_.isEmpty()) {
        if (zones->currentIndex() >= 0) hiddenZoneRow_ = zones->currentIndex();
        zones->setPlaceholderText(computerZone_);
        zones->setCurrentIndex(-1);
    } else if (zones->currentIndex() < 0 && hiddenZoneRow_ >= 0) {
        zones->setCurrentIndex(hiddenZoneRow_);
        hiddenZoneRow_ = -1;
    }
}

void SettingsDialog::setComputerZone(const QString& text) {
    computerZone_ = text;
    enableZoneControls();
}

Settings SettingsDialog::edited() const {
    Settings settings = shown_;
    settings.iconTitle = ToProgramText(static_cast<QLineEdit*>(control(IdTitleField))->text());
    const int zoneRow = static_cast<QComboBox*>(control(IdZoneList))->currentIndex();
    if (const int row = zoneRow >= 0 ? zoneRow : hiddenZoneRow_; row >= 0) settings.zoneRow = row;
    if (const int row = static_cast<QComboBox*>(control(IdBackgroundList))->currentIndex(); row >= 0)
        settings.backgroundRow = row;
    for (const auto& [id, mark] : Marks)
        settings.*mark = static_cast<QAbstractButton*>(control(id))->isChecked() ? 1 : 0;
    siteAndZonePanel_->editInto(settings);
    return settings;
}

void SettingsDialog::placeOver(const QWidget& owner) {
    QPoint origin = owner.geometry().topLeft() + QPoint(DialogUnitsToPixels(SettingsDialogFrame.x, baseX_, 4),
                                                        DialogUnitsToPixels(SettingsDialogFrame.y, baseY_, 8));
    if (const QScreen* screen = owner.screen()) {
        origin = CornerInside(origin, size(), screen->availableGeometry());
    }
    move(origin);
}

void SettingsDialog::focusTitleField() {
    // The title is what a user comes to change most; the check boxes above it come first only by place.
    auto* field = static_cast<QLineEdit*>(control(IdTitleField));
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
}

QWidget* SettingsDialog::control(int id) const {
    for (const Control& control : controls_)
        if (control.layout->id == id) return control.widget;
    return nullptr;
}

std::vector<QWidget*> SettingsDialog::controls() const {
    std::vector<QWidget*> widgets;
    for (const Control& control : controls_) widgets.push_back(control.widget);
    return widgets;
}

void SettingsDialog::radioClicked(std::size_t index) {
    // An automatic radio button: this one on, the others of its group off.
    const Control& clicked = controls_[index];
    for (const Control& other : controls_)
        if (other.group == clicked.group && other.layout->kind == ControlKind::RadioButton && &other != &clicked)
            static_cast<QAbstractButton*>(other.widget)->setChecked(false);
    static_cast<QAbstractButton*>(clicked.widget)->setChecked(true);
}

bool SettingsDialog::moveInGroup(std::size_t index, int step) {
    // The arrow keys go round the controls of one group, as the old dialogs did.
    std::vector<std::size_t> group;
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].group == controls_[index].group) group.push_back(i);
    const int size = static_cast<int>(group.size());
    const int position = static_cast<int>(std::find(group.begin(), group.end(), index) - group.begin());
    for (int j = 1; j < size; ++j) {
        const std::size_t k = group[static_cast<std::size_t>(((position + step * j) % size + size) % size)];
        const Control& candidate = controls_[k];
        if (!TakesFocus(candidate.layout->kind) || !candidate.widget->isEnabled()) continue;
        candidate.widget->setFocus(Qt::OtherFocusReason);
        if (candidate.layout->kind == ControlKind::RadioButton) radioClicked(k);
        return true;
    }
    return false;
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1
                         : key == Qt::Key_Up || key == Qt::Key_Left  ? -1
                                                                     : 0;
        if (step != 0) {
            for (std::size_t i = 0; i < controls_.size(); ++i)
                if (controls_[i].widget == watched) return moveInGroup(i, step);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SettingsDialog::mousePressEvent(QMouseEvent* event) {
    // Without a title bar, the dialog moves by its background (and by its
    // labels and frames, which leave the press to it). The window manager
    // moves it where it can; without one, or one that cannot, it follows
    // the pointer itself.
    if (event->button() != Qt::LeftButton) return QDialog::mousePressEvent(event);
    QWindow* native = windowHandle();
    if (native && native->startSystemMove()) return;
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void SettingsDialog::mouseMoveEvent(QMouseEvent* event) {
    if (!dragOffset_ || !(event->buttons() & Qt::LeftButton)) return QDialog::mouseMoveEvent(event);
    move(event->globalPosition().toPoint() - *dragOffset_);
}

void SettingsDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragOffset_.reset();
    QDialog::mouseReleaseEvent(event);
}

void SettingsDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), false);
}

}  // namespace kestrane
