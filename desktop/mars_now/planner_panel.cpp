/*
 * Lets the user choose a target, reach, span of days and altitude limit, and lists the transits
 * planned from them. The panel plans nothing itself: an edit leaves as choicesChanged(), and
 * results come back through showPlan(). Settings flow in through showChoices(), which raises
 * filling_ so that its own changes to the widgets are not reported as edits. The marking list and
 * the longitude box describe one target and keep each other in step. A row's button, or activating
 * the row, sends out the transit's instant.
 */
#include "planner_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

#include "angle_texts.h"
#include "mars_features.h"
#include "plan_table_model.h"
#include "program_text.h"

namespace kestrane {
namespace {

// "Show" drawn as a button in its cell: a widget a row, made anew at every
// plan, would cost more than the list.
class ShowButtonDelegate final : public QStyledItemDelegate {
public:
    // The callback gets the row number of the index clicked, so it has to look the row up in the
    // model the index came from.
    ShowButtonDelegate(std::function<void(int)> clicked, QObject* parent)
        : QStyledItemDelegate(parent), clicked_(std::move(clicked)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionButton button;
        button.rect = option.rect.adjusted(2, 1, -2, -1);
        button.text = index.data().toString();
        // Of the view's states only the hover is passed on, so a selected row does not change how
        // its button is drawn.
        button.state = QStyle::State_Enabled | (option.state & QStyle::State_MouseOver ? QStyle::State_MouseOver : QStyle::State_None);
        button.palette = option.palette;
        // Without a widget in the option the application's style draws the button.
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize text = option.fontMetrics.size(Qt::TextSingleLine, index.data().toString());
        // Room for the button's frame scales with the font: a line height of 16 pixels adds 32 to
        // the width and 8 to the height.
        return text + QSize(option.fontMetrics.height() * 2, option.fontMetrics.height() / 2);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // Acts on the release alone. False leaves an event to the view's usual handling; true
        // marks the click as used.
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint())) return false;
        clicked_(index.row());
        return true;
    }

private:
    std::function<void(int)> clicked_;
};

// The site as the settings hold it: "Tokyo: 35.65° N, 139.74° E, Asia/Tokyo".
QString SiteText(const Settings& settings, const std::optional<Zone>& siteZone) {
    const auto site = SiteOf(settings);
    if (!site) return QObject::tr("No observing site: choose one in Site & Zone to see altitudes and the night.");
    // The sign becomes a letter: -33.87 reads "33.87° S". Zero counts as north or east.
    const auto hemisphere = [](double value, char positive, char negative) {
        return QString::fromUtf8("%1\u00B0 %2").arg(std::fabs(value), 0, 'f', 2).arg(QChar(value < 0 ? negative : positive));
    };
    QString text = hemisphere(site->latitude, 'N', 'S') + ", " + hemisphere(site->eastLongitude, 'E', 'W') + ", ";
    // Three cases: no zone set, a zone set that gave no Zone object, and a usable zone shown by
    // its own name.
    if (settings.siteZone.empty()) text += QObject::tr("no zone of its own");
    else if (!siteZone)
        text += QObject::tr("%1, which cannot be read: the night runs from local mean noon")
                    .arg(FromProgramText(settings.siteZone.view()));
    else text += QString::fromStdString(siteZone->name());
    return settings.siteName.empty() ? text : FromProgramText(settings.siteName.view()) + ": " + text;
}

}  // namespace

PlannerChoices PlannerChoicesOf(const Settings& s) {
    // The longitude is held in tenths of a degree, so 137.4 becomes 1374. Rounding matters, since
    // a product just under the whole number would otherwise be cut to 1373. The values follow the
    // order of the fields in PlannerChoices.
    return {static_cast<std::int16_t>(std::lround(TargetLongitudeOf(s) * 10)), static_cast<std::int16_t>(PlanWithinOf(s)),
            static_cast<std::int16_t>(PlanDaysOf(s)), static_cast<std::int16_t>(MinimumAltitudeOf(s)),
            s.marsNowObservableOnly};
}

// Takes the observer's choices by value and overwrites just the planner's five, so the others come
// back unchanged.
ObserverChoices WithPlannerChoices(ObserverChoices c, const PlannerChoices& p) {
    c.target = p.target;
    c.within = p.within;
    c.days = p.days;
    c.siteMinimumAltitude = p.minimumAltitude;
    c.observableOnly = p.observableOnly;
    return c;
}

PlannerPanel::PlannerPanel(QWidget* parent) : QWidget(parent) {
    target_ = new QComboBox;
    // Item 0 stands for a typed longitude and carries no data. The markings follow, each with its
    // west longitude as item data, which is why the code below tests for an index above 0.
    target_->addItem(tr("Longitude"));
    for (const MarsFeature& f : ClassicalFeatures())
        target_->addItem(QString::fromUtf8(f.name.data(), static_cast<qsizetype>(f.name.size())), f.westLongitude);
    // The starting values are set before any signal is connected, so building the panel reports no
    // edits.
    target_->setCurrentIndex(target_->findText("Syrtis Major"));
    longitude_ = new QDoubleSpinBox;
    longitude_->setRange(0, 360);
    longitude_->setDecimals(1);
    longitude_->setSuffix(tr("\u00B0 W"));
    longitude_->setValue(290);
    within_ = new QSpinBox;
    within_->setRange(1, 90);
    within_->setValue(30);
    within_->setPrefix(tr("within \u00B1"));
    within_->setSuffix(tr("\u00B0"));
    within_->setToolTip(tr("How far from the central meridian the target still counts as well placed"));
    days_ = new QSpinBox;
    days_->setRange(1, 366);
    days_->setValue(7);
    days_->setSuffix(tr(" days"));

    // The site is a setting of its own, with its zone: shown here, chosen in Site & Zone.
    siteLine_ = new QLabel;
    siteLine_->setObjectName("Site");
    siteLine_->setWordWrap(true);
    siteLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* chooseSite = new QPushButton(tr("Site && &Zone..."));
    chooseSite->setToolTip(tr("The observing site, its zone and the Sun's limit, in the settings"));
    connect(chooseSite, &QPushButton::clicked, this, &PlannerPanel::siteRequested);
    minimumAltitude_ = new QSpinBox;
    minimumAltitude_->setRange(0, 90);
    minimumAltitude_->setSuffix(tr("\u00B0"));
    // Its text and tip name the Sun's limit, which comes from the settings, so showChoices()
    // writes them.
    observableOnly_ = new QCheckBox;
    siteProblem_ = new QLabel;
    siteProblem_->setObjectName("SiteProblem");
    siteProblem_->setWordWrap(true);
    siteProblem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    siteProblem_->hide();

    model_ = new PlanTableModel(this);
    table_ = new QTableView;
    table_->setObjectName("Plan");
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setShowGrid(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(false);
    table_->setToolTip(tr("Enter or a double click shows a transit on the disc"));
    // The view does not take ownership of a column's delegate; the table as its parent deletes it.
    table_->setItemDelegateForColumn(PlanTableModel::Show, new ShowButtonDelegate([this](int row) {
        emit momentPicked(model_->instantAt(row));
    }, table_));
    // The keyboard and double-click way to the same signal as the button, from any column.
    connect(table_, &QTableView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit momentPicked(model_->instantAt(index.row()));
    });
    // Why a plan has no rows, in the list's place.
    empty_ = new QLabel;
    empty_->setObjectName("PlanEmpty");
    empty_->setWordWrap(true);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    empty_->hide();

    // Three short rows rather than two long ones: the panel fits beside the
    // disc on a small laptop's screen.
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(new QLabel(tr("Target")));
    targetRow->addWidget(target_, 1);
    targetRow->addWidget(longitude_);
    auto* reachRow = new QHBoxLayout;
    reachRow->addWidget(within_);
    reachRow->addWidget(new QLabel(tr("for the next")));
    reachRow->addWidget(days_);
    reachRow->addStretch(1);
    reachRow->addWidget(new QLabel(tr("Mars above")));
    reachRow->addWidget(minimumAltitude_);
    auto* siteRow = new QHBoxLayout;
    siteRow->addWidget(siteLine_, 1);
    siteRow->addWidget(chooseSite);
    save_ = new QPushButton(tr("Save &Plan..."));
    save_->setToolTip(tr("The list as CSV, or its windows as iCalendar events"));
    connect(save_, &QPushButton::clicked, this, &PlannerPanel::saveRequested);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(targetRow);
    layout->addLayout(reachRow);
    layout->addLayout(siteRow);
    layout->addWidget(siteProblem_);
    layout->addWidget(observableOnly_);
    layout->addWidget(empty_, 1);
    layout->addWidget(table_, 1);
    layout->addLayout(saveRow);

    // Choosing a marking copies its longitude into the box. Choosing item 0 leaves the box as it
    // was, so the user can start from the last marking's longitude.
    connect(target_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_) return;
        if (index > 0) {
            // Without the block the box's own handler would run too, report a second, unfinished
            // edit, and could reset the list if the box rounded the marking's longitude.
            const QSignalBlocker block(longitude_);
            longitude_->setValue(target_->itemData(index).toDouble());
        }
        // A choice from a list is complete at once, unlike a number still being typed.
        edited(true);
    });
    connect(longitude_, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        const int index = target_->currentIndex();
        // A longitude that no longer matches the chosen marking turns the target into a plain
        // longitude: with a marking at 290, typing 291.5 moves the list to item 0. The list's
        // signal is blocked so that this counts as one edit.
        if (index > 0 && std::fabs(target_->itemData(index).toDouble() - value) > 1e-9) {
            const QSignalBlocker block(target_);
            target_->setCurrentIndex(0);
        }
        edited(false);
    });
    for (QSpinBox* box : {within_, days_, minimumAltitude_}) {
        // Reported as unfinished, so a listener can follow the value while it changes.
        connect(box, &QSpinBox::valueChanged, this, [this] { edited(false); });
        // Kept in the settings once the value is left, not at every keystroke.
        connect(box, &QSpinBox::editingFinished, this, [this] { edited(true); });
    }
    connect(longitude_, &QDoubleSpinBox::editingFinished, this, [this] { edited(true); });
    connect(observableOnly_, &QCheckBox::toggled, this, [this] { edited(true); });
}

// The one way out for edits. Each report carries the whole set of choices, read afresh from the
// widgets, and nothing is sent while showChoices() fills them.
void PlannerPanel::edited(bool finished) {
    if (!filling_) emit choicesChanged(choices(), finished);
}

PlannerChoices PlannerPanel::choices() const {
    PlannerChoices c;
    // The inverse of the division in showChoices(): 290.0 in the box becomes 2900 tenths. The box
    // ends at 360, so at most 3600 is stored, well within 16 bits.
    c.target = static_cast<std::int16_t>(std::lround(longitude_->value() * 10));
    c.within = static_cast<std::int16_t>(within_->value());
    c.days = static_cast<std::int16_t>(days_->value());
    c.minimumAltitude = static_cast<std::int16_t>(minimumAltitude_->value());
    c.observableOnly = observableOnly_->isChecked();
    return c;
}

void PlannerPanel::showChoices(const Settings& settings, const std::optional<Zone>& siteZone) {
    // Must be set before the first widget changes and cleared after the last; otherwise
    // half-filled choices would be sent out as the user's edits.
    filling_ = true;
    const PlannerChoices c = PlannerChoicesOf(settings);
    siteLine_->setText(SiteText(settings, siteZone));
    // Short, so that the panel fits beside the disc; the whole rule in the tip.
    observableOnly_->setText(tr("Only observable (Sun below %1)").arg(SunLimitDegreesText(SunLimitOf(settings))));
    observableOnly_->setToolTip(tr("Only the transits where the target is well placed while Mars is high enough and the "
                                   "Sun below %1").arg(SunLimitDegreesText(SunLimitOf(settings))));
    minimumAltitude_->setValue(c.minimumAltitude);
    // Without a site the box is greyed but still shows the stored choice, which is then there when
    // a site is set.
    observableOnly_->setEnabled(SiteOf(settings).has_value());
    observableOnly_->setChecked(c.observableOnly != 0);
    const double target = c.target / 10.0;
    // May move the list to item 0 when the longitude differs from the marking shown; the search
    // below then picks the marking again.
    longitude_->setValue(target);
    // Several markings share a longitude (Syrtis Major and Hellas): keep the
    // one chosen, else take the first.
    const auto at = [&](int i) { return i > 0 && std::fabs(target_->itemData(i).toDouble() - target) < 0.05; };
    // Here 0 means both "no match yet" and the plain longitude entry, so the loop stops at the
    // first match and falls back to a typed longitude when there is none.
    int feature = at(target_->currentIndex()) ? target_->currentIndex() : 0;
    for (int i = 1; i < target_->count() && feature == 0; ++i)
        if (at(i)) feature = i;
    // The list's handler returns early while filling_ is set, so the longitude from the settings
    // is not replaced by the marking's.
    target_->setCurrentIndex(feature);
    within_->setValue(c.within);
    days_->setValue(c.days);
    filling_ = false;
}

void PlannerPanel::showSiteProblem(const std::optional<std::string>& problem) {
    // Hiding the label gives its space back to the layout. The old text stays in it, unseen, until
    // the next problem.
    siteProblem_->setVisible(problem.has_value());
    if (problem) siteProblem_->setText(QString::fromStdString(*problem));
}

QString PlannerPanel::targetName() const {
    // Item 0 is the word "Longitude", not a name, so the value in the box is given instead.
    if (target_->currentIndex() > 0) return target_->currentText();
    return LongitudeText(longitude_->value(), 1) + tr(" W");
}

std::optional<std::string> PlannerPanel::markingName() const {
    // Also covers -1, the index of a list with nothing selected.
    if (target_->currentIndex() <= 0) return std::nullopt;
    return target_->currentText().toStdString();
}

// The plan has three states: absent, failed with a reason, or made. An absent or failed plan
// empties the model; a made one is filtered by `onlyObservable`.
void PlannerPanel::showPlan(const std::optional<Result<TransitPlan>>& plan, bool withSite, bool onlyObservable,
                            const QString& whyEmpty) {
    // Saving depends on the plan and not on the rows shown, so it stays possible when the filter
    // hides every transit.
    save_->setEnabled(plan && plan->ok());
    if (!plan || !*plan) {
        model_->clear();
    } else {
        model_->showPlan(**plan, onlyObservable);
    }
    // These columns are about the sky over a site, so they are hidden, not removed, and the column
    // numbers stay the same.
    for (int column : {PlanTableModel::MarsAltitude, PlanTableModel::SunAltitude, PlanTableModel::WellPlaced})
        table_->setColumnHidden(column, !withSite);
    // Read after the model is filled, so a plan whose transits were all filtered out counts as
    // empty too.
    const bool empty = model_->rowCount() == 0;
    QString why = whyEmpty;
    // A failure's own reason takes the place of `whyEmpty`, which explains a plan that was made
    // but has no rows.
    if (plan && !*plan) why = QString::fromStdString(plan->reason());
    empty_->setText(why);
    // The list keeps its place when empty: nothing below it moves.
    empty_->setVisible(empty && plan.has_value());
    // The exact opposite of the label's condition, so one of the two is shown at a time. With no
    // plan at all the bare table stays, as there is nothing to explain.
    table_->setVisible(!(empty && plan.has_value()));
}

}  // namespace kestrane
