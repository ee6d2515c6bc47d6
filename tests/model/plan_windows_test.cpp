// The planner's feature windows and the files "Save Plan..." writes.
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "mars_features.h"
#include "mars_observation.h"
#include "named_zone.h"
#include "meridian_crossing.h"
#include "plan_export.h"
#include "save_plan.h"
#include "forked_child.h"
#include "test_support.h"
#include "transit_plan.h"

namespace kestrane {
namespace {

constexpr ObservingSite Tokyo{35.68, 139.69};

double SyrtisMajor() { return FindFeature("Syrtis Major")->westLongitude; }

TransitPlanRequest TokyoPlan(int day, int days) {
    TransitPlanRequest request;
    request.from = MakeCivilTime(2026, 12, day, 12, 0, 0);
    request.westLongitude = SyrtisMajor();
    request.days = days;
    request.site = Tokyo;
    request.minimumAltitude = 15;
    return request;
}

const Zone Jst = Zone::FixedOffset(-9);

double CmDistance(const Instant& t, double target) {
    return std::fabs(std::remainder(CentralMeridianOf(LocateMars(t.tt)) - target, 360.0));
}

// A transit at dawn, with the Sun already up past -6 degrees, still has the
// hour before it, when the feature is near the C.M. in a dark sky.
TEST(PlanWindows, ATransitInTwilightKeepsTheDarkHourBeforeIt) {
    const auto plan = PlanTransits(TokyoPlan(22, 1), Jst);
    ASSERT_TRUE(plan.ok()) << plan.reason();
    ASSERT_EQ(plan->transits.size(), 1u);
    const PlannedTransit& row = plan->transits[0];
    EXPECT_EQ(FormatReading(UtcToSecond(row.instant)).substr(0, 16), "2026-12-22 21:42");
    EXPECT_FALSE(row.observable);
    EXPECT_NEAR(row.sky->sun, -1.7, 0.1);
    ASSERT_EQ(row.windows.size(), 1u);
    const FeatureWindow& w = row.windows[0];
    // It closes when the Sun reaches -6 degrees, and that end is its best moment.
    EXPECT_NEAR(AltitudesAt(w.to, Tokyo).sun, SunDownAltitude, 0.01);
    EXPECT_EQ(SecondsBetween(w.to.tt, w.best.tt), 0);
    EXPECT_GT(*w.bestAltitude, 15);
    EXPECT_LT(w.bestDistance, 30);
    EXPECT_NEAR(w.bestDistance, CmDistance(w.best, SyrtisMajor()), 1e-6);
    EXPECT_TRUE(HasObservableWindow(row));
}

// Each end of a window is where one of its three conditions starts or stops
// holding, and the best moment is the crossing or the end nearer to it.
TEST(PlanWindows, WindowEndsAreWhereAConditionChanges) {
    const auto plan = PlanTransits(TokyoPlan(1, 30), Jst);
    ASSERT_TRUE(plan.ok()) << plan.reason();
    int windows = 0;
    for (const PlannedTransit& row : plan->transits) {
        for (const FeatureWindow& w : row.windows) {
            ++windows;
            for (const Instant& end : {w.from, w.to}) {
                const SkyAltitudes sky = AltitudesAt(end, Tokyo);
                const bool atReach = std::fabs(CmDistance(end, SyrtisMajor()) - 30) < 1e-3;
                const bool atMinimum = std::fabs(sky.mars - 15) < 1e-3;
                const bool atDark = std::fabs(sky.sun - SunDownAltitude) < 1e-3;
                EXPECT_TRUE(atReach || atMinimum || atDark) << FormatReading(UtcToSecond(end));
            }
            EXPECT_LE(SecondsBetween(w.from.tt, w.best.tt), SecondsBetween(w.from.tt, w.to.tt));
            EXPECT_GE(SecondsBetween(w.from.tt, w.best.tt), 0);
            const bool transitInside =
                SecondsBetween(w.from.tt, w.transit.tt) >= 0 && SecondsBetween(w.transit.tt, w.to.tt) >= 0;
            if (transitInside) {
                EXPECT_EQ(SecondsBetween(w.transit.tt, w.best.tt), 0);
            }
            EXPECT_EQ(FormatReading(LocalReadingOf(*plan, w.best)), FormatReading(Jst.LocalOf(w.best).clock));
        }
    }
    EXPECT_GT(windows, 10);
}

TEST(PlanWindows, WithoutASiteEachTransitHasItsWholeSpan) {
    TransitPlanRequest request = TokyoPlan(22, 3);
    request.site.reset();
    request.withinDegrees = 45;
    const auto plan = PlanTransits(request, Jst);
    ASSERT_TRUE(plan.ok()) << plan.reason();
    ASSERT_EQ(plan->transits.size(), 3u);
    for (const PlannedTransit& row : plan->transits) {
        ASSERT_EQ(row.windows.size(), 1u);
        const FeatureWindow& w = row.windows[0];
        EXPECT_EQ(SecondsBetween(row.instant.tt, w.best.tt), 0);
        EXPECT_FALSE(w.bestAltitude);
        // 45 degrees either side, at about 351 degrees a day.
        EXPECT_NEAR(SecondsBetween(w.from.tt, w.to.tt), 90 / NominalMeridianRate * 86400, 60);
    }
}

TEST(PlanWindows, RefusesAReachOutsideTheHalfTurn) {
    for (const double within : {0.0, -5.0, 180.0, std::nan("")}) {
        TransitPlanRequest request = TokyoPlan(22, 1);
        request.withinDegrees = within;
        EXPECT_FALSE(PlanTransits(request, Jst).ok()) << within;
    }
}

// RFC 4180 records, quoted fields and all, as a spreadsheet reads them.
std::vector<std::vector<std::string>> CsvRecords(const std::string& csv) {
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted && c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') records.back().back() += csv[++i];
        else if (c == '"') quoted = !quoted;
        else if (!quoted && c == ',') records.back().emplace_back();
        else if (!quoted && c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') records.emplace_back(1), ++i;
        else records.back().back() += c;
    }
    if (records.back() == std::vector<std::string>(1)) records.pop_back();
    return records;
}

PlanExportContext Context(const TransitPlanRequest& request, std::string name = "Syrtis Major") {
    return {request, std::move(name), false, "Tokyo, Mitaka"};
}

TEST(PlanCsv, HasAHeaderAndOneRecordPerWindowWithCrLf) {
    const TransitPlanRequest request = TokyoPlan(22, 3);
    const auto plan = PlanTransits(request, Jst);
    ASSERT_TRUE(plan.ok());
    const std::string csv = PlanCsv(*plan, Context(request));
    EXPECT_EQ(csv.rfind("target,longitude,transit_ut,transit_local,mars_altitude,sun_altitude,", 0), 0u);
    std::size_t records = 0, crlf = 0;
    for (std::size_t i = 0; i < csv.size(); ++i)
        if (csv[i] == '\n') ++records, crlf += i > 0 && csv[i - 1] == '\r';
    EXPECT_EQ(crlf, records);
    std::size_t windows = 0;
    for (const PlannedTransit& row : plan->transits) windows += std::max<std::size_t>(1, row.windows.size());
    EXPECT_EQ(records, windows + 1);
    EXPECT_NE(csv.find("\r\nSyrtis Major,"), std::string::npos);
}

TEST(PlanCsv, QuotesFieldsThatNeedIt) {
    const TransitPlanRequest request = TokyoPlan(22, 1);
    const auto plan = PlanTransits(request, Jst);
    ASSERT_TRUE(plan.ok());
    const std::string csv = PlanCsv(*plan, Context(request, "Mare \"Acidalium\", north"));
    EXPECT_NE(csv.find("\r\n\"Mare \"\"Acidalium\"\", north\","), std::string::npos) << csv;
}

TEST(PlanCsv, OnlyObservableLeavesOutTransitsWithoutAWindow) {
    TransitPlanRequest request = TokyoPlan(1, 30);
    request.minimumAltitude = 60;  // Mars barely clears it: few windows
    const auto plan = PlanTransits(request, Jst);
    ASSERT_TRUE(plan.ok());
    PlanExportContext context = Context(request);
    context.onlyObservable = true;
    std::size_t windows = 0;
    for (const PlannedTransit& row : plan->transits) windows += row.windows.size();
    ASSERT_LT(windows, plan->transits.size());
    const std::string csv = PlanCsv(*plan, context);
    EXPECT_EQ(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')), windows + 1);
}

// A file with nothing in it is not one to write: a calendar needs a window,
// a CSV a listed transit, with or without its window.
TEST(PlanExports, HaveSomethingToWriteOnlyWithWindowsOrListedTransits) {
    TransitPlanRequest request = TokyoPlan(22, 2);
    request.minimumAltitude = 89;  // never: transits without windows
    const auto plan = PlanTransits(request, Jst);
    ASSERT_TRUE(plan.ok());
    PlanExportContext context = Context(request);
    EXPECT_FALSE(HasCalendarEvents(*plan));
    EXPECT_TRUE(HasCsvRecords(*plan, context));
    context.onlyObservable = true;
    EXPECT_FALSE(HasCsvRecords(*plan, context));
    EXPECT_FALSE(HasCsvRecords(TransitPlan{}, Context(request)));
    const auto windows = PlanTransits(TokyoPlan(22, 2), Jst);
    ASSERT_TRUE(windows.ok());
    EXPECT_TRUE(HasCalendarEvents(*windows));
    EXPECT_TRUE(HasCsvRecords(*windows, context));
}

// The local readings name their zone: a tz name, or the offset they were read at.
TEST(PlanCsv, NamesTheZoneOfItsLocalTimes) {
    const TransitPlanRequest request = TokyoPlan(22, 1);
    const struct {
        Zone zone;
        const char* zone_text;
    } cases[] = {{Jst, "UTC+9:00"}, {*NamedZone("Asia/Tokyo"), "Asia/Tokyo"}, {Zone::FixedOffset(4.5), "UTC-4:30"}};
    for (const auto& c : cases) {
        const auto plan = PlanTransits(request, c.zone);
        ASSERT_TRUE(plan.ok());
        const auto records = CsvRecords(PlanCsv(*plan, Context(request)));
        ASSERT_GE(records.size(), 2u);
        EXPECT_EQ(records[0][13], "local_zone") << "where earlier versions had it";
        EXPECT_EQ(records[1][13], c.zone_text);
    }
}

// The columns of earlier versions keep their places; the window's local
// ends and the site follow them.
TEST(PlanCsv, AddsTheWindowsLocalEndsAndTheSiteAfterTheEarlierColumns) {
    const std::vector<std::string> header = {
        "target", "longitude", "transit_ut", "transit_local", "mars_altitude", "sun_altitude", "observable_at_transit",
        "window_from_ut", "window_to_ut", "best_ut", "best_local", "best_altitude", "best_distance", "local_zone",
        "window_from_local", "window_to_local", "site", "site_latitude", "site_longitude"};
    for (const bool withSite : {true, false}) {
        SCOPED_TRACE(withSite ? "a site" : "no site");
        TransitPlanRequest request = TokyoPlan(22, 2);
        if (!withSite) request.site.reset();
        const auto plan = PlanTransits(request, Jst);
        ASSERT_TRUE(plan.ok());
        PlanExportContext context = Context(request);
        if (!withSite) context.siteName.clear();
        const auto records = CsvRecords(PlanCsv(*plan, context));
        ASSERT_GE(records.size(), 2u);
        EXPECT_EQ(records[0], header);
        const FeatureWindow& w = plan->transits.front().windows.front();
        const std::vector<std::string>& first = records[1];
        ASSERT_EQ(first.size(), header.size());
        EXPECT_EQ(first[7], FormatReading(UtcToSecond(w.from)));
        EXPECT_EQ(first[14], FormatReading(Jst.LocalOf(w.from).clock));
        EXPECT_EQ(first[15], FormatReading(Jst.LocalOf(w.to).clock));
        const std::vector<std::string> site(first.begin() + 16, first.end());
        const std::vector<std::string> expected =
            withSite ? std::vector<std::string>{"Tokyo, Mitaka", "35.6800", "139.6900"} : std::vector<std::string>(3);
        EXPECT_EQ(site, expected);
    }
}

struct CalendarDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

TEST(PlanICalendar, OneEventPerWindowThatLibicalReadsBack) {
    const TransitPlanRequest request = TokyoPlan(1, 10);
    const auto plan = PlanTransits(request, Jst);
    ASSERT_TRUE(plan.ok());
    const Instant stamp = *InstantFromUtc({2026, 12, 1, 3, 4, 5.0});
    const auto ics = PlanICalendar(*plan, Context(request), stamp);
    ASSERT_TRUE(ics.ok()) << ics.reason();
    std::unique_ptr<icalcomponent, CalendarDeleter> calendar(icalparser_parse_string(ics->c_str()));
    ASSERT_TRUE(calendar);
    std::vector<const FeatureWindow*> windows;
    for (const PlannedTransit& row : plan->transits)
        for (const FeatureWindow& w : row.windows) windows.push_back(&w);
    ASSERT_FALSE(windows.empty());
    std::size_t i = 0;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT), ++i) {
        ASSERT_LT(i, windows.size());
        const icaltimetype start = icalcomponent_get_dtstart(e);
        EXPECT_TRUE(icaltime_is_utc(start));
        const UtcReading from = UtcToSecond(windows[i]->from);
        EXPECT_EQ(start.year * 10000 + start.month * 100 + start.day, from.year * 10000 + from.month * 100 + from.day);
        EXPECT_EQ(start.hour * 3600 + start.minute * 60 + start.second,
                  from.hour * 3600 + from.minute * 60 + static_cast<int>(from.second));
        EXPECT_EQ(icaltime_as_timet(icalcomponent_get_dtstamp(e)), 1796094245);  // 2026-12-01 03:04:05 UTC
        EXPECT_EQ(std::string(icalcomponent_get_summary(e)).rfind("Syrtis Major ", 0), 0u);
        // The best moment on the site's clock too, with its zone.
        const std::string description = icalcomponent_get_description(e);
        EXPECT_NE(description.find(" UT (2026-12-"), std::string::npos) << description;
        EXPECT_NE(description.find(" UTC+9:00), "), std::string::npos) << description;
    }
    EXPECT_EQ(i, windows.size());
    EXPECT_NE(ics->find("\r\n"), std::string::npos);
}

// The title gives the best moment on the plan's clock with its zone, and in
// UT; the event's times stay in UTC whatever the zone.
TEST(PlanICalendar, TitlesGiveTheLocalTimeAndItsZoneBesideUt) {
    const TransitPlanRequest request = TokyoPlan(20, 4);
    const struct {
        Zone zone;
        const char* name;
    } zones[] = {{Jst, "UTC+9:00"}, {*NamedZone("Asia/Tokyo"), "Asia/Tokyo"}, {*NamedZone("Europe/Paris"), "Europe/Paris"}};
    for (const auto& z : zones) {
        SCOPED_TRACE(z.name);
        const auto plan = PlanTransits(request, z.zone);
        ASSERT_TRUE(plan.ok());
        const auto ics = PlanICalendar(*plan, Context(request), *InstantFromUtc({2026, 12, 1, 3, 4, 5.0}));
        ASSERT_TRUE(ics.ok()) << ics.reason();
        std::unique_ptr<icalcomponent, CalendarDeleter> calendar(icalparser_parse_string(ics->c_str()));
        ASSERT_TRUE(calendar);
        std::vector<std::string> titles, expected;
        for (icalcomponent* e = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
            titles.push_back(icalcomponent_get_summary(e));
            EXPECT_TRUE(icaltime_is_utc(icalcomponent_get_dtstart(e)));
            EXPECT_TRUE(icaltime_is_utc(icalcomponent_get_dtend(e)));
        }
        for (const PlannedTransit& row : plan->transits) {
            for (const FeatureWindow& w : row.windows) {
                const CivilTime local = z.zone.LocalOf(w.best).clock;
                const UtcReading ut = UtcToSecond(w.best);
                const bool crossing = SecondsBetween(w.transit.tt, w.best.tt) == 0;
                char title[160];
                std::snprintf(title, sizeof title, "Syrtis Major %s %02d:%02d %s (%02d:%02d UT), Mars %.0f\u00B0 high",
                              crossing ? "on the C.M." : (std::to_string(std::lround(w.bestDistance)) + "\u00B0 from the C.M.").c_str(),
                              local.hour, local.minute, z.name, ut.hour, ut.minute, *w.bestAltitude);
                expected.push_back(title);
            }
        }
        EXPECT_EQ(titles, expected);
    }
}

TEST(PlanICalendar, SaysTheSunsLimitOfItsWindows) {
    for (const double limit : {-6.0, -12.0, 2.5}) {
        TransitPlanRequest request = TokyoPlan(1, 10);
        request.sunLimit = limit;
        const auto plan = PlanTransits(request, Jst);
        ASSERT_TRUE(plan.ok());
        const auto ics = PlanICalendar(*plan, Context(request), *InstantFromUtc({2026, 12, 1, 3, 4, 5.0}));
        ASSERT_TRUE(ics.ok());
        std::unique_ptr<icalcomponent, CalendarDeleter> calendar(icalparser_parse_string(ics->c_str()));
        icalcomponent* event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
        ASSERT_NE(event, nullptr) << limit;
        char words[48];
        std::snprintf(words, sizeof words, limit == std::round(limit) ? "the Sun below %.0f" : "the Sun below %.1f", limit);
        EXPECT_NE(std::string(icalcomponent_get_description(event)).find(words), std::string::npos) << words;
    }
}

std::vector<std::string> Uids(const std::string& ics) {
    std::vector<std::string> uids;
    for (std::size_t at = ics.find("UID:"); at != std::string::npos; at = ics.find("UID:", at + 1))
        uids.push_back(ics.substr(at, ics.find('\r', at) - at));
    return uids;
}

// Saving the plan again, from another start, must update the same events in
// a calendar rather than add copies.
TEST(PlanICalendar, TheSameWindowKeepsItsUid) {
    const Instant stamp = *InstantFromUtc({2026, 12, 1, 0, 0, 0.0});
    const TransitPlanRequest early = TokyoPlan(20, 4), late = TokyoPlan(21, 3);
    const auto a = PlanICalendar(*PlanTransits(early, Jst), Context(early), stamp);
    const auto b = PlanICalendar(*PlanTransits(late, Jst), Context(late), stamp);
    ASSERT_TRUE(a.ok() && b.ok());
    const std::vector<std::string> first = Uids(*a), second = Uids(*b);
    ASSERT_EQ(first.size(), second.size() + 1);
    EXPECT_EQ(std::vector<std::string>(first.begin() + 1, first.end()), second);
    TransitPlanRequest elsewhere = late;
    elsewhere.site = ObservingSite{-33.87, 151.21};
    const auto c = PlanICalendar(*PlanTransits(elsewhere, Jst), Context(elsewhere), stamp);
    ASSERT_TRUE(c.ok());
    for (const std::string& uid : Uids(*c)) EXPECT_EQ(std::count(second.begin(), second.end(), uid), 0);
}

TEST(SaveExportFile, ReplacesAFileInOneStep) {
    ScratchDirectory dir;
    const std::string path = dir.File("plan.ics");
    WriteFile(path, "old");
    ASSERT_TRUE(SaveExportFile(path, "new").ok());
    EXPECT_EQ(ReadFile(path), "new");
    ASSERT_TRUE(SaveExportFile(dir.File("fresh.csv"), "a,b\r\n").ok());
    EXPECT_EQ(ReadFile(dir.File("fresh.csv")), "a,b\r\n");
}

// A plan replaced keeps the protection of the file it replaces: it may hold
// the observer's home coordinates.
TEST(SaveExportFile, AReplacedFileKeepsItsModeAndAttributes) {
    ScratchDirectory dir;
    const std::string path = dir.File("private.ics");
    WriteFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    const std::string note = "not for others";
    const bool attributes = ::setxattr(path.c_str(), "user.note", note.data(), note.size(), 0) == 0;
    ASSERT_TRUE(SaveExportFile(path, "new").ok());
    struct stat info{};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    if (attributes) {
        char value[64] = {};
        const ssize_t got = ::getxattr(path.c_str(), "user.note", value, sizeof value);
        EXPECT_EQ(std::string(value, got > 0 ? static_cast<std::size_t>(got) : 0), note);
    }
    EXPECT_EQ(ReadFile(path), "new");
}

// Killed by a signal in the middle of the write (here the file size
// limit's own, left at its default), an export leaves nothing beside its file.
TEST(SaveExportFile, KilledMidwayItLeavesNoTemporaryFile) {
    ScratchDirectory dir;
    const std::string path = dir.File("plan.ics");
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing);
        if (replacing) WriteFile(path, "old");
        ForkedChild child;
        ASSERT_TRUE(child.Started() || child.IsChild());
        if (child.IsChild()) {
            ForkedChild::DieWithParent();
            const rlimit noCore{0, 0}, oneByte{1, 1};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::signal(SIGXFSZ, SIG_DFL);
            ::setrlimit(RLIMIT_FSIZE, &oneByte);
            (void)SaveExportFile(path, std::string(4096, 'x'));
            ::_exit(0);
        }
        const int status = child.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) left.push_back(entry.path().filename());
        EXPECT_EQ(left, std::vector<std::string>(replacing ? 1 : 0, "plan.ics"));
        if (replacing) {
            EXPECT_EQ(ReadFile(path), "old");
        }
    }
}

TEST(SaveExportFile, RefusesWhatIsNoPlainFile) {
    ScratchDirectory dir;
    std::filesystem::create_directory(dir.File("folder"));
    ASSERT_EQ(::symlink(dir.File("nowhere").c_str(), dir.File("dangling").c_str()), 0);
    WriteFile(dir.File("kept"), "kept");
    ASSERT_EQ(::symlink(dir.File("kept").c_str(), dir.File("planted").c_str()), 0);
    // A link another user planted is never followed.
    ASSERT_EQ(::lchown(dir.File("planted").c_str(), 65534, 65534), 0);
    WriteFile(dir.File("read-only"), "keep me");
    ::chmod(dir.File("read-only").c_str(), 0444);
    for (const char* name : {"folder", "dangling", "missing/plan.ics", "planted", "read-only", "kept/"}) {
        const auto saved = SaveExportFile(dir.File(name), "x");
        ASSERT_FALSE(saved.ok()) << name;
        EXPECT_EQ(saved.reason().rfind("cannot write " + dir.File(name) + ": ", 0), 0u) << saved.reason();
    }
    EXPECT_EQ(ReadFile(dir.File("kept")), "kept");
    EXPECT_EQ(ReadFile(dir.File("read-only")), "keep me");
    EXPECT_FALSE(SaveExportFile("", "x").ok());
}

}  // namespace
}  // namespace kestrane
