// The observing log as the program keeps it: the numbers filled in, the
// seeing on its scale, attachments copied under the BAA's names and never
// through another user's link, and the CSV that reads back every field.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "log_book.h"
#include "log_fields.h"
#include "mars_observation.h"
#include "observer_numbers.h"
#include "test_support.h"

namespace kestrane {
namespace {

// Exercises the observing log from its parsing and naming helpers up to a LogBook stored on disk.
// The first tests call the helpers directly: seeing text, attachment names and the numbers
// computed for a moment and site. The later ones open a book in a scratch folder, add, update,
// remove and list entries, and check both the stored entries and the files beside them. Refused
// calls are followed by a count of entries or files, so that a half-finished change shows up.
// Instants are built from UTC readings that must be valid dates, as the result is dereferenced
// unchecked.
Instant At(const UtcReading& utc) { return *InstantFromUtc(utc); }

// Case and surrounding spaces do not matter, one letter may stand for the scale, and Antoniadi
// grades may be Roman or Arabic. The bounds are tried from outside: VI for Antoniadi, 0 and 11 for
// Pickering.
TEST(LogEntryWords, TheSeeingIsReadOnItsScaleOrRefused) {
    const struct {
        const char* text;
        std::optional<Seeing> seeing;
    } cases[] = {
        {"Antoniadi II", Seeing{SeeingScale::Antoniadi, 2}}, {"A2", Seeing{SeeingScale::Antoniadi, 2}},
        {"antoniadi v", Seeing{SeeingScale::Antoniadi, 5}},  {"  a iii ", Seeing{SeeingScale::Antoniadi, 3}},
        {"Pickering 7", Seeing{SeeingScale::Pickering, 7}},  {"P10", Seeing{SeeingScale::Pickering, 10}},
        {"Antoniadi VI", std::nullopt},                      {"P0", std::nullopt},
        {"P11", std::nullopt},                               {"good", std::nullopt},
        {"", std::nullopt},                                  {"A", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<Seeing> read = ParseSeeing(c.text);
        ASSERT_EQ(read.ok(), c.seeing.has_value()) << (read ? "" : read.reason());
        if (read) {
            EXPECT_EQ(*read, *c.seeing);
            // The written form may differ from what was typed, as for "  a iii ", but it must
            // parse to the same scale and grade.
            EXPECT_EQ(*ParseSeeing(SeeingText(*read)), *read) << "its own text reads back";
        }
    }
    // The reason has to tell the user the scale's range, not merely that the text was refused.
    EXPECT_NE(ParseSeeing("A9").reason().find("Antoniadi runs from I to V"), std::string::npos);
}

// The minute is cut, not rounded: 20:42:59.9 gives 2042. Initials come from the observer's words,
// a word starting with a non-ASCII letter adds none, and an empty name becomes X. The extension is
// what follows the last dot, lowercased and stripped of characters such as spaces and semicolons;
// without a dot there is none.
TEST(LogEntryWords, AttachmentsAreNamedAsTheBaaAsks) {
    const Instant start = At({2026, 12, 22, 20, 42, 59.9});
    const struct {
        const char* observer;
        const char* original;
        const char* name;
    } cases[] = {
        {"Jane Q. Public", "/home/jane/drawings/syrtis.PNG", "2026-12-22-2042UT-JQP.png"},
        {"", "scan.tiff", "2026-12-22-2042UT-X.tiff"},
        {"Émile Antoniadi", "a.b.jpeg", "2026-12-22-2042UT-A.jpeg"},
        {"Ann", "no-extension", "2026-12-22-2042UT-A"},
        {"Ann", "weird.p n;g", "2026-12-22-2042UT-A.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(AttachmentName(start, c.observer, c.original), c.name) << c.original;
}

TEST(LogBookNumbers, TheNumbersAreThePreciseEphemerisAtTheMomentAndFromTheSite) {
    const Instant at = At({2026, 12, 22, 20, 42, 0});
    const ObservingSite tokyo{35.68, 139.69};
    const Result<LogNumbers> numbers = LogNumbersAt(at, tokyo);
    ASSERT_TRUE(numbers);
    // The expected values are computed from the same terrestrial time the entry should use, so any
    // difference comes from how LogNumbersAt picks or passes them.
    const MarsGeometry geometry = LocateMars(at.tt);
    const MarsObservation o = DescribeMars(geometry);
    EXPECT_DOUBLE_EQ(numbers->centralMeridian, o.centralMeridian);
    EXPECT_DOUBLE_EQ(numbers->subEarthLatitude, o.subEarthLatitude);
    EXPECT_DOUBLE_EQ(numbers->solarLongitude, o.solarLongitude);
    EXPECT_DOUBLE_EQ(numbers->defectPositionAngle, ObserverNumbersOf(geometry, o).sky.defectPositionAngle);
    EXPECT_DOUBLE_EQ(*numbers->marsAltitude, AltitudesAt(at, tokyo).mars);
    // A missing site is no failure: the other numbers are still given and only the altitude is
    // empty. A date outside the ephemeris, below, refuses the whole result.
    EXPECT_FALSE(LogNumbersAt(at, std::nullopt)->marsAltitude) << "no site, no altitude";
    EXPECT_FALSE(LogNumbersAt(At({2150, 1, 1, 0, 0, 0}), tokyo)) << "outside the ephemeris";

    LogRequest request;
    request.start = at;
    request.end = At({2026, 12, 22, 21, 12, 0});
    const Result<LogEntry> entry = MakeLogEntry(request);
    ASSERT_TRUE(entry);
    // The meridian wraps at 360, so the check below takes the remainder: from 356 to 3.31 the
    // plain difference is -352.69, which becomes 7.31.
    ASSERT_TRUE(entry->atEnd);
    // Half an hour on, Mars has turned by about 7.3 degrees.
    EXPECT_NEAR(std::remainder(entry->atEnd->centralMeridian - entry->atStart.centralMeridian, 360), 7.31, 0.05);
    // An end equal to the start is the boundary case, a span of no length.
    request.end = request.start;
    EXPECT_FALSE(MakeLogEntry(request)) << "an end no later than the start";
}

// Gives each test its own log path inside folders that do not exist yet, so opening the book has
// to create them.
class LogBookFiles : public testing::Test {
protected:
    // Must stay declared before path, whose initializer uses it: members are initialized in
    // declaration order.
    ScratchDirectory scratch;
    std::string path = scratch.File("data/kestrane/observations.sqlite");
};

TEST_F(LogBookFiles, AttachmentsAreCopiedUnderTheirNamesAndAFailedAddLeavesNothing) {
    auto book = LogBook::Open(path);
    ASSERT_TRUE(book) << book.reason();
    struct stat folder {};
    ASSERT_EQ(::stat(scratch.File("data/kestrane").c_str(), &folder), 0);
    // The mask keeps only the permission bits, as st_mode also holds the file type.
    EXPECT_EQ(folder.st_mode & 0777, 0700u) << "the log's folder is the user's alone";
    WriteFile(scratch.File("drawing.png"), "PNG bytes");
    WriteFile(scratch.File("image.jpg"), "JPEG bytes");
    LogRequest request;
    request.start = At({2026, 12, 22, 20, 42, 0});
    request.fields.observer = "Jane Q. Public";
    request.attachFiles = {scratch.File("drawing.png"), scratch.File("image.jpg")};
    const Result<LogEntry> first = book->Add(request);
    ASSERT_TRUE(first) << first.reason();
    // Same minute, observer and extension as the first entry's drawing, so the plain name is taken
    // and "-2" goes in before the extension.
    request.attachFiles = {scratch.File("drawing.png")};
    const Result<LogEntry> second = book->Add(request);
    ASSERT_TRUE(second) << second.reason();
    EXPECT_EQ(first->attachments, (std::vector<std::string>{"2026-12-22-2042UT-JQP.png", "2026-12-22-2042UT-JQP.jpg"}));
    EXPECT_EQ(second->attachments, std::vector<std::string>{"2026-12-22-2042UT-JQP-2.png"}) << "the minute's name is taken";
    EXPECT_EQ(ReadFile(book->attachmentsFolder() + "/2026-12-22-2042UT-JQP-2.png"), "PNG bytes");
    EXPECT_EQ((*book->Find(first->id))->attachments, first->attachments);

    // A missing file, a folder, and a link another user planted: refused,
    // and neither the entry nor any file of it is left.
    ASSERT_EQ(::symlink(scratch.File("drawing.png").c_str(), scratch.File("planted.png").c_str()), 0);
    // lchown changes the owner of the link itself, not of the drawing it points to. Giving a file
    // to another user needs root privileges on Linux, so without them the test stops here.
    ASSERT_EQ(::lchown(scratch.File("planted.png").c_str(), 65534, 65534), 0);
    // A default-constructed directory iterator is the end, so the distance is the number of files
    // in the folder.
    const auto before = std::distance(std::filesystem::directory_iterator(book->attachmentsFolder()), {});
    for (const std::string& bad : {scratch.File("missing.png"), scratch.Path().string(), scratch.File("planted.png")}) {
        SCOPED_TRACE(bad);
        // The good file comes first, so it may already be copied when the bad one is refused; the
        // count after the loop shows whether that copy was removed.
        request.attachFiles = {scratch.File("image.jpg"), bad};
        const Result<LogEntry> refused = book->Add(request);
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.reason().find("cannot attach " + bad), std::string::npos) << refused.reason();
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(book->attachmentsFolder()), {}), before);
    EXPECT_EQ(book->List()->size(), 2u);

    // A drawing attached the next day: copied the same way, the others kept;
    // refused, nothing of it stays.
    LogEntry edited = *second;
    edited.fields.notes = "scanned";
    // The second argument lists only files to add. The first entry already holds the plain .jpg
    // name, so this copy becomes "-2.jpg" beside the kept "-2.png".
    const Result<LogEntry> attached = book->Update(edited, {scratch.File("image.jpg")});
    ASSERT_TRUE(attached) << attached.reason();
    EXPECT_EQ(attached->attachments,
              (std::vector<std::string>{"2026-12-22-2042UT-JQP-2.png", "2026-12-22-2042UT-JQP-2.jpg"}));
    EXPECT_EQ((*book->Find(second->id))->attachments, attached->attachments);
    EXPECT_EQ((*book->Find(second->id))->fields.notes, "scanned");
    // Counted anew, since the update that succeeded added a file.
    const auto files = std::distance(std::filesystem::directory_iterator(book->attachmentsFolder()), {});
    EXPECT_FALSE(book->Update(*attached, {scratch.File("drawing.png"), scratch.File("missing.png")}));
    LogEntry gone = *attached;
    // The file itself is fine here; only the entry is absent, and its copy must not be left
    // without an owner.
    gone.id = 9999;
    EXPECT_FALSE(book->Update(gone, {scratch.File("drawing.png")})) << "an entry no longer there";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(book->attachmentsFolder()), {}), files);
    EXPECT_EQ((*book->Find(second->id))->attachments, attached->attachments);
}

// The texts carry what CSV has to quote: commas, double quotes, a bare line feed and a CR LF pair,
// along with accented letters and a fraction of a second.
TEST_F(LogBookFiles, TheCsvReadsBackEveryField) {
    auto book = LogBook::Open(path);
    ASSERT_TRUE(book);
    LogRequest request;
    request.start = At({2026, 12, 22, 20, 42, 7.25});
    request.end = At({2026, 12, 22, 21, 0, 0});
    request.site = ObservingSite{-33.87, -70.67};
    request.siteName = "Cerro \"El Roble\", Chile";
    request.siteZone = "America/Santiago";
    request.fields.seeing = Seeing{SeeingScale::Antoniadi, 2};
    request.fields.transparency = "good";
    request.fields.instrument = "C14, f/11";
    request.fields.apertureMillimetres = 356;
    request.fields.magnification = 390;
    request.fields.filters = "W21\nW80A";
    request.fields.observer = "Ana Pérez";
    request.fields.notes = "line one\r\nline two, \"quoted\"";
    ASSERT_TRUE(book->Add(request));
    // An entry with only a start, so that empty optional fields are read back as empty too.
    LogRequest bare;
    bare.start = At({2026, 12, 23, 1, 0, 0});
    ASSERT_TRUE(book->Add(bare));
    const std::vector<LogEntry> entries = *book->List();

    const Result<std::vector<LogEntry>> read = ReadLogCsv(LogCsv(entries));
    ASSERT_TRUE(read) << read.reason();
    ASSERT_EQ(read->size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        // Every field's text reads back the same, the id and numbers included.
        for (const LogField& f : LogFields()) EXPECT_EQ(f.get((*read)[i]), f.get(entries[i])) << f.key;
        // Comparing the values as well as their text shows that the CSV keeps enough digits to
        // restore the same numbers.
        EXPECT_EQ((*read)[i].atStart, entries[i].atStart);
        EXPECT_EQ((*read)[i].atEnd, entries[i].atEnd);
        EXPECT_EQ((*read)[i].fields, entries[i].fields);
    }
    EXPECT_FALSE(ReadLogCsv("id,ut,planet\r\n1,2026-12-22 20:42:00,Venus\r\n")) << "a column none of the log's";
    EXPECT_FALSE(ReadLogCsv("id,ut\r\n1,yesterday\r\n")) << "a time it cannot read";
    EXPECT_FALSE(ReadLogCsv("id,notes\r\n1,\"open\r\n")) << "a quote left open";
}

// The second argument of AddAll decides the ids: true keeps those the entries carry, and leaving
// it out assigns new ones.
TEST_F(LogBookFiles, EntriesAddedAsTheyAreInOneTransactionOrUnderTheirOwnIds) {
    auto book = LogBook::Open(path);
    ASSERT_TRUE(book);
    LogRequest request;
    request.start = At({2026, 12, 22, 20, 42, 0});
    request.fields.notes = "Syrtis Major on the meridian";
    const LogEntry first = *book->Add(request);
    request.start = At({2026, 12, 23, 20, 42, 0});
    const LogEntry second = *book->Add(request);

    // A removal taken back: the entry returns whole, under its own id.
    ASSERT_TRUE(*book->Remove(first.id));
    const auto back = book->AddAll({first}, true);
    ASSERT_TRUE(back) << back.reason();
    EXPECT_EQ(*back, std::vector<std::int64_t>{first.id});
    // Two dereferences: one for the result of the lookup, one for the entry, which may be absent.
    const LogEntry found = **book->Find(first.id);
    EXPECT_EQ(found.fields, first.fields);
    EXPECT_EQ(found.atStart, first.atStart);
    // An id taken refuses the whole batch: nothing of it is added.
    LogEntry copy = second;
    copy.id = 0;
    copy.fields.notes = "a copy";
    // The entry with the taken id comes last, so the copy before it has to be rolled back for the
    // count to stay at two.
    EXPECT_FALSE(book->AddAll({copy, second}, true));
    EXPECT_EQ(book->List()->size(), 2u);
    // An import: new ids, in order.
    const auto imported = book->AddAll({first, second});
    ASSERT_TRUE(imported) << imported.reason();
    ASSERT_EQ(imported->size(), 2u);
    EXPECT_GT((*imported)[0], second.id);
    EXPECT_EQ(book->List()->size(), 4u);
}

}  // namespace
}  // namespace kestrane
