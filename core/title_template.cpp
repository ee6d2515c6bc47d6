#include "title_template.h"

#include <cstdio>
#include <cstring>

#include "calendar_fields.h"
#include "ephemeris_state.h"
#include "settings_record.h"
#include "shell_state.h"
#include "update_cycle.h"

char CurrentTitle[61] = {};
bool TitleHasCodes = false;

namespace {

constexpr char DegreeSign[] = "\xB0";
constexpr char FallbackTitle[] = "Mars C.M.=~C";

// The title being built; reports overflow instead of writing past the buffer.
struct ExpansionBuffer {
    char Text[MaxExpansionLength + 1] = {};
    int Length = 0;
    bool Overflowed = false;

    bool Append(const char* text) {
        const std::size_t extra = std::strlen(text);
        if (Length + extra > static_cast<std::size_t>(MaxExpansionLength)) {
            Overflowed = true;
            return false;
        }
        std::memcpy(Text + Length, text, extra + 1);
        Length += static_cast<int>(extra);
        return true;
    }
    void Replace(const char* text) {
        Length = 0;
        Text[0] = '\0';
        Append(text);
    }
};

void SetCaptionIfChanged(const char* previous) {
    if (std::strcmp(previous, CurrentTitle) != 0 && MainWindow != 0)
        ActivePlatform().SetWindowText(MainWindow, CurrentTitle);
}

void FormatMeridian(char* out, std::size_t size, char code) {
    const double cm = EphemerisState.CentralMeridian;
    if (code == 'c') {
        std::snprintf(out, size, "%3.0f%s", cm, DegreeSign);
    } else if (cm >= 100.0f) {
        std::snprintf(out, size, "%.1f%s", cm, DegreeSign);
    } else if (cm >= 10.0f) {
        std::snprintf(out, size, "%.2f%s", cm, DegreeSign);
    } else {
        std::snprintf(out, size, "%.3f%s", cm, DegreeSign);
    }
}

const char* CalendarText(char code) {
    const CalendarFieldsRecord& f = CalendarFields;
    switch (code) {
        case 'D': case 'd': return f.DayOfMonth;
        case 'O': case 'o': return f.DaySuffix;
        case 'h': return f.MonthNumber;
        case 'M': return f.MonthName;
        case 'm': return f.MonthAbbrev;
        case 'W': return f.WeekdayName;
        case 'w': return f.WeekdayAbbrev;
        case 'Y': return f.Year;
        case 'y': return f.ShortYear;
        default: return nullptr;
    }
}

struct Expansion {
    const TransitReading& Reading;
    ExpansionBuffer Result;
    bool IsAm = false;
    bool AmPmEnabled = true;
    bool TransitMode = false;

    // Returns false when the walk must stop (the result would overflow).
    bool Code(char code) {
        char piece[48];
        if (const char* text = CalendarText(code)) return Result.Append(text);
        switch (code) {
            case '1':
            case '2': return ClockCode(code);
            case 'A': return Marker("AM", "PM");
            case 'a': return Marker("am", "pm");
            case 'P': return Marker("A", "P");
            case 'p': return Marker("a", "p");
            case 'C':
            case 'c':
                FormatMeridian(piece, sizeof piece, code);
                return Result.Append(piece);
            case 'N':
            case 'n': return TransitCode(code == 'N');
            case 'T':
            case 't':
                AmPmEnabled = true;
                TransitMode = true;
                if (!Reading.HasTransit) {
                    AmPmEnabled = false;
                    return Result.Append("Tomorrow");
                }
                return true;
            default: return true;  // unknown codes vanish with their tilde
        }
    }

    bool ClockCode(char code) {
        int hour = EphemerisState.SampleHour;
        int minute = EphemerisState.SampleMinute;
        if (TransitMode) {
            if (!Reading.HasTransit) return true;
            hour = Reading.ClockMinutes / 60;
            minute = Reading.ClockMinutes % 60;
        } else {
            AmPmEnabled = true;
        }
        char piece[32];
        if (code == '1') {
            IsAm = true;
            int shown = hour;
            if (hour == 12) {
                IsAm = false;
            } else if (hour == 0) {
                shown = 12;
            } else if (hour > 12) {
                shown = hour - 12;
                IsAm = false;
            }
            std::snprintf(piece, sizeof piece, "%d:%02d", shown, minute);
        } else {
            IsAm = hour < 12;
            std::snprintf(piece, sizeof piece, "%02d:%02d", hour, minute);
        }
        return Result.Append(piece);
    }

    bool Marker(const char* am, const char* pm) {
        if (!AmPmEnabled) return true;
        return Result.Append(IsAm ? am : pm);
    }

    bool TransitCode(bool inWords) {
        AmPmEnabled = true;
        TransitMode = true;
        const bool last = Reading.Direction == TransitReading::DirectionKind::Last;
        if (inWords) Result.Replace(last ? "Last Transit: " : "Next Transit in ");
        const int hours = Reading.IntervalMinutes / 60;
        const int minutes = Reading.IntervalMinutes % 60;
        char part[48] = "";
        if (inWords) {
            if (hours >= 1) {
                char words[32];
                std::snprintf(words, sizeof words, "%d %s%s", hours, "hour", hours == 1 ? "" : "s");
                if (!Result.Append(words)) return false;
                if (minutes >= 1) std::snprintf(part, sizeof part, ", %d min", minutes);
            } else if (minutes >= 1) {
                std::snprintf(part, sizeof part, "%d minute%s", minutes, minutes == 1 ? "" : "s");
            } else {
                Result.Replace("Martian Meridian Crossing");
                AmPmEnabled = false;
            }
        } else {
            std::snprintf(part, sizeof part, "%d:%02d", hours, minutes);
        }
        if (last && hours == 0) std::strcat(part, " ago");
        return Result.Append(part);
    }
};

void CopyTitle(const char* text) {
    std::strncpy(CurrentTitle, text, sizeof CurrentTitle - 1);
    CurrentTitle[sizeof CurrentTitle - 1] = '\0';
}

}  // namespace

TransitReading TakeTransitReading(std::int32_t transitEntry, std::uint8_t hour, std::uint8_t minute) {
    TransitReading reading;
    if (transitEntry < 0) return reading;  // no transit in the table
    const std::int32_t now = hour * 60 + minute;
    reading.Direction = TransitReading::DirectionKind::Next;
    reading.IntervalMinutes = transitEntry;
    reading.ClockMinutes = now + transitEntry;
    reading.HasTransit = now + transitEntry < 24 * 60;
    return reading;
}

void ScanTitleTemplate() {
    TitleHasCodes = std::strchr(Settings.IconTitle, '~') != nullptr;
    if (TitleHasCodes) return;
    char previous[sizeof CurrentTitle];
    std::memcpy(previous, CurrentTitle, sizeof previous);
    CopyTitle(Settings.IconTitle);
    SetCaptionIfChanged(previous);
}

void RefreshTitleWithReading(const TransitReading& reading) {
    if (!TitleHasCodes) return;
    char previous[sizeof CurrentTitle];
    std::memcpy(previous, CurrentTitle, sizeof previous);

    Expansion expansion{reading, {}, false, true, false};
    const char* walk = Settings.IconTitle;
    const char* const end = Settings.IconTitle + sizeof Settings.IconTitle;
    while (walk < end && *walk != '\0') {
        if (*walk != '~') {
            const char single[2] = {*walk, '\0'};
            if (!expansion.Result.Append(single)) break;
            ++walk;
            continue;
        }
        if (walk + 1 >= end || walk[1] == '\0') break;  // a trailing tilde emits nothing
        if (!expansion.Code(walk[1])) break;
        walk += 2;
    }

    const ExpansionBuffer& result = expansion.Result;
    CopyTitle(result.Overflowed || result.Length > MaxTitleLength ? FallbackTitle : result.Text);
    SetCaptionIfChanged(previous);
}

void RefreshTitle() {
    if (!TitleHasCodes) return;
    RefreshTitleWithReading(
        TakeTransitReading(TransitTable[0], EphemerisState.SampleHour, EphemerisState.SampleMinute));
}
