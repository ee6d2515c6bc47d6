#pragma once
#include <QDialog>

#include <functional>
#include <optional>

#include "log_book.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace kestrane {

// One observation's entry: its UT start and optional end, the site, and
// the observer's fields, with files to attach. Kestrane fills in the
// numbers when it is saved. OK saves through the function it is given; a
// save that fails says why and leaves the dialog open, with nothing typed lost.
class LogEntryDialog final : public QDialog {
    Q_OBJECT

public:
    // The reason a save failed, or none.
    using Save = std::function<std::optional<QString>(const LogRequest&)>;

    explicit LogEntryDialog(QWidget* parent = nullptr);

    // A new entry, from a moment.
    void setRequest(const LogRequest& request);
    // An entry edited: its files are shown and stay; more may be attached.
    void setEntry(const LogEntry& entry);
    void setSave(Save save) { save_ = std::move(save); }

    // What the fields say now.
    LogRequest request() const;
    // The seeing choices: none, Antoniadi I to V, Pickering 1 to 10.
    QComboBox& seeingChoice() const { return *seeing_; }
    QLineEdit& observerField() const { return *observer_; }
    QPlainTextEdit& notesField() const { return *notes_; }

public slots:
    void accept() override;

private:
    QWidget* createTimes();
    QWidget* createObserverFields();
    QWidget* createAttachments();
    void chooseFiles();
    void showSite(const std::optional<ObservingSite>& site, const std::string& name, const std::string& zone);

    QDateTimeEdit* start_ = nullptr;
    QCheckBox* ended_ = nullptr;
    QDateTimeEdit* end_ = nullptr;
    QLabel* site_ = nullptr;
    QComboBox* seeing_ = nullptr;
    QLineEdit* transparency_ = nullptr;
    QLineEdit* instrument_ = nullptr;
    QDoubleSpinBox* aperture_ = nullptr;
    QSpinBox* magnification_ = nullptr;
    QLineEdit* filters_ = nullptr;
    QLineEdit* observer_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QListWidget* files_ = nullptr;
    QPushButton* addFiles_ = nullptr;
    QPushButton* removeFile_ = nullptr;
    LogRequest base_;  // the site, kept as given
    int kept_ = 0;  // the files the entry has already, first in the list
    Save save_;
};

// A UTC reading as Qt's, to the millisecond; and back.
QDateTime UtcDateTimeOf(const Instant& instant);
std::optional<Instant> InstantOfUtc(const QDateTime& utc);

}  // namespace kestrane
