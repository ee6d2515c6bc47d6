#pragma once
#include <cstddef>
#include <cstring>
#include <string_view>

namespace kestrane {

// A short text in a buffer of its own: the update path builds captions and
// status lines without touching the heap. Capacity counts the terminator;
// text beyond it is cut.
template <std::size_t Capacity>
class FixedText {
    static_assert(Capacity >= 1);

public:
    constexpr FixedText() = default;
    FixedText(std::string_view text) { Assign(text); }  // NOLINT: implicit from text on purpose

    FixedText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    void Assign(std::string_view text) {
        length_ = 0;
        data_[0] = '\0';
        Append(text);
    }

    // Appends all of text or, when it does not fit, as much as fits; false then.
    bool Append(std::string_view text) {
        const std::size_t room = Capacity - 1 - length_;
        const std::size_t taken = text.size() < room ? text.size() : room;
        std::memcpy(data_ + length_, text.data(), taken);
        length_ += taken;
        data_[length_] = '\0';
        return taken == text.size();
    }

    const char* c_str() const { return data_; }
    std::string_view view() const { return {data_, length_}; }
    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    static constexpr std::size_t capacity() { return Capacity - 1; }

    friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }

private:
    char data_[Capacity] = {};
    std::size_t length_ = 0;
};

}  // namespace kestrane
