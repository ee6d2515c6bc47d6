#pragma once
#include <string>
#include <vector>

#include "result.h"

namespace kestrane {

// RFC 4180, as the exports write it and the log reads it back: fields
// holding a comma, a quote, a CR or an LF are quoted with their quotes
// doubled; records end in CRLF.
std::string CsvRecord(const std::vector<std::string>& fields);

// The records of a whole CSV text (a last record without its line end
// counts); the reason, with the record's number, for a quote left open or
// one followed by anything but a comma or a line end.
Result<std::vector<std::vector<std::string>>> ReadCsvRecords(const std::string& text);

}  // namespace kestrane
