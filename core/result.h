#pragma once
#include <string>
#include <utility>
#include <variant>

namespace kestrane {

// Why something could not be done, in a sentence a user can read.
struct Failure {
    std::string reason;
};

// A value, or the reason there is none: the one shape in which every layer
// says that something failed.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& operator*() const& { return std::get<0>(state_); }
    T& operator*() & { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    const T* operator->() const { return &std::get<0>(state_); }
    T* operator->() { return &std::get<0>(state_); }

    // Only for a failed result.
    const std::string& reason() const { return std::get<1>(state_).reason; }
    const Failure& failure() const { return std::get<1>(state_); }

private:
    std::variant<T, Failure> state_;
};

}  // namespace kestrane
