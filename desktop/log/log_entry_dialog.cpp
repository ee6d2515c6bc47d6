#include "log_entry_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeZone>
#include <QVBoxLayout>

#include <cmath>

namespace kestrane {
namespace {

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string Utf8(const QString& text) { return text.trimmed().toStdString(); }

constexpr char TimeFormat[] = "yyyy-MM-dd HH:mm:ss";
const char* const RomanNumerals[] = {"I", "II", "III", "IV", "V"};

}  // namespace

QDateTime UtcDateTimeOf(const Instant& instant) {
    const UtcReading& u = instant.utc;
    const double whole = std::floor(std::min(u.second, 59.999));
    return QDateTime(QDate(u.year, u.month, u.day),
                     QTime(u.hour, u.minute, static_cast<int>(whole), static_cast<int>((u.second - whole) * 1000)),
                     Qt::UTC);
}

std::optional<Instant> InstantOfUtc(const QDateTime& utc) {
    const QDateTime t = utc.toUTC();
    const Result<Instant> read = InstantFromUtc({t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                                 t.time().minute(), t.time().second() + t.time().msec() / 1000.0});
    return read ? std::optional<Instant>(*read) : std::nullopt;
}

LogEntryDialog::LogEntryDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("LogEntryDialog");
    setWindowTitle(tr("Log Entry - Kestrane"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &LogEntryDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LogEntryDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createTimes());
    layout->addWidget(createObserverFields(), 1);
    layout->addWidget(createAttachments());
    layout->addWidget(buttons);
}

QWidget* LogEntryDialog::createTimes() {
    start_ = new QDateTimeEdit;
    start_->setTimeSpec(Qt::UTC);
    start_->setDisplayFormat(TimeFormat);
    start_->setCalendarPopup(true);
    ended_ = new QCheckBox(tr("&Ended"));
    end_ = new QDateTimeEdit;
    end_->setTimeSpec(Qt::UTC);
    end_->setDisplayFormat(TimeFormat);
    end_->setEnabled(false);
    connect(ended_, &QCheckBox::toggled, end_, &QWidget::setEnabled);
    site_ = new QLabel;
    site_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* endRow = new QHBoxLayout;
    endRow->addWidget(ended_);
    endRow->addWidget(end_, 1);
    auto* box = new QWidget;
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(tr("UT &start:"), start_);
    form->addRow(tr("UT end:"), endRow);
    form->addRow(tr("Site:"), site_);
    return box;
}

QWidget* LogEntryDialog::createObserverFields() {
    seeing_ = new QComboBox;
    seeing_->addItem(tr("Not given"));
    for (int v = 1; v <= 5; ++v)
        seeing_->addItem(tr("Antoniadi %1").arg(RomanNumerals[v - 1]), QVariant::fromValue(QPoint(0, v)));
    for (int v = 1; v <= 10; ++v) seeing_->addItem(tr("Pickering %1").arg(v), QVariant::fromValue(QPoint(1, v)));
    seeing_->setToolTip(tr("Antoniadi I is perfect and V very bad; Pickering 10 is perfect and 1 very bad"));
    transparency_ = new QLineEdit;
    instrument_ = new QLineEdit;
    aperture_ = new QDoubleSpinBox;
    aperture_->setRange(0, 10000);
    aperture_->setDecimals(0);
    aperture_->setSuffix(tr(" mm"));
    aperture_->setSpecialValueText(tr("not given"));
    magnification_ = new QSpinBox;
    magnification_->setRange(0, 10000);
    magnification_->setSuffix(QStringLiteral("\u00D7"));
    magnification_->setSpecialValueText(tr("not given"));
    filters_ = new QLineEdit;
    filters_->setPlaceholderText(tr("W21, W80A..."));
    observer_ = new QLineEdit;
    notes_ = new QPlainTextEdit;
    notes_->setTabChangesFocus(true);
    auto* box = new QWidget;
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(tr("See&ing:"), seeing_);
    form->addRow(tr("&Transparency:"), transparency_);
    form->addRow(tr("I&nstrument:"), instrument_);
    form->addRow(tr("&Aperture:"), aperture_);
    form->addRow(tr("&Magnification:"), magnification_);
    form->addRow(tr("&Filters:"), filters_);
    form->addRow(tr("&Observer:"), observer_);
    form->addRow(tr("N&otes:"), notes_);
    return box;
}

QWidget* LogEntryDialog::createAttachments() {
    files_ = new QListWidget;
    files_->setMaximumHeight(70);
    addFiles_ = new QPushButton(tr("Attach &Files..."));
    removeFile_ = new QPushButton(tr("&Remove"));
    connect(addFiles_, &QPushButton::clicked, this, &LogEntryDialog::chooseFiles);
    // Only a file chosen here is taken off: those the entry has stay with it.
    connect(removeFile_, &QPushButton::clicked, this, [this] {
        if (files_->currentRow() >= kept_) delete files_->currentItem();
    });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(addFiles_);
    buttons->addWidget(removeFile_);
    buttons->addStretch(1);
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(tr("Drawings and images:")), 0, Qt::AlignTop);
    row->addWidget(files_, 1);
    row->addLayout(buttons);
    return box;
}

void LogEntryDialog::chooseFiles() {
    const QStringList paths = QFileDialog::getOpenFileNames(
        this, tr("Attach Files"), {}, tr("Drawings and images (*.png *.jpg *.jpeg *.tif *.tiff *.gif *.bmp *.svg *.pdf);;All files (*)"));
    for (const QString& path : paths) files_->addItem(path);
}

void LogEntryDialog::showSite(const std::optional<ObservingSite>& site, const std::string& name, const std::string& zone) {
    if (!site) return site_->setText(tr("none (choose one in Site & Zone)"));
    QString text = QStringLiteral("%1\u00B0, %2\u00B0").arg(site->latitude, 0, 'f', 2).arg(site->eastLongitude, 0, 'f', 2);
    if (!name.empty()) text = Utf8(name) + "  (" + text + ")";
    if (!zone.empty()) text += "  " + Utf8(zone);
    site_->setText(text);
}

void LogEntryDialog::setRequest(const LogRequest& request) {
    base_ = request;
    kept_ = 0;
    start_->setDateTime(UtcDateTimeOf(request.start));
    ended_->setChecked(request.end.has_value());
    end_->setDateTime(UtcDateTimeOf(request.end.value_or(request.start)));
    showSite(request.site, request.siteName, request.siteZone);
    const ObserverFields& f = request.fields;
    seeing_->setCurrentIndex(!f.seeing ? 0 : f.seeing->scale == SeeingScale::Antoniadi ? f.seeing->value : 5 + f.seeing->value);
    transparency_->setText(Utf8(f.transparency));
    instrument_->setText(Utf8(f.instrument));
    aperture_->setValue(f.apertureMillimetres.value_or(0));
    magnification_->setValue(f.magnification.value_or(0));
    filters_->setText(Utf8(f.filters));
    observer_->setText(Utf8(f.observer));
    notes_->setPlainText(Utf8(f.notes));
    files_->clear();
    for (const std::string& path : request.attachFiles) files_->addItem(Utf8(path));
}

void LogEntryDialog::setEntry(const LogEntry& entry) {
    LogRequest request;
    request.start = entry.start;
    request.end = entry.end;
    request.site = entry.site;
    request.siteName = entry.siteName;
    request.siteZone = entry.siteZone;
    request.fields = entry.fields;
    setRequest(request);
    for (const std::string& name : entry.attachments) {
        auto* item = new QListWidgetItem(Utf8(name), files_);
        item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        item->setToolTip(tr("Attached already"));
    }
    kept_ = static_cast<int>(entry.attachments.size());
}

LogRequest LogEntryDialog::request() const {
    LogRequest request = base_;
    if (const auto start = InstantOfUtc(start_->dateTime())) request.start = *start;
    request.end.reset();
    if (ended_->isChecked())
        if (const auto end = InstantOfUtc(end_->dateTime())) request.end = *end;
    ObserverFields& f = request.fields;
    const QVariant seeing = seeing_->currentData();
    if (seeing.isValid())
        f.seeing = Seeing{seeing.toPoint().x() == 0 ? SeeingScale::Antoniadi : SeeingScale::Pickering, seeing.toPoint().y()};
    else f.seeing.reset();
    f.transparency = Utf8(transparency_->text());
    f.instrument = Utf8(instrument_->text());
    f.apertureMillimetres = aperture_->value() > 0 ? std::optional<double>(aperture_->value()) : std::nullopt;
    f.magnification = magnification_->value() > 0 ? std::optional<int>(magnification_->value()) : std::nullopt;
    f.filters = Utf8(filters_->text());
    f.observer = Utf8(observer_->text());
    f.notes = notes_->toPlainText().toStdString();
    request.attachFiles.clear();
    for (int i = kept_; i < files_->count(); ++i) request.attachFiles.push_back(files_->item(i)->text().toStdString());
    return request;
}

void LogEntryDialog::accept() {
    if (save_)
        if (const auto why = save_(request())) {
            QMessageBox::warning(this, windowTitle(), tr("The entry could not be saved: %1").arg(*why));
            return;
        }
    QDialog::accept();
}

}  // namespace kestrane
