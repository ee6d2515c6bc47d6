#pragma once
// A strict RFC 4180 reader for the files the program writes: records end in
// CRLF, a field is quoted whole or not at all, and a quote inside a quoted
// field is doubled. Anything else is a malformed file, never a guess.
#include <optional>
#include <string>
#include <vector>

namespace kestrane {

using CsvRecords = std::vector<std::vector<std::string>>;

// The records of `text`, or none when it breaks the format: a bare quote or
// line end in an unquoted field, text after a closing quote, an unclosed
// quote, or a last record without its CRLF.
inline std::optional<CsvRecords> ReadRfc4180(const std::string& text) {
    CsvRecords records;
    std::vector<std::string> record;
    std::string field;
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    while (i < text.size()) {
        if (text[i] == '"') {
            for (++i;; ++i) {
                if (i >= text.size()) return std::nullopt;
                if (text[i] == '"') {
                    if (at(i + 1) != '"') break;
                    ++i;
                }
                field += text[i];
            }
            ++i;  // past the closing quote
        } else {
            for (; i < text.size() && text[i] != ',' && text[i] != '\r'; ++i) {
                if (text[i] == '"' || text[i] == '\n') return std::nullopt;
                field += text[i];
            }
        }
        record.push_back(std::move(field));
        field.clear();
        if (at(i) == ',') {
            ++i;
            if (i == text.size()) return std::nullopt;
        } else if (at(i) == '\r' && at(i + 1) == '\n') {
            i += 2;
            records.push_back(std::move(record));
            record.clear();
        } else {
            return std::nullopt;
        }
    }
    if (!record.empty()) return std::nullopt;
    return records;
}

}  // namespace kestrane
