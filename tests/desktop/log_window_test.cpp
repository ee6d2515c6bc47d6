// The Log window over a real log: sorted and filtered, an entry edited and
// deleted and taken back through the database, thumbnails, an export that
// imports back whole, a log it cannot use, night vision, and its pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "attachment_thumbnail.h"
#include "log_entry_dialog.h"
#include "log_fields.h"
#include "log_json.h"
#include "log_window.h"
#include "night_vision.h"
#include "qt_test_support.h"
#include "test_support.h"

namespace kestrane {
namespace {

// Runs the log window against a real log file in a scratch folder. The fixture writes three
// entries, and each test opens a window on that file or on another one, works it through its
// table, keys or methods, and mostly checks the outcome by reading the file again through a
// separate LogBook. Rows move with sorting and filtering, so tests that need a particular entry
// find it by the id kept when it was added.
class LogWindowTest : public testing::Test {
protected:
    LogWindowTest() {
        // Comes first because the widgets the tests build need an application object.
        TestApplication();
        auto book = LogBook::Open(path);
        // Wider than it is tall, so the thumbnail's size is set by its width, and filled with a
        // colour that has green and blue in it for night vision to remove.
        QImage drawing(200, 120, QImage::Format_RGB32);
        drawing.fill(QColor(200, 120, 60));
        drawing.save(QString::fromStdString(scratch.File("syrtis.png")));
        WriteFile(scratch.File("notes.txt"), "seeing steady after 21h");
        const struct {
            UtcReading at;
            const char* observer;
            const char* notes;
            std::vector<std::string> files;
        } rows[] = {
            {{2026, 12, 20, 21, 0, 0}, "Tom Cave", "Syrtis Major on the meridian", {scratch.File("syrtis.png"), scratch.File("notes.txt")}},
            {{2026, 12, 22, 20, 42, 0}, "Ana Pérez", "Hellas bright", {}},
            {{2026, 12, 24, 2, 5, 0}, "Bea Lowe", "north polar hood", {}},
        };
        for (const auto& r : rows) {
            LogRequest request;
            request.start = *InstantFromUtc(r.at);
            request.site = ObservingSite{-33.87, -70.67};
            request.siteName = "Santiago";
            request.fields.observer = r.observer;
            request.fields.notes = r.notes;
            request.fields.seeing = Seeing{SeeingScale::Pickering, 7};
            request.attachFiles = r.files;
            // Filled in for every row, like the site and seeing, so that the export test compares
            // real values and not blanks.
            request.fields.instrument = "C14 SCT";
            request.fields.magnification = 390;
            request.fields.filters = "W21";
            // Kept in the order added: ids[0] is Tom Cave's entry with the two files, ids[1] Ana
            // Pérez's, ids[2] Bea Lowe's.
            ids.push_back(book->Add(request)->id);
        }
    }
    // Takes the path as an argument because the import test reads a second log as well.
    std::vector<LogEntry> Logged(const std::string& at) const { return *LogBook::Open(at, false)->List(); }
    // Gives the column's text in the order the model has now, so one comparison checks both the
    // sorting and the filtering.
    QStringList Column(LogWindow& window, int column) const {
        QStringList texts;
        for (int r = 0; r < window.model().rowCount(); ++r)
            texts << window.model().data(window.model().index(r, column)).toString();
        return texts;
    }

    // Must stay declared above path, whose initialiser uses it.
    ScratchDirectory scratch;
    std::string path = scratch.File("data/kestrane/observations.sqlite");
    std::vector<std::int64_t> ids;
};

TEST_F(LogWindowTest, SortsByAColumnAndFiltersByDaysAndWords) {
    LogWindow window(path);
    EXPECT_EQ(Column(window, LogTableModel::Observer), (QStringList{"Tom Cave", "Ana Pérez", "Bea Lowe"}));
    window.table().sortByColumn(LogTableModel::Observer, Qt::AscendingOrder);
    EXPECT_EQ(Column(window, LogTableModel::Observer), (QStringList{"Ana Pérez", "Bea Lowe", "Tom Cave"}));
    window.table().sortByColumn(LogTableModel::Start, Qt::DescendingOrder);
    EXPECT_EQ(Column(window, LogTableModel::Start),
              (QStringList{"2026-12-24 02:05", "2026-12-22 20:42", "2026-12-20 21:00"}));
    // Matches "north polar hood" in the notes, whatever the case.
    window.setText("HOOD");
    EXPECT_EQ(Column(window, LogTableModel::Observer), QStringList{"Bea Lowe"});
    window.setText("");
    // Only the entry of the 22nd lies inside. Bea Lowe's, at 02:05 UT on the 24th, would still be
    // the evening of the 23rd at Santiago, so the days are not counted by the site's local time.
    window.setDates(QDate(2026, 12, 21), QDate(2026, 12, 23));
    EXPECT_EQ(Column(window, LogTableModel::Observer), QStringList{"Ana Pérez"});
    window.setDates(std::nullopt, std::nullopt);
    EXPECT_EQ(window.model().rowCount(), 3) << "in the order chosen, still";
    // The last sort was by start, latest first, and it outlives the filters: the entry of the 24th
    // leads again.
    EXPECT_EQ(Column(window, LogTableModel::Observer).front(), "Bea Lowe");
}

TEST_F(LogWindowTest, EditDeleteAndUndoGoThroughTheLog) {
    LogWindow window(path);
    window.show();
    window.activateWindow();
    // Shortcuts such as Ctrl+Z work only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.table().setFocus();
    window.table().selectRow(window.model().rowOf(ids[1]));
    ModalAnswers edit{[](QWidget& dialog) {
        dynamic_cast<LogEntryDialog&>(dialog).notesField().setPlainText("Hellas bright, frost at dawn");
        dynamic_cast<LogEntryDialog&>(dialog).accept();
    }};
    // Opens the modal editor and comes back once the answer queued above has accepted it.
    QTest::keyClick(&window.table(), Qt::Key_Return);
    ASSERT_TRUE(edit.allGiven());
    const auto edited = *LogBook::Open(path, false)->Find(ids[1]);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->fields.notes, "Hellas bright, frost at dawn");
    EXPECT_EQ(edited->fields.observer, "Ana Pérez") << "the other fields as they were";

    // Taken after the edit, so the undo below must bring back the changed notes and not the first
    // ones.
    const LogEntry before = *edited;
    // Back from the dialog (offscreen, no window manager gives the window back its activation).
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), &window.table());
    // With nothing selected, value(0) is an invalid index whose row is -1, so a lost selection
    // fails the comparison instead of crashing.
    EXPECT_EQ(window.model().rowOf(ids[1]), window.table().selectionModel()->selectedRows().value(0).row());
    // No answer is queued for this key: the entry is deleted without a question, and undo is the
    // way back.
    QTest::keyClick(&window.table(), Qt::Key_Delete);
    EXPECT_EQ(Logged(path).size(), 2u);
    EXPECT_EQ(window.model().rowOf(ids[1]), -1);
    QTest::keyClick(&window.table(), Qt::Key_Z, Qt::ControlModifier);
    const auto back = *LogBook::Open(path, false)->Find(ids[1]);
    ASSERT_TRUE(back) << "back under its own id";
    EXPECT_EQ(back->fields, before.fields);
    EXPECT_EQ(back->atStart, before.atStart);
    EXPECT_EQ(back->attachments, before.attachments);
    EXPECT_GE(window.model().rowOf(ids[1]), 0);
    window.undoStack().redo();
    EXPECT_EQ(Logged(path).size(), 2u);
}

TEST_F(LogWindowTest, AnImageIsAThumbnailAndAnyOtherFileItsName) {
    LogWindow window(path);
    window.table().selectRow(window.model().rowOf(ids[0]));
    QListWidget& files = window.attachments();
    ASSERT_EQ(files.count(), 2);
    EXPECT_FALSE(files.item(0)->icon().isNull());
    // 200 by 120 fitted into 96 by 96 is bound by the width: 120 * 96 / 200 = 57.6, cut to 57, so
    // 96 by 57.
    EXPECT_EQ(files.item(0)->icon().availableSizes().value(0), QSize(200, 120).scaled(96, 96, Qt::KeepAspectRatio)) << "scaled as it is read";
    EXPECT_TRUE(files.item(1)->text().endsWith(".txt"));
    EXPECT_TRUE(AttachmentThumbnail(files.item(1)->data(Qt::UserRole).toString(), 96, false).isNull())
        << "no picture of a file that is not an image: the desktop's file icon";
    window.setNightVision(true);
    // Asked for at the thumbnail's own size, so no rescaling mixes its colours.
    const QImage red = files.item(0)->icon().pixmap(96, 57).toImage();
    EXPECT_EQ(qGreen(red.pixel(10, 10)), 0) << "red alone in night vision";
    EXPECT_EQ(window.palette().color(QPalette::Window), NightVisionPalette().color(QPalette::Window));
    window.setNightVision(false);
    EXPECT_NE(window.palette().color(QPalette::Window), NightVisionPalette().color(QPalette::Window));
}

// The selected entry's form, on either disc, as PDF and SVG; nothing
// selected, nothing written.
TEST_F(LogWindowTest, TheSelectedEntrysFormIsSavedOnEitherDisc) {
    LogWindow window(path);
    // The optional holds the reason for a failure and is empty on success.
    EXPECT_TRUE(window.saveFormTo(QString::fromStdString(scratch.File("none.pdf")), DiscStandard::Alpo).has_value());
    EXPECT_FALSE(std::filesystem::exists(scratch.File("none.pdf")));
    window.table().selectRow(window.model().rowOf(ids[1]));
    const std::string alpo = scratch.File("alpo.svg"), baa = scratch.File("baa.svg"), pdf = scratch.File("form.pdf");
    ASSERT_EQ(window.saveFormTo(QString::fromStdString(alpo), DiscStandard::Alpo), std::nullopt);
    ASSERT_EQ(window.saveFormTo(QString::fromStdString(baa), DiscStandard::Baa), std::nullopt);
    ASSERT_EQ(window.saveFormTo(QString::fromStdString(pdf), DiscStandard::Baa), std::nullopt);
    // rfind with position 0 tries only the start of the file, so this checks that it opens with
    // the PDF signature.
    EXPECT_EQ(ReadFile(pdf).rfind("%PDF", 0), 0u);
    // The notes can be searched for because the SVG keeps them as text and not as outlines.
    for (const std::string& svg : {alpo, baa}) EXPECT_NE(ReadFile(svg).find("Hellas bright"), std::string::npos) << svg;
    EXPECT_NE(ReadFile(alpo), ReadFile(baa)) << "the discs differ in size";
}

TEST_F(LogWindowTest, AnExportImportsBackWithEveryField) {
    LogWindow window(path);
    const std::string csv = scratch.File("export.csv"), json = scratch.File("export.json");
    ASSERT_FALSE(window.exportTo(QString::fromStdString(csv)));
    ASSERT_FALSE(window.exportTo(QString::fromStdString(json)));
    EXPECT_EQ(ReadFile(json), LogJson(Logged(path)) + "\n") << "the JSON kestrane-cm writes";
    // Narrowed only after the two whole exports above. The words match no entry, yet one record is
    // still written, so an export follows the dates and ignores the words.
    window.setDates(QDate(2026, 12, 22), QDate(2026, 12, 22));
    window.setText("no such word");
    ASSERT_FALSE(window.exportTo(QString::fromStdString(scratch.File("day.csv"))));
    EXPECT_EQ(ReadLogCsv(ReadFile(scratch.File("day.csv")))->size(), 1u) << "the day chosen, whatever the words";

    // Nothing exists at this path yet; the log comes into being on the way to the import.
    const std::string other = scratch.File("other/observations.sqlite");
    LogWindow into(other);
    const Result<int> added = into.importFrom(QString::fromStdString(csv));
    ASSERT_TRUE(added) << added.reason();
    EXPECT_EQ(*added, 3);
    const std::vector<LogEntry> was = Logged(path), now = Logged(other);
    ASSERT_EQ(now.size(), was.size());
    for (std::size_t i = 0; i < was.size(); ++i)
        for (const LogField& f : LogFields()) {
            // Walking LogFields() means a field added there later is compared too, without a
            // change here.
            if (f.key == "id") continue;  // the log that takes them gives its own
            EXPECT_EQ(f.get(now[i]), f.get(was[i])) << f.key;
        }

    // A record it cannot read, or a file not Kestrane's: nothing added.
    WriteFile(scratch.File("bad.csv"), ReadFile(csv) + "7,yesterday\r\n");
    WriteFile(scratch.File("foreign.csv"), "name,planet\r\nAna,Mars\r\n");
    for (const char* bad : {"bad.csv", "foreign.csv", "missing.csv"}) {
        SCOPED_TRACE(bad);
        const Result<int> refused = into.importFrom(QString::fromStdString(scratch.File(bad)));
        ASSERT_FALSE(refused);
        EXPECT_FALSE(refused.reason().empty());
    }
    EXPECT_EQ(Logged(other).size(), 3u);
}

TEST_F(LogWindowTest, ALogItCannotUseIsNamedWithItsReasonAndLeftAlone) {
    const std::string foreign = scratch.File("foreign.sqlite");
    WriteFile(foreign, "not a database at all");
    LogWindow window(foreign);
    // Gives the reason as text, and building the window on such a file has not failed by itself.
    const auto why = window.reload();
    ASSERT_TRUE(why);
    EXPECT_TRUE(why->contains("foreign.sqlite")) << why->toStdString();
    EXPECT_EQ(window.model().rowCount(), 0);
    EXPECT_EQ(ReadFile(foreign), "not a database at all");
}

TEST_F(LogWindowTest, ALogItMayOnlyReadIsShownAndNeverChanged) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // Read before the window opens, so a change made merely by opening the log would show as well.
    const std::string bytes = ReadFile(path);
    LogWindow window(path);
    EXPECT_EQ(window.model().rowCount(), 3);
    window.table().selectRow(0);
    EXPECT_FALSE(window.deleteSelected());
    EXPECT_FALSE(window.importFrom(QString::fromStdString(path)));
    EXPECT_EQ(Logged(path).size(), 3u);
    EXPECT_EQ(ReadFile(path), bytes);
}

// The window and the entry dialog drawn whole, at the README's sizes; kept
// as its pictures when KESTRANE_PICTURES names a folder.
TEST_F(LogWindowTest, Pictures) {
    ScratchDirectory scratchPictures;
    const char* asked = std::getenv("KESTRANE_PICTURES");
    // Without the variable the pictures go to a scratch folder, so drawing and saving are
    // exercised on every run.
    const QString folder = asked ? QString(asked) : QString::fromStdString(scratchPictures.Path().string());
    LogWindow window(path);
    window.resize(1100, 480);
    window.show();
    window.table().selectRow(0);
    // Lets the layout and the selection settle before the window is grabbed.
    QApplication::processEvents();
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.size(), QSize(1100, 480));
    EXPECT_TRUE(shown.save(folder + "/screenshot-log-window.png"));
    LogEntryDialog dialog;
    dialog.setEntry(window.model().entryAt(0));
    // Shown and not executed, so it does not block and needs no queued answer.
    dialog.show();
    QApplication::processEvents();
    const QImage entry = dialog.grab().toImage();
    EXPECT_FALSE(entry.isNull());
    EXPECT_TRUE(entry.save(folder + "/screenshot-log-entry.png"));
}

}  // namespace
}  // namespace kestrane
