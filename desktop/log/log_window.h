#pragma once
#include <QUndoStack>
#include <QWidget>

#include <optional>
#include <string>

#include "form_options.h"
#include "log_book.h"
#include "log_table_model.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QTableView;

namespace kestrane {

// The observing log: its entries in a table, sorted by a click on a
// column's head and filtered by UT days and by words, the selected entry's
// attachments under it. An entry is edited in the entry dialog (Enter) and
// deleted (Delete) with undo (Ctrl+Z); the log is exported as CSV or JSON
// (the dates shown) and a CSV that Kestrane wrote is imported. Every
// change goes to the log's database at once.
class LogWindow final : public QWidget {
    Q_OBJECT

public:
    explicit LogWindow(std::string logPath, QWidget* parent = nullptr);

    // The log read anew; the reason when it cannot be (shown in the window too).
    std::optional<QString> reload();
    void setNightVision(bool on);
    // "Log This Moment...", the menus' own command, as a button here too.
    void setLogAction(QAction* action);

    // The filter's fields: from and to (UT days), and the words.
    void setDates(const std::optional<QDate>& from, const std::optional<QDate>& to);
    void setText(const QString& text);

    // The entry of the selected row in the entry dialog; its change saved.
    void editSelected();
    // The selected entry taken out of the log; Undo puts it back, under its id.
    std::optional<QString> deleteSelected();
    std::optional<QString> exportTo(const QString& path) const;
    // How the forms draw their discs, as the settings have it.
    void setFormOptions(const FormOptions& options) { formOptions_ = options; }
    // The selected entry's observing form, as PDF or (.svg) SVG, on the disc
    // size given; the reason when it cannot be written.
    std::optional<QString> saveFormTo(const QString& path, DiscStandard standard) const;
    // Every entry of a CSV that Kestrane wrote, in one transaction: all or,
    // with the reason, none. How many were added.
    Result<int> importFrom(const QString& path);

    QTableView& table() const { return *table_; }
    LogTableModel& model() { return model_; }
    QUndoStack& undoStack() { return undo_; }
    QListWidget& attachments() const { return *attachments_; }
    const std::string& logPath() const { return path_; }

signals:
    void helpRequested();

private:
    QWidget* createFilter();
    QWidget* createButtons();
    void createKeys();
    void filterEdited();
    void showAttachments();
    void chooseExport();
    void chooseImport();
    void chooseFormFile();
    void printForm();
    void showProblem(const std::optional<QString>& why);
    int selectedRow() const;
    void select(std::int64_t id);

    friend class RemovedEntry;
    std::optional<QString> remove(std::int64_t id);
    std::optional<QString> restore(const LogEntry& entry);

    FormOptions formOptions_;
    std::string path_;
    std::optional<LogBook> book_;
    bool readOnly_ = false;
    bool nightVision_ = false;
    LogTableModel model_;
    QUndoStack undo_;
    QCheckBox* byDates_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLineEdit* text_ = nullptr;
    QTableView* table_ = nullptr;
    QListWidget* attachments_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* count_ = nullptr;
    QToolButton* logMoment_ = nullptr;
    QList<QWidget*> changers_;  // greyed for a log it may only read
};

}  // namespace kestrane
