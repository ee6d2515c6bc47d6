#include "log_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "attachment_thumbnail.h"
#include "form_files.h"
#include "form_pages.h"
#include "observing_form.h"
#include "file_access.h"
#include "log_entry_dialog.h"
#include "log_fields.h"
#include "log_json.h"
#include "night_vision.h"
#include "save_plan.h"

namespace kestrane {
namespace {

QString Reason(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// An export or import of a log far larger than any observer's is refused unread.
constexpr std::size_t LargestImport = 64u << 20;
constexpr int ThumbnailSide = 96;

}  // namespace

// A deletion as the undo stack keeps it: done when pushed, taken back by
// adding the entry again under its own id, so that it is the same entry
// everywhere it is named (kestrane-cm names entries by their id), and
// deleted again on Redo. The log's ids never come round again, so the id is free.
class RemovedEntry final : public QUndoCommand {
public:
    RemovedEntry(LogWindow& window, LogEntry entry)
        : QUndoCommand(LogWindow::tr("Delete Entry")), window_(window), entry_(std::move(entry)) {}
    void undo() override { window_.showProblem(window_.restore(entry_)); }
    void redo() override {
        if (first_) return void(first_ = false);  // already done by the window
        window_.showProblem(window_.remove(entry_.id));
    }

private:
    LogWindow& window_;
    LogEntry entry_;
    bool first_ = true;
};

LogWindow::LogWindow(std::string logPath, QWidget* parent) : QWidget(parent), path_(std::move(logPath)) {
    setWindowFlag(Qt::Window);
    setObjectName("LogWindow");
    setWindowTitle(tr("Observing Log - Kestrane"));
    table_ = new QTableView;
    table_->setObjectName("Log");
    table_->setModel(&model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSortingEnabled(true);
    table_->sortByColumn(LogTableModel::Start, Qt::AscendingOrder);
    table_->verticalHeader()->hide();
    // Fixed sizes: a log of thousands of rows is never measured row by row.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setWordWrap(false);
    const int digit = fontMetrics().horizontalAdvance('0');
    for (const auto& [column, digits] : {std::pair{LogTableModel::Start, 17}, {LogTableModel::End, 6},
                                         {LogTableModel::Site, 12}, {LogTableModel::CentralMeridian, 7},
                                         {LogTableModel::SubEarthLatitude, 7}, {LogTableModel::SolarLongitude, 7},
                                         {LogTableModel::Diameter, 8}, {LogTableModel::Seeing, 12},
                                         {LogTableModel::Instrument, 12}, {LogTableModel::Observer, 12},
                                         {LogTableModel::Notes, 30}})
        table_->setColumnWidth(column, digit * digits + 12);
    connect(table_, &QAbstractItemView::doubleClicked, this, &LogWindow::editSelected);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &LogWindow::showAttachments);

    attachments_ = new QListWidget;
    attachments_->setObjectName("Attachments");
    attachments_->setViewMode(QListView::IconMode);
    attachments_->setIconSize({ThumbnailSide, ThumbnailSide});
    attachments_->setFlow(QListView::LeftToRight);
    attachments_->setWrapping(false);
    // A cell for the picture with its name under it: the BAA's names are some 25 characters.
    const QSize cell(std::max(ThumbnailSide, fontMetrics().horizontalAdvance("2026-12-20-2100UT-ABC.jpeg")) + 12,
                     ThumbnailSide + 2 * fontMetrics().height());
    attachments_->setGridSize(cell);
    attachments_->setFixedHeight(cell.height() + 2 * attachments_->frameWidth() + 8);
    attachments_->setToolTip(tr("The entry's drawings and images; double-click one to open it"));
    connect(attachments_, &QListWidget::itemActivated, this, [](QListWidgetItem* item) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(item->data(Qt::UserRole).toString()));
    });

    problem_ = new QLabel;
    problem_->setWordWrap(true);
    problem_->hide();
    count_ = new QLabel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createFilter());
    layout->addWidget(problem_);
    layout->addWidget(table_, 1);
    layout->addWidget(attachments_);
    layout->addWidget(createButtons());
    createKeys();
    resize(1100, 600);
    reload();
    table_->setFocus();
}

QWidget* LogWindow::createFilter() {
    byDates_ = new QCheckBox(tr("UT &days from"));
    from_ = new QDateEdit;
    to_ = new QDateEdit;
    for (QDateEdit* edit : {from_, to_}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat("yyyy-MM-dd");
        edit->setMinimumWidth(fontMetrics().horizontalAdvance("0000-00-00") + 48);
        edit->setEnabled(false);
        connect(byDates_, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        connect(edit, &QDateEdit::dateChanged, this, &LogWindow::filterEdited);
    }
    connect(byDates_, &QCheckBox::toggled, this, &LogWindow::filterEdited);
    text_ = new QLineEdit;
    text_->setObjectName("LogFilterText");
    text_->setClearButtonEnabled(true);
    text_->setPlaceholderText(tr("Words in the notes, observer, instrument, filters, seeing or site"));
    connect(text_, &QLineEdit::textChanged, this, &LogWindow::filterEdited);
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(byDates_);
    row->addWidget(from_);
    row->addWidget(new QLabel(tr("to")));
    row->addWidget(to_);
    row->addSpacing(12);
    auto* find = new QLabel(tr("F&ind:"));
    find->setBuddy(text_);
    row->addWidget(find);
    row->addWidget(text_, 1);
    return box;
}

QWidget* LogWindow::createButtons() {
    auto* edit = new QPushButton(tr("&Edit..."));
    auto* remove = new QPushButton(tr("&Delete"));
    auto* undo = new QPushButton(tr("&Undo"));
    auto* exportButton = new QPushButton(tr("E&xport..."));
    auto* importButton = new QPushButton(tr("I&mport..."));
    auto* formButton = new QPushButton(tr("Save &Form..."));
    formButton->setToolTip(tr("The entry's observing form, its disc with the phase defect and its numbers, as PDF or SVG"));
    auto* printButton = new QPushButton(tr("&Print Form..."));
    connect(formButton, &QPushButton::clicked, this, &LogWindow::chooseFormFile);
    connect(printButton, &QPushButton::clicked, this, &LogWindow::printForm);
    exportButton->setToolTip(tr("The whole log as CSV or JSON; with UT days chosen, those days"));
    importButton->setToolTip(tr("Entries from a CSV file that Kestrane wrote"));
    undo->setEnabled(false);
    connect(&undo_, &QUndoStack::canUndoChanged, undo, &QWidget::setEnabled);
    connect(edit, &QPushButton::clicked, this, &LogWindow::editSelected);
    connect(remove, &QPushButton::clicked, this, [this] { showProblem(deleteSelected()); });
    connect(undo, &QPushButton::clicked, &undo_, &QUndoStack::undo);
    connect(exportButton, &QPushButton::clicked, this, &LogWindow::chooseExport);
    connect(importButton, &QPushButton::clicked, this, &LogWindow::chooseImport);
    changers_ = {edit, remove, importButton};
    logMoment_ = new QToolButton;
    logMoment_->setObjectName("LogMoment");
    logMoment_->hide();
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(logMoment_);
    for (QWidget* w : {edit, remove, undo}) row->addWidget(w);
    row->addWidget(count_, 1, Qt::AlignCenter);
    row->addWidget(formButton);
    row->addWidget(printButton);
    row->addWidget(exportButton);
    row->addWidget(importButton);
    return box;
}

void LogWindow::createKeys() {
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, &LogWindow::helpRequested);
    // Undo for the whole window; a text field with the focus keeps its own.
    connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, &undo_, &QUndoStack::undo);
    connect(new QShortcut(QKeySequence::Redo, this), &QShortcut::activated, &undo_, &QUndoStack::redo);
    // Delete and Enter are the table's: in the find field they edit the words.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(keys, table_, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated, this,
                &LogWindow::editSelected);
    connect(new QShortcut(QKeySequence::Delete, table_, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated,
            this, [this] { showProblem(deleteSelected()); });
}

void LogWindow::setLogAction(QAction* action) {
    logMoment_->setDefaultAction(action);
    logMoment_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    logMoment_->show();
}

std::optional<QString> LogWindow::reload() {
    if (!book_) {
        Result<LogBook> book = LogBook::Open(path_);
        readOnly_ = !book;
        // A log it may not change is still shown, read only.
        if (!book) book = LogBook::Open(path_, false);
        if (!book) {
            model_.setEntries({});
            const QString why = Reason(book.reason());
            showProblem(why);
            for (QWidget* w : changers_) w->setEnabled(false);
            return why;
        }
        book_ = std::move(*book);
        for (QWidget* w : changers_) w->setEnabled(!readOnly_);
        if (readOnly_) showProblem(tr("This log may only be read: it is shown as it is."));
    }
    const std::int64_t current = selectedRow() >= 0 ? model_.entryAt(selectedRow()).id : 0;
    Result<std::vector<LogEntry>> listed = book_->List();
    if (!listed) {
        showProblem(Reason(listed.reason()));
        return Reason(listed.reason());
    }
    model_.setEntries(std::move(*listed));
    if (!byDates_->isChecked() && !model_.entries().empty()) {
        // Not yet chosen, the days offered are the log's own.
        const QSignalBlocker fromQuiet(from_), toQuiet(to_);
        const UtcReading& first = model_.entries().front().start.utc;
        const UtcReading& last = model_.entries().back().start.utc;
        from_->setDate(QDate(first.year, first.month, first.day));
        to_->setDate(QDate(last.year, last.month, last.day));
    }
    count_->setText(tr("%n of %1 entries shown", nullptr, model_.rowCount()).arg(model_.entries().size()));
    if (current) select(current);
    return std::nullopt;
}

void LogWindow::showProblem(const std::optional<QString>& why) {
    problem_->setVisible(why.has_value());
    if (why) problem_->setText(*why);
}

void LogWindow::setNightVision(bool on) {
    nightVision_ = on;
    ShowInNightVision(*this, on);
    showAttachments();
}

void LogWindow::setDates(const std::optional<QDate>& from, const std::optional<QDate>& to) {
    const QSignalBlocker blocks[] = {QSignalBlocker(byDates_), QSignalBlocker(from_), QSignalBlocker(to_)};
    byDates_->setChecked(from || to);
    from_->setEnabled(from || to);
    to_->setEnabled(from || to);
    from_->setDate(from.value_or(QDate(1900, 1, 1)));
    to_->setDate(to.value_or(QDate(2100, 12, 31)));
    filterEdited();
}

void LogWindow::setText(const QString& text) { text_->setText(text); }

void LogWindow::filterEdited() {
    LogFilter filter;
    if (byDates_->isChecked()) {
        const QDate from = from_->date(), to = to_->date();
        filter.from = UtDate{from.year(), from.month(), from.day()};
        filter.to = UtDate{to.year(), to.month(), to.day()};
    }
    filter.text = text_->text().toStdString();
    model_.setFilter(filter);
    count_->setText(tr("%n of %1 entries shown", nullptr, model_.rowCount()).arg(model_.entries().size()));
    showAttachments();
}

int LogWindow::selectedRow() const {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void LogWindow::select(std::int64_t id) {
    const int row = model_.rowOf(id);
    if (row >= 0) table_->selectRow(row);
}

void LogWindow::showAttachments() {
    attachments_->clear();
    const int row = selectedRow();
    if (row < 0 || !book_) return;
    const QString folder = QString::fromStdString(book_->attachmentsFolder());
    for (const std::string& name : model_.entryAt(row).attachments) {
        const QString file = QString::fromStdString(name);
        const QString path = folder + "/" + file;
        auto* item = new QListWidgetItem(file, attachments_);
        item->setData(Qt::UserRole, path);
        item->setToolTip(path);
        const QIcon picture = AttachmentThumbnail(path, ThumbnailSide, nightVision_);
        // A file that is not an image (or is gone) is shown by its name.
        item->setIcon(picture.isNull() ? style()->standardIcon(QStyle::SP_FileIcon) : picture);
        if (picture.isNull() && !QFileInfo::exists(path)) item->setText(tr("%1 (missing)").arg(file));
    }
}

void LogWindow::editSelected() {
    const int row = selectedRow();
    if (row < 0 || !book_ || readOnly_) return;
    const LogEntry was = model_.entryAt(row);
    LogEntryDialog dialog(this);
    dialog.setEntry(was);
    if (nightVision_) ShowInNightVision(dialog, true);  // a window of its own: not given the palette
    dialog.setSave([&](const LogRequest& request) -> std::optional<QString> {
        // The numbers anew for a moment or site edited; the id and files kept.
        Result<LogEntry> made = MakeLogEntry(request);
        if (!made) return Reason(made.reason());
        made->id = was.id;
        made->attachments = was.attachments;
        const Result<LogEntry> updated = book_->Update(*made, request.attachFiles);
        if (!updated) return Reason(updated.reason());
        return std::nullopt;
    });
    if (dialog.exec() == QDialog::Accepted) {
        reload();
        select(was.id);
    }
}

std::optional<QString> LogWindow::deleteSelected() {
    const int row = selectedRow();
    if (row < 0 || !book_ || readOnly_) return std::nullopt;
    const LogEntry entry = model_.entryAt(row);
    if (auto why = remove(entry.id)) return why;
    undo_.push(new RemovedEntry(*this, entry));
    // The next row takes the selection, as in a list.
    if (model_.rowCount() > 0) table_->selectRow(std::min(row, model_.rowCount() - 1));
    return std::nullopt;
}

std::optional<QString> LogWindow::remove(std::int64_t id) {
    if (!book_) return tr("the log is not open");
    const Result<bool> removed = book_->Remove(id);
    if (!removed) return Reason(removed.reason());
    reload();
    return std::nullopt;
}

std::optional<QString> LogWindow::restore(const LogEntry& entry) {
    if (!book_) return tr("the log is not open");
    const auto added = book_->AddAll({entry}, true);
    if (!added) return Reason(added.reason());
    reload();
    select(entry.id);
    return std::nullopt;
}

std::optional<QString> LogWindow::exportTo(const QString& path) const {
    const std::vector<LogEntry> entries = LogWithinDates(model_.entries(), model_.filter());
    const bool json = path.endsWith(".json", Qt::CaseInsensitive);
    const Result<bool> saved = SaveExportFile(path.toStdString(), json ? LogJson(entries) + "\n" : LogCsv(entries));
    if (!saved) return Reason(saved.reason());
    return std::nullopt;
}

Result<int> LogWindow::importFrom(const QString& path) {
    if (!book_ || readOnly_) return Failure{"the log cannot be changed"};
    const FileRead file = ReadWholeFile(path.toStdString(), LargestImport);
    if (file.kind == FileRead::Kind::Missing) return Failure{"there is no file " + path.toStdString()};
    if (file.kind != FileRead::Kind::Read) return Failure{file.reason};
    Result<std::vector<LogEntry>> read = ReadLogCsv(file.bytes);
    if (!read) return Failure{path.toStdString() + " is not a log Kestrane wrote: " + read.reason()};
    for (LogEntry& e : *read) e.id = 0;  // the log gives them theirs
    const auto added = book_->AddAll(*read);
    if (!added) return added.failure();
    reload();
    return static_cast<int>(added->size());
}

void LogWindow::chooseExport() {
    const QString path = QFileDialog::getSaveFileName(this, tr("Export Log"), tr("observing-log.csv"),
                                                      tr("CSV table (*.csv);;JSON (*.json)"));
    if (path.isEmpty()) return;
    if (const auto why = exportTo(path))
        QMessageBox::warning(this, tr("Export Log"), tr("The log could not be exported: %1").arg(*why));
}

std::optional<QString> LogWindow::saveFormTo(const QString& path, DiscStandard standard) const {
    const int row = selectedRow();
    if (row < 0) return tr("no entry is selected");
    FormOptions options = formOptions_;
    options.standard = standard;
    const Result<bool> saved = SaveObservingForm(model_.entryAt(row), path.toStdString(), options);
    if (!saved) return QString::fromStdString(saved.reason());
    return std::nullopt;
}

void LogWindow::chooseFormFile() {
    if (selectedRow() < 0) return;
    // The size is the file's type: the ALPO's 42 mm disc or the BAA's 50 mm.
    const QStringList types = {tr("PDF, ALPO 42 mm disc (*.pdf)"), tr("PDF, BAA 50 mm disc (*.pdf)"),
                               tr("SVG, ALPO 42 mm disc (*.svg)"), tr("SVG, BAA 50 mm disc (*.svg)")};
    QString chosen = types[formOptions_.standard == DiscStandard::Baa ? 1 : 0];
    const QString path = QFileDialog::getSaveFileName(this, tr("Save Form"), tr("mars-form.pdf"), types.join(";;"), &chosen);
    if (path.isEmpty()) return;
    const DiscStandard standard = chosen.contains("BAA") ? DiscStandard::Baa : DiscStandard::Alpo;
    if (const auto why = saveFormTo(path, standard))
        QMessageBox::warning(this, tr("Save Form"), tr("The form could not be saved: %1").arg(*why));
}

void LogWindow::printForm() {
    const int row = selectedRow();
    if (row < 0) return;
    QPrinter printer(QPrinter::HighResolution);
    // The whole sheet is the form's: its millimetres print true.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Print Form"));
    if (dialog.exec() != QDialog::Accepted) return;
    if (!PaintFormPages(printer, ObservingFormPages(model_.entryAt(row), formOptions_)))
        QMessageBox::warning(this, tr("Print Form"), tr("The form could not be printed."));
}

void LogWindow::chooseImport() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Import Log"), {}, tr("CSV table (*.csv);;All files (*)"));
    if (path.isEmpty()) return;
    const Result<int> added = importFrom(path);
    if (!added) QMessageBox::warning(this, tr("Import Log"), tr("Nothing was imported: %1").arg(Reason(added.reason())));
    else QMessageBox::information(this, tr("Import Log"), tr("%n entries imported.", nullptr, *added));
}

}  // namespace kestrane
