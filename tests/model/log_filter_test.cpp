// The log window's filter: the days an entry was begun on (UT), and every
// word of the text somewhere in its words.
#include <gtest/gtest.h>

#include <algorithm>

#include "log_filter.h"

namespace kestrane {
namespace {

// Runs a four-entry log through a table of filters and checks which entry indices stay, in log
// order. Entries get their start, notes, observer and site here; the test adds other fields
// afterwards, so one table covers both dates and words. The list filter, the single-entry check
// and the dates-only selection must agree. The UTC reading has to be one InstantFromUtc accepts,
// as its result is dereferenced at once.
LogEntry Entry(const UtcReading& utc, const char* notes, const char* observer = "", const char* site = "") {
    LogEntry e;
    e.start = *InstantFromUtc(utc);
    e.fields.notes = notes;
    e.fields.observer = observer;
    e.siteName = site;
    return e;
}

TEST(LogFilter, DatesAndWordsTogether) {
    // The starts sit one second either side of two UT midnights, so a filter for 22 December must
    // keep entries 1 and 2 and drop 0 and 3.
    std::vector<LogEntry> log = {
        Entry({2026, 12, 21, 23, 59, 59}, "Syrtis Major dark", "Ana Pérez", "Santiago"),
        Entry({2026, 12, 22, 0, 0, 0}, "Hellas bright at the limb", "Jane Public"),
        Entry({2026, 12, 22, 23, 59, 59}, "north polar hood", "ana pérez"),
        Entry({2026, 12, 23, 0, 0, 0}, "dust storm in Chryse?", "Tom"),
    };
    log[1].fields.instrument = "C14";
    log[1].fields.filters = "W25 red";
    log[2].fields.seeing = Seeing{SeeingScale::Antoniadi, 2};
    log[3].fields.transparency = "hazy";
    const struct {
        const char* what;
        LogFilter filter;
        std::vector<std::size_t> shown;
    } cases[] = {
        {"nothing asked", {}, {0, 1, 2, 3}},
        {"one UT day, its first and last second", {UtDate{2026, 12, 22}, UtDate{2026, 12, 22}, ""}, {1, 2}},
        {"from a day on", {UtDate{2026, 12, 22}, std::nullopt, ""}, {1, 2, 3}},
        {"up to a day", {std::nullopt, UtDate{2026, 12, 21}, ""}, {0}},
        {"dates the wrong way round", {UtDate{2026, 12, 23}, UtDate{2026, 12, 21}, ""}, {}},
        {"notes, Latin case ignored", {{}, {}, "SYRTIS"}, {0}},
        {"observer", {{}, {}, "public"}, {1}},
        {"other letters as written", {{}, {}, "pérez"}, {0, 2}},
        {"instrument", {{}, {}, "c14"}, {1}},
        {"filters", {{}, {}, "w25"}, {1}},
        {"seeing as its text", {{}, {}, "antoniadi ii"}, {2}},
        {"transparency", {{}, {}, "hazy"}, {3}},
        {"site name", {{}, {}, "santiago"}, {0}},
        {"every word, anywhere", {{}, {}, "  ana   hood "}, {2}},
        {"a word nowhere", {{}, {}, "ana olympus"}, {}},
        {"words within dates", {UtDate{2026, 12, 22}, {}, "ana"}, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FilterLog(log, c.filter), c.shown);
        // The single-entry check must agree with the list for entries left out as well as those
        // shown.
        for (std::size_t i = 0; i < log.size(); ++i)
            EXPECT_EQ(MatchesLog(log[i], c.filter), std::find(c.shown.begin(), c.shown.end(), i) != c.shown.end());
    }
    // An export of the dates shown takes no notice of the words.
    const std::vector<LogEntry> within = LogWithinDates(log, {UtDate{2026, 12, 22}, UtDate{2026, 12, 22}, "Tom"});
    // Neither entry of 22 December has "Tom" in it, so applying the word would leave none.
    ASSERT_EQ(within.size(), 2u);
    EXPECT_EQ(within[0].fields.notes, log[1].fields.notes);
}

}  // namespace
}  // namespace kestrane
