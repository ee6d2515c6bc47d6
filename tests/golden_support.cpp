#include "golden_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "text_encoding.h"

namespace golden {

std::string Directory() { return std::string(KESTRANE_SOURCE_DIR) + "/tests/golden"; }

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> NamesEndingWith(const std::string& dir, const std::string& suffix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string file = entry.path().filename().string();
        if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Regenerating() {
    const char* flag = std::getenv("KESTRANE_REGENERATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

// ------------------------------------------------------------ JSON, as much as the cases use

namespace {

struct Json {
    enum class Kind { Null, Number, String, Array, Object } Type = Kind::Null;
    long Number = 0;
    std::string Text;
    std::vector<Json> Items;
    std::vector<std::pair<std::string, Json>> Members;

    const Json* Member(const std::string& key) const {
        for (const auto& [name, value] : Members)
            if (name == key) return &value;
        return nullptr;
    }
};

class JsonReader {
public:
    explicit JsonReader(const std::string& text) : text_(text) {}

    Json Document() {
        Json value = Value();
        Blanks();
        if (at_ != text_.size()) Fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw std::runtime_error("JSON: " + why + " at " + std::to_string(at_));
    }
    void Blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r')) ++at_;
    }
    char Peek() {
        Blanks();
        return at_ < text_.size() ? text_[at_] : '\0';
    }
    bool Skip(char c) {
        if (Peek() != c) return false;
        ++at_;
        return true;
    }
    void Expect(char c) {
        if (Peek() != c) Fail(std::string("expected ") + c);
        ++at_;
    }

    Json Value() {
        Json value;
        const char c = Peek();
        if (c == '{') {
            value.Type = Json::Kind::Object;
            ++at_;
            for (bool more = Peek() != '}'; more; more = Skip(',')) {
                std::string key = String();
                Expect(':');
                value.Members.emplace_back(std::move(key), Value());
            }
            Expect('}');
        } else if (c == '[') {
            value.Type = Json::Kind::Array;
            ++at_;
            for (bool more = Peek() != ']'; more; more = Skip(',')) value.Items.push_back(Value());
            Expect(']');
        } else if (c == '"') {
            value.Type = Json::Kind::String;
            value.Text = String();
        } else if (text_.compare(at_, 4, "null") == 0) {
            at_ += 4;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            value.Type = Json::Kind::Number;
            std::size_t used = 0;
            value.Number = std::stol(text_.substr(at_), &used);
            at_ += used;
        } else {
            Fail("unexpected character");
        }
        return value;
    }

    unsigned Hex4() {
        if (at_ + 4 > text_.size()) Fail("short \\u escape");
        const unsigned value = static_cast<unsigned>(std::stoul(text_.substr(at_, 4), nullptr, 16));
        at_ += 4;
        return value;
    }


    std::string String() {
        Expect('"');
        std::string out;
        while (true) {
            if (at_ >= text_.size()) Fail("unterminated string");
            const char c = text_[at_++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) Fail("unterminated escape");
            const char e = text_[at_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned c1 = Hex4();
                    if (c1 >= 0xDC80 && c1 <= 0xDCFF) {
                        out += static_cast<char>(c1 - 0xDC00);  // a raw byte
                    } else if (c1 >= 0xD800 && c1 <= 0xDBFF && text_.compare(at_, 2, "\\u") == 0) {
                        at_ += 2;
                        const unsigned c2 = Hex4();
                        kestrane::AppendUtf8(out, 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00));
                    } else {
                        kestrane::AppendUtf8(out, c1);
                    }
                    break;
                }
                default: Fail("unknown escape");
            }
        }
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

const Json& Required(const Json& object, const char* key, Json::Kind kind) {
    const Json* value = object.Member(key);
    if (!value || value->Type != kind) throw std::runtime_error(std::string("case without a proper ") + key);
    return *value;
}

}  // namespace

std::vector<CmCase> ParseCmCases(const std::string& jsonLines) {
    std::vector<CmCase> cases;
    std::size_t start = 0;
    while (start < jsonLines.size()) {
        std::size_t end = jsonLines.find('\n', start);
        if (end == std::string::npos) end = jsonLines.size();
        const std::string line = jsonLines.substr(start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;

        const Json object = JsonReader(line).Document();
        CmCase c;
        c.Name = Required(object, "name", Json::Kind::String).Text;
        for (const Json& arg : Required(object, "args", Json::Kind::Array).Items) c.Args.push_back(arg.Text);
        if (const Json* ini = object.Member("ini"); ini && ini->Type == Json::Kind::String) c.Ini = ini->Text;
        if (const Json* env = object.Member("env"))
            for (const auto& [key, value] : env->Members) c.Env[key] = value.Text;
        c.Status = static_cast<int>(Required(object, "status", Json::Kind::Number).Number);
        c.Stdout = Required(object, "stdout", Json::Kind::String).Text;
        c.Stderr = Required(object, "stderr", Json::Kind::String).Text;
        cases.push_back(std::move(c));
    }
    return cases;
}

// ------------------------------------------------------------ settings dumps

std::string FormatLoaded(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    for (const auto& [key, value] : values) out += key + "=" + value + "\n";
    return out;
}

// ------------------------------------------------------------ scenarios

std::vector<Step> ParseSteps(const std::string& text) {
    std::vector<Step> steps;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        Step step;
        step.Line = line;
        const std::size_t blank = line.find(' ');
        step.Verb = line.substr(0, blank);
        if (blank != std::string::npos) step.Rest = line.substr(line.find_first_not_of(' ', blank));
        steps.push_back(std::move(step));
    }
    return steps;
}

bool ParseClock(const std::string& text, int (&fields)[6]) {
    // A line end or trailing blanks are fine; anything else after the seconds is not.
    char tail = 0;
    const std::string trimmed = text.substr(0, text.find_last_not_of(" \t\r\n") + 1);
    return std::sscanf(trimmed.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &fields[0], &fields[1], &fields[2], &fields[3],
                       &fields[4], &fields[5], &tail) == 6;
}

bool ParseAssignments(const std::string& text, std::vector<std::pair<std::string, std::string>>& out) {
    std::size_t at = 0;
    while (true) {
        at = text.find_first_not_of(' ', at);
        if (at == std::string::npos) return true;
        const std::size_t equals = text.find('=', at);
        if (equals == std::string::npos) return false;
        std::string key = text.substr(at, equals - at);
        if (key.empty() || key.find(' ') != std::string::npos) return false;
        at = equals + 1;
        std::string value;
        if (at < text.size() && text[at] == '"') {
            ++at;
            while (true) {
                if (at >= text.size()) return false;
                const char c = text[at++];
                if (c == '"') break;
                if (c != '\\') {
                    value += c;
                    continue;
                }
                if (at >= text.size()) return false;
                const char e = text[at++];
                if (e == 'r') value += '\r';
                else if (e == 'n') value += '\n';
                else if (e == 't') value += '\t';
                else if (e == 'x' && at + 2 <= text.size()) {
                    value += static_cast<char>(std::stoi(text.substr(at, 2), nullptr, 16));
                    at += 2;
                } else value += e;
            }
        } else {
            const std::size_t end = text.find(' ', at);
            value = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at = end == std::string::npos ? text.size() : end;
        }
        out.emplace_back(std::move(key), std::move(value));
    }
}

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void Transcript::BeginStep(const std::string& line) { text_ += "> " + line + "\n"; }

void Transcript::Event(const std::string& text) { text_ += text + "\n"; }

void Transcript::ShowField(const char* name, const std::optional<std::string>& now,
                           std::optional<std::string>& shown) {
    if (now && now != shown) text_ += std::string(name) + " " + *now + "\n";
    shown = now;
}

void Transcript::Show(const VisibleState& now) {
    ShowField("caption", now.Caption ? std::optional<std::string>(Quote(*now.Caption)) : std::nullopt,
              shown_.Caption);
    ShowField("window", now.Window, shown_.Window);
    ShowField("picture", now.Picture, shown_.Picture);
    ShowField("lines", now.Lines, shown_.Lines);
    ShowField("timer", now.Timer, shown_.Timer);
    ShowField("topmost", now.Topmost, shown_.Topmost);
}

}  // namespace golden
