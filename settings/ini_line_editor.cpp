#include "ini_line_editor.h"

#include <algorithm>

namespace kestrane {
namespace {

constexpr std::size_t None = std::string_view::npos;

// SimpleIni's own character classes.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsNewLine(char c) { return c == '\r' || c == '\n'; }
bool IsComment(char c) { return c == ';' || c == '#'; }

bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

struct Header {
    std::string_view name;  // trimmed
    bool valid;             // "[" without its "]" on the line is no section
    std::size_t lineBegin;  // where the line of its '[' starts
};

struct KeyLine {
    std::size_t header;  // index into the headers, None before the first
    std::string_view key;
    std::size_t valueBegin, valueEnd;  // the value as written, quotes included, trimmed
};

struct Layout {
    std::size_t begin = 0;  // after a UTF-8 byte order mark
    std::size_t end = 0;    // the first NUL byte, or the end
    std::vector<Header> headers;
    std::vector<KeyLine> keys;
    // The text ends in a '[' followed by nothing but blanks: SimpleIni would
    // take whatever came after it as that header's name.
    std::optional<std::size_t> openHeaderLine;
};

// SimpleIni's FindEntry, walking the same way but recording where things are
// instead of cutting the text into strings.
Layout Parse(std::string_view text) {
    Layout layout;
    layout.end = std::min(text.find('\0'), text.size());
    if (layout.end >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") layout.begin = 3;
    const char* d = text.data();
    const std::size_t end = layout.end;
    const auto lineBegin = [&](std::size_t p) {
        while (p > layout.begin && !IsNewLine(d[p - 1])) --p;
        return p;
    };

    std::size_t current = None;
    std::size_t p = layout.begin;
    while (p < end) {
        while (p < end && IsSpace(d[p])) ++p;
        if (p >= end) break;

        if (IsComment(d[p])) {
            while (p < end && !IsNewLine(d[p])) ++p;
            continue;
        }

        if (d[p] == '[') {
            const std::size_t line = lineBegin(p);
            ++p;
            while (p < end && IsSpace(d[p])) ++p;
            if (p >= end) layout.openHeaderLine = line;
            const std::size_t nameBegin = p;
            while (p < end && d[p] != ']' && !IsNewLine(d[p])) ++p;
            if (p >= end || d[p] != ']') {
                // SimpleIni skips the line, but the keys after it no longer
                // belong to the section before: they land in one whose name
                // runs over a line end, which no real name matches.
                layout.headers.push_back({{}, false, line});
                current = layout.headers.size() - 1;
                continue;
            }
            std::size_t nameEnd = p;
            while (nameEnd > nameBegin && IsSpace(d[nameEnd - 1])) --nameEnd;
            layout.headers.push_back({text.substr(nameBegin, nameEnd - nameBegin), true, line});
            current = layout.headers.size() - 1;
            while (p < end && !IsNewLine(d[p])) ++p;
            continue;
        }

        const std::size_t keyBegin = p;
        while (p < end && d[p] != '=' && !IsNewLine(d[p])) ++p;
        if (p >= end || d[p] != '=') continue;  // no '=': not a key
        if (p == keyBegin) {                    // no name: not a key either
            while (p < end && !IsNewLine(d[p])) ++p;
            continue;
        }
        std::size_t keyEnd = p;
        while (keyEnd > keyBegin && IsSpace(d[keyEnd - 1])) --keyEnd;
        ++p;
        while (p < end && !IsNewLine(d[p]) && IsSpace(d[p])) ++p;
        const std::size_t valueBegin = p;
        while (p < end && !IsNewLine(d[p])) ++p;
        std::size_t valueEnd = p;
        while (valueEnd > valueBegin && IsSpace(d[valueEnd - 1])) --valueEnd;
        if (p < end) p += (d[p] == '\r' && p + 1 < end && d[p + 1] == '\n') ? 2 : 1;
        layout.keys.push_back({current, text.substr(keyBegin, keyEnd - keyBegin), valueBegin, valueEnd});
    }
    return layout;
}

// The line end of the text's first line, for the lines a save adds.
std::string_view LineEndOf(std::string_view text, const Layout& layout) {
    for (std::size_t p = layout.begin; p < layout.end; ++p) {
        if (text[p] == '\n') return "\n";
        if (text[p] == '\r') return p + 1 < layout.end && text[p + 1] == '\n' ? "\r\n" : "\r";
    }
    return "\n";
}

struct Splice {
    std::size_t at;
    std::size_t length;  // of the text replaced
    std::string with;
};

}  // namespace

std::string QuotedIniValue(std::string_view value) {
    const bool quotedAlready = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    const bool blankAtAnEnd = !value.empty() && (IsSpace(value.front()) || IsSpace(value.back()));
    if (quotedAlready || blankAtAnEnd) return "\"" + std::string(value) + "\"";
    return std::string(value);
}

Result<std::string> SetIniValues(std::string_view text, std::string_view section,
                                 const std::vector<IniAssignment>& assignments) {
    for (const IniAssignment& a : assignments) {
        if (a.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            return Failure{"The value of " + a.key + " holds a line break"};
    }

    const Layout layout = Parse(text);
    const auto inSection = [&](std::size_t header) {
        return header != None && layout.headers[header].valid && SameName(layout.headers[header].name, section);
    };
    const std::string_view eol = LineEndOf(text, layout);

    std::vector<Splice> splices;
    std::vector<const IniAssignment*> missing;
    for (const IniAssignment& a : assignments) {
        const auto line = std::find_if(layout.keys.rbegin(), layout.keys.rend(), [&](const KeyLine& k) {
            return inSection(k.header) && SameName(k.key, a.key);
        });
        if (line != layout.keys.rend()) {
            splices.push_back({line->valueBegin, line->valueEnd - line->valueBegin, QuotedIniValue(a.value)});
        } else {
            missing.push_back(&a);
        }
    }

    if (!missing.empty()) {
        // Where a section of that name appears more than once, the keys go to
        // the last one: SimpleIni merges them, and the last value read wins.
        std::size_t last = None;
        for (std::size_t h = 0; h < layout.headers.size(); ++h)
            if (inSection(h)) last = h;

        const char* d = text.data();
        // A NUL inside the section's last line: SimpleIni reads no further,
        // and a key added there would cut that line in two. New lines go
        // before it, in the same section.
        const bool cutByNul = layout.end < text.size() && layout.end > layout.begin && !IsNewLine(d[layout.end - 1]);
        const auto startOfLine = [&](std::size_t p) {
            while (p > layout.begin && !IsNewLine(d[p - 1])) --p;
            return p;
        };
        std::size_t at = layout.end;
        std::string_view lineEnd = eol;
        std::string added;
        if (last != None) {
            // The section runs to the next '[' line (a broken header ends it too).
            const std::size_t sectionEnd =
                last + 1 < layout.headers.size() ? layout.headers[last + 1].lineBegin : layout.end;
            std::size_t q = sectionEnd;
            while (q > layout.headers[last].lineBegin && IsSpace(d[q - 1])) --q;
            // q is just after the last non-blank character: its line ends at the next line end.
            at = q;
            while (at < layout.end && !IsNewLine(d[at])) ++at;
            if (at < layout.end) {
                // The new lines end as that line does: in a file of mixed line
                // ends a CR of ours must not meet an LF after it and become one CRLF.
                const std::size_t length = (d[at] == '\r' && at + 1 < layout.end && d[at + 1] == '\n') ? 2 : 1;
                lineEnd = text.substr(at, length);
                at += length;
            } else if (cutByNul && startOfLine(at) > layout.headers[last].lineBegin) {
                at = startOfLine(at);
            } else {
                added = eol;
            }
        } else if (layout.openHeaderLine) {
            // Appended after a lone '[', the new header would become its
            // name; the section goes before that line instead.
            at = *layout.openHeaderLine;
        } else if (layout.end > layout.begin && !IsNewLine(d[layout.end - 1])) {
            // Without a section of ours the line is cut after all: put before
            // it, a foreign line would move into the new section.
            added = eol;
        }
        if (last == None) added += "[" + std::string(section) + "]" + std::string(lineEnd);
        for (const IniAssignment* a : missing) added += a->key + "=" + QuotedIniValue(a->value) + std::string(lineEnd);
        splices.push_back({at, 0, added});
    }

    std::stable_sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) { return a.at < b.at; });
    std::string out;
    out.reserve(text.size() + 64 * (splices.size() + 1));
    std::size_t copied = 0;
    for (const Splice& s : splices) {
        out.append(text.substr(copied, s.at - copied));
        out += s.with;
        copied = s.at + s.length;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace kestrane
