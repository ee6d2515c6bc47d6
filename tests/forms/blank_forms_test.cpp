// Blank forms for a planned night: the moments of the discs, their numbers,
// the pages, and kestrane-cm --blank-forms.
#include "blank_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "log_book.h"
#include "form_test_support.h"
#include "kestrane_cm.h"
#include "observing_night.h"
#include "test_support.h"
#include "transit_plan.h"

namespace kestrane {
namespace {

// The result is dereferenced unchecked, so pass only dates and times that exist in UTC.
Instant Utc(int y, int mo, int d, int h, int mi, double s = 0) { return *InstantFromUtc({y, mo, d, h, mi, s}); }

// Moments are compared as text to the second, so a failure prints readable times and a fraction of
// a second does not decide the match.
std::vector<std::string> Labels(const std::vector<Instant>& moments) {
    std::vector<std::string> labels;
    for (const Instant& at : moments) labels.push_back(FormatReading(UtcToSecond(at)));
    return labels;
}

// The moments are multiples of the step counted from 0h UT, not from the start of a span. With a
// step of 45 minutes and a span from 22:40, the next multiple is 31 x 45 = 1395 minutes, which is
// 23:15; then come 00:00, 00:45 and 01:30, and 02:15 lies past the end at 01:40.
TEST(BlankFormMoments, FallOnTheRoundMinutesOfUtWithinTheSpans) {
    struct Case {
        std::vector<ObservableSpan> spans;
        int every;
        std::vector<std::string> labels;
    };
    // Both ends of a span belong to it: 22:00 closes the first case and is still listed, and the
    // span from 03:00 to 03:00 gives its single moment. Between 21:01 and 21:59 no full hour
    // falls, so that span gives none. Across the leap second, 1800 elapsed seconds from 23:30:00
    // would land on 23:59:60 and the next 1800 on 00:29:59, so steps of plain seconds would fail
    // here.
    const Case cases[] = {
        {{{Utc(2027, 1, 3, 20, 7, 30), Utc(2027, 1, 3, 22, 0)}}, 30,
         {"2027-01-03 20:30:00", "2027-01-03 21:00:00", "2027-01-03 21:30:00", "2027-01-03 22:00:00"}},
        {{{Utc(2027, 1, 3, 23, 50), Utc(2027, 1, 4, 0, 40)}}, 20,
         {"2027-01-04 00:00:00", "2027-01-04 00:20:00", "2027-01-04 00:40:00"}},
        {{{Utc(2027, 1, 3, 22, 40), Utc(2027, 1, 4, 1, 40)}}, 45,
         {"2027-01-03 23:15:00", "2027-01-04 00:00:00", "2027-01-04 00:45:00", "2027-01-04 01:30:00"}},
        // Two spans, and one too short for a disc.
        {{{Utc(2027, 1, 3, 19, 0), Utc(2027, 1, 3, 19, 30)}, {Utc(2027, 1, 3, 21, 1), Utc(2027, 1, 3, 21, 59)},
          {Utc(2027, 1, 4, 3, 0), Utc(2027, 1, 4, 3, 0)}},
         60, {"2027-01-03 19:00:00", "2027-01-04 03:00:00"}},
        // A leap second inside the night leaves the labels round.
        {{{Utc(2016, 12, 31, 23, 30), Utc(2017, 1, 1, 0, 30)}}, 30,
         {"2016-12-31 23:30:00", "2017-01-01 00:00:00", "2017-01-01 00:30:00"}},
        {{}, 30, {}},
    };
    // Comparing whole vectors checks the count and the order too, so an extra or repeated moment
    // fails as well as a wrong one.
    for (const Case& c : cases) EXPECT_EQ(Labels(BlankFormMoments(c.spans, c.every)), c.labels);
}

// The night of 3 January 2027 at Greenwich, with the defaults of the settings.
Night GreenwichNight() {
    NightRequest request;
    request.date = {2027, 1, 3};
    request.site = {51.4779, -0.0015};
    // A zone fixed at offset 0 makes the civil date of the request a date in UT, whatever zone the
    // machine is set to.
    const Result<Night> night = ComputeNight(request, Zone::FixedOffset(0));
    if (!night) ADD_FAILURE() << night.reason();
    return *night;
}

class BlankForms : public testing::Test {
protected:
    // The fonts are made once, before the suite's first test, and released after its last, so they
    // do not live on until the program's static objects are destroyed.
    static void SetUpTestSuite() { fonts_ = std::make_unique<FormFonts>(); }
    static void TearDownTestSuite() { fonts_.reset(); }
    static std::unique_ptr<FormFonts> fonts_;
};
std::unique_ptr<FormFonts> BlankForms::fonts_;

// The plan is checked against moments and numbers worked out again from the same night, then each
// disc standard is saved and its PDF read back with pdfinfo and pdftotext.
TEST_F(BlankForms, GiveEachDiscOfTheNightItsNumbersAndItsPage) {
    const Night night = GreenwichNight();
    ASSERT_FALSE(night.observable.empty());
    const Result<BlankFormsPlan> plan = PlanBlankForms(night, 20);
    ASSERT_TRUE(plan) << plan.reason();
    const std::vector<Instant> moments = BlankFormMoments(night.observable, 20);
    // The sizes must agree before the loop below, which indexes the discs by the position of the
    // moment.
    ASSERT_EQ(plan->discs.size(), moments.size());
    ASSERT_GT(moments.size(), 12u);
    for (std::size_t i = 0; i < moments.size(); ++i) {
        EXPECT_EQ(plan->discs[i].numbers, *LogNumbersAt(moments[i], night.site));
        // A missing altitude counts as -90, so it fails instead of passing unseen. The small
        // tolerance is for a moment at the very end of a span, where rounding may put Mars a hair
        // under the minimum.
        EXPECT_GE(plan->discs[i].numbers.marsAltitude.value_or(-90), night.minimumAltitude - 1e-6);
    }

    ScratchDirectory scratch;
    for (const DiscStandardRow& standard : DiscStandards) {
        const std::string path = scratch.File(std::string(standard.name) + ".pdf");
        const Result<int> pages = SaveBlankForms(*plan, path, {standard.standard, {}});
        ASSERT_TRUE(pages) << pages.reason();
        const int perPage = BlankFormGridOf(standard.standard).perPage();
        // Rounded up, so a part-filled last page counts: 13 discs at 6 to a page give (13 + 5) / 6
        // = 3 pages.
        EXPECT_EQ(*pages, static_cast<int>((moments.size() + perPage - 1) / perPage));
        const CommandRun info = RunCommand("pdfinfo '" + path + "'");
        // The padding before the number and the line break after it make the whole number match: 3
        // pages are not found in a count of 13 or 30.
        EXPECT_NE(info.output.find("Pages:           " + std::to_string(*pages) + "\n"), std::string::npos) << info.output;
        // Every disc's UT, in order.
        const CommandRun text = RunCommand("pdftotext '" + path + "' -");
        std::size_t at = 0;
        for (const Instant& moment : moments) {
            // Characters 11 to 15 of a reading are its hours and minutes: "2027-01-03 20:40:00"
            // gives "20:40 UT".
            const std::string label = FormatReading(UtcToSecond(moment)).substr(11, 5) + " UT";
            // Each search starts where the last label was found, so a label printed out of order
            // is missed and the test fails.
            at = text.output.find(label, at);
            ASSERT_NE(at, std::string::npos) << label;
        }
    }
}

TEST(BlankFormGrid, KeepsEveryDiscOnThePage) {
    for (const DiscStandardRow& standard : DiscStandards) {
        const BlankFormGrid grid = BlankFormGridOf(standard.standard);
        EXPECT_GE(grid.perPage(), 4) << standard.name;
        // From the centre, a disc takes up its radius and the marks around it; the numbers need
        // further room below, so only the check at the foot adds them.
        const double reach = standard.diameterMm / 2 + DiscMarksReach;
        for (int i = 0; i < grid.perPage(); ++i) {
            const DiscPlaceOnPage p = BlankFormDiscPlace(standard.standard, i);
            EXPECT_GE(p.centreX - reach, BlankFormMargin);
            EXPECT_LE(p.centreX + reach, PaperWidthMm - BlankFormMargin);
            EXPECT_LE(p.centreY + reach + BlankFormNumbers, PaperHeightMm - BlankFormMargin);
        }
    }
}

// Runs the command inside the test with a fixed clock, so a run that names no date picks the same
// night whenever the tests are run.
CmResult RunCm(const std::vector<std::string>& arguments, const CivilTime& now = MakeCivilTime(2027, 1, 3, 15, 0, 0)) {
    const FixedClock clock(now);
    return RunKestraneCm(arguments, clock);
}

// One run names the date; the other leaves it out, with the clock at 03:00 on the 4th, when the
// night that began on the 3rd is still going on. The text of the two is compared, not the bytes,
// since a PDF can also record when it was made.
TEST(BlankFormsCommand, WritesTheNightInProgressOrComing) {
    ScratchDirectory scratch;
    const std::string dated = scratch.File("dated.pdf"), coming = scratch.File("coming.pdf");
    const std::vector<std::string> common = {"--site", "51.4779,-0.0015", "--zone", "Europe/London", "--every", "60"};
    std::vector<std::string> args = {"--blank-forms", "2027-01-03", "--output", dated};
    args.insert(args.end(), common.begin(), common.end());
    const CmResult first = RunCm(args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("written to " + dated), std::string::npos);
    // Before the next sunrise, the night in progress is the same one.
    args = {"--blank-forms", "--output", coming};
    args.insert(args.end(), common.begin(), common.end());
    const CmResult second = RunCm(args, MakeCivilTime(2027, 1, 4, 3, 0, 0));
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(RunCommand("pdftotext '" + dated + "' -").output, RunCommand("pdftotext '" + coming + "' -").output);
    EXPECT_NE(RunCommand("pdfinfo '" + coming + "'").output.find("(A4)"), std::string::npos);
}

TEST(BlankFormsCommand, DrawsWithoutADisplayWhateverPlatformIsNamed) {
    ScratchDirectory scratch;
    for (const char* platform : {"", "QT_QPA_PLATFORM=xcb", "QT_QPA_PLATFORM=wayland"}) {
        const std::string out = scratch.File("forms.pdf");
        // The command runs as a process of its own, with the display variables and any platform
        // inherited from the tests' environment removed; the loop's entry then sets the platform
        // anew, or leaves it unset when empty.
        const CommandRun run = RunCommand(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") + platform +
                                          " '" KESTRANE_CM_PATH "' --blank-forms 2027-01-03 --site 51.4779,-0.0015 --output '" +
                                          out + "'");
        EXPECT_EQ(run.status, 0) << platform << ": " << run.output;
        // Only the line that says what was written: none of Qt's notes.
        EXPECT_NE(run.output.find("written to"), std::string::npos) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        // Removal succeeds only if the file was there, which proves it was written and keeps it
        // from standing in for the next platform's.
        EXPECT_TRUE(std::filesystem::remove(out)) << platform;
    }
}

TEST(BlankFormsCommand, TurnsTheDiscsAsMarsNowIsSet) {
    ScratchDirectory scratch;
    const std::string ini = scratch.File("KESTRANE.INI"), out = scratch.File("forms.pdf");
    // The middle dot after "South up" and "North up" matters: without it those words would also be
    // found in "South up, mirrored" and "North up, mirrored". The empty entry checks the default,
    // south up and not mirrored.
    for (const auto& [lines, words] : {std::pair{"", "South up \u00B7"}, std::pair{"MarsNowNorthUp=1\n", "North up \u00B7"},
                                       std::pair{"MarsNowNorthUp=1\nMarsNowMirrored=1\n", "North up, mirrored"},
                                       std::pair{"MarsNowMirrored=1\n", "South up, mirrored"}}) {
        WriteFile(ini, std::string("[Kestrane]\nVersionMajor=2\nVersionMinor=6\n") + lines);
        const CmResult written =
            RunCm({"--blank-forms", "2027-01-03", "--site", "51.4779,-0.0015", "--ini", ini, "--output", out});
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_NE(RunCommand("pdftotext '" + out + "' -").output.find(words), std::string::npos) << lines;
    }
}

TEST(BlankFormsCommand, RefusesBadInputAndWritesNothing) {
    ScratchDirectory scratch;
    const std::string out = scratch.File("forms.pdf");
    const std::string site = "51.4779,-0.0015";
    // Apart from the two that lack an output, or a step and an output, each case spoils one thing
    // in a command that would otherwise be accepted, or joins options that do not go together, so
    // the refusal can be laid to that.
    const std::vector<std::vector<std::string>> cases = {
        {"--blank-forms", "2027-02-30", "--site", site, "--output", out},
        {"--blank-forms", "2027-01-03", "--site", "91,0", "--output", out},
        {"--blank-forms", "2027-01-03", "--site", "north", "--output", out},
        {"--blank-forms", "2027-01-03", "--site", site, "--every", "0", "--output", out},
        {"--blank-forms", "2027-01-03", "--site", site, "--every", "7.5", "--output", out},
        {"--blank-forms", "2027-01-03", "--site", site, "--every", "1000", "--output", out},
        {"--blank-forms", "2027-01-03", "--site", site, "--every"},
        {"--blank-forms", "2027-01-03", "--site", site},
        {"--blank-forms", "2027-01-03", "--site", site, "--output", scratch.File("forms.svg")},
        {"--blank-forms", "2027-01-03", "--site", site, "--output", scratch.File("missing/forms.pdf")},
        {"--blank-forms", "2150-01-03", "--site", site, "--output", out},
        {"--blank-forms", "--at", "2027-01-03 20:00:00", "--site", site, "--output", out},
        {"--blank-forms", "2027-01-03", "--site", site, "--json", "--output", out},
        {"--every", "30", "--output", out},
        // Midsummer far north: the Sun never goes down, no disc to draw.
        {"--blank-forms", "2027-06-21", "--site", "80,0", "--output", out},
    };
    for (const auto& arguments : cases) {
        std::string line;
        for (const std::string& a : arguments) line += a + " ";
        const CmResult refused = RunCm(arguments);
        EXPECT_EQ(refused.status, 2) << line;
        EXPECT_NE(refused.err.find("kestrane-cm: "), std::string::npos) << line;
        EXPECT_FALSE(std::filesystem::exists(out)) << line;
    }
    // The check in the loop looks only for forms.pdf; an empty folder also rules out forms.svg, a
    // created "missing" folder and any half-written file left behind.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
}

}  // namespace
}  // namespace kestrane
