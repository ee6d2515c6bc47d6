#include "ini_file.h"

#include <SimpleIni.h>

#include <new>

#include "text_encoding.h"

namespace kestrane {

struct IniFile::Impl {
    CSimpleIniA ini;  // the "A" flavour matches names without regard to case
    Impl() {
        ini.SetUnicode(false);
        ini.SetMultiKey(false);
        ini.SetMultiLine(false);
        ini.SetSpaces(false);
        // Quoting is the only way a value keeps blanks at its ends.
        ini.SetQuotes(true);
    }
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;

void IniFile::LoadText(std::string_view text) {
    impl_->ini.Reset();
    if (impl_->ini.LoadData(text.data(), text.size()) == SI_NOMEM) throw std::bad_alloc();
}

std::optional<std::string_view> IniFile::Value(const char* section, const char* key) const {
    const char* value = impl_->ini.GetValue(section, key, nullptr);
    if (!value) return std::nullopt;
    return std::string_view(value);
}

namespace {

bool StartsWith(const std::string& bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::string_view(bytes).substr(0, prefix.size()) == prefix;
}

Result<std::string> Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    const std::size_t size = bytes.size() - 2;  // after the byte order mark
    if (size % 2 != 0) return Failure{"Not valid UTF-16 text (an odd number of bytes)"};
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[2 + i]), b = static_cast<unsigned char>(bytes[3 + i]);
        return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    std::string text;
    text.reserve(size / 2 * 3 / 2);
    for (std::size_t i = 0; i < size; i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 2 < size && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return Failure{"Not valid UTF-16 text (a lone surrogate)"};
        }
        AppendUtf8(text, c);
    }
    return text;
}

}  // namespace

Result<FileText> DecodeFileText(std::string bytes) {
    using namespace std::string_view_literals;
    if (StartsWith(bytes, "\xFF\xFE\0\0"sv) || StartsWith(bytes, "\0\0\xFE\xFF"sv))
        return Failure{"UTF-32 text, which Kestrane cannot read"};
    const bool littleEndian = StartsWith(bytes, "\xFF\xFE"sv), bigEndian = StartsWith(bytes, "\xFE\xFF"sv);
    if (littleEndian || bigEndian) {
        Result<std::string> text = Utf16ToUtf8(bytes, bigEndian);
        if (!text) return text.failure();
        return FileText{std::move(*text), bigEndian ? FileEncoding::Utf16BE : FileEncoding::Utf16LE};
    }
    // An INI file starts with text: a NUL in one of its first two bytes, and
    // not the other, is UTF-16 saved without its mark.
    if (bytes.size() >= 2 && ((bytes[0] == '\0') != (bytes[1] == '\0')))
        return Failure{"UTF-16 text without a byte order mark, which Kestrane cannot read safely"};
    return FileText{std::move(bytes), FileEncoding::Bytes};
}

std::optional<std::string> EncodeFileText(const FileText& file) {
    if (file.encoding == FileEncoding::Bytes) return file.text;
    const bool bigEndian = file.encoding == FileEncoding::Utf16BE;
    std::string out;
    out.reserve(2 + file.text.size() * 2);
    const auto put = [&](char32_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    put(0xFEFF);
    const std::string& t = file.text;
    for (std::size_t i = 0; i < t.size();) {
        char32_t c;
        const int length = DecodeUtf8(t, i, c);
        if (length == 0) return std::nullopt;
        if (c >= 0x10000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

}  // namespace kestrane
