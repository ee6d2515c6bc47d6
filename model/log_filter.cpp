/*
 * Decides which log entries a filter shows. The dates are tested first and cheaply, then each word
 * of the filter's text is looked for in the entry's texts. The text is split and folded to lower
 * case once, before the entries are walked, and the matching folds the entry's side as it
 * compares.
 */
#include "log_filter.h"

#include <algorithm>

namespace kestrane {
namespace {

// Works on single bytes and changes A to Z alone. The bytes of other letters in UTF-8 lie outside
// that range and pass through unchanged.
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string FoldedText(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), Folded);
    return folded;
}

// Whether `haystack` holds `folded` (already folded), ignoring Latin case.
bool Holds(std::string_view haystack, std::string_view folded) {
    // The comparison folds the haystack's side only, so a word that still had a capital would
    // never be found.
    return std::search(haystack.begin(), haystack.end(), folded.begin(), folded.end(),
                       [](char a, char b) { return Folded(a) == b; }) != haystack.end();
}

// Splits at spaces and tabs and gives no empty words: "  Dust storm " becomes "dust" and "storm",
// and blank text gives an empty list.
std::vector<std::string> WordsOf(std::string_view text) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        words.push_back(FoldedText(text.substr(start, end - start)));
        at = end;
    }
    return words;
}

// The day an entry began decides, so one begun at 23:50 and ended after midnight belongs to the
// first day. Both bounds are inclusive, and a from later than to matches nothing.
bool WithinDates(const LogEntry& entry, const LogFilter& filter) {
    if (!filter.from && !filter.to) return true;
    const UtDate day = UtDateOf(entry.start);
    return (!filter.from || day >= *filter.from) && (!filter.to || day <= *filter.to);
}

// A word matches anywhere inside a text, so "dust" finds "dusty".
bool HoldsWord(const LogEntry& e, std::string_view word) {
    const ObserverFields& f = e.fields;
    for (const std::string* text : {&f.notes, &f.observer, &f.instrument, &f.filters, &f.transparency, &e.siteName})
        if (Holds(*text, word)) return true;
    return f.seeing && Holds(SeeingText(*f.seeing), word);
}

bool Matches(const LogEntry& entry, const LogFilter& filter, const std::vector<std::string>& words) {
    if (!WithinDates(entry, filter)) return false;
    // Each word may be found in a different text: "dust jones" matches dust in the notes and Jones
    // as observer. With no words all_of is true and the dates alone decide.
    return std::all_of(words.begin(), words.end(), [&](const std::string& w) { return HoldsWord(entry, w); });
}

}  // namespace

UtDate UtDateOf(const Instant& instant) { return {instant.utc.year, instant.utc.month, instant.utc.day}; }

bool MatchesLog(const LogEntry& entry, const LogFilter& filter) { return Matches(entry, filter, WordsOf(filter.text)); }

// The results are indices into the entries passed in, so they hold only as long as that list keeps
// its order and length.
std::vector<std::size_t> FilterLog(const std::vector<LogEntry>& entries, const LogFilter& filter) {
    const std::vector<std::string> words = WordsOf(filter.text);
    std::vector<std::size_t> shown;
    shown.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (Matches(entries[i], filter, words)) shown.push_back(i);
    return shown;
}

// The filter's text is ignored here, and the entries are copied in their order.
std::vector<LogEntry> LogWithinDates(const std::vector<LogEntry>& entries, const LogFilter& filter) {
    std::vector<LogEntry> within;
    for (const LogEntry& e : entries)
        if (WithinDates(e, filter)) within.push_back(e);
    return within;
}

}  // namespace kestrane
