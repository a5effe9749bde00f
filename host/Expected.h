#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace voltisk {

// Why a host call did not give what was asked, where "absent" and "could not" call for
// different answers.
struct HostFailure {
    enum class Kind {
        Absent,     // nothing there: a finding, never an error
        Unreadable, // there, but it could not be read
        TooLarge,   // there, but beyond the reader's bound: not read
        WrongType,  // a registry value that is no string, read as one
        Unwritable, // it could not be written
        Cancelled,  // the pilot stopped the action
    };
    Kind kind;
    // What went wrong, in words that can be shown as they are ("Cannot open file "C:\x"", or the
    // system's own words); "" for Absent.
    std::string reason;
    size_t limit = 0; // TooLarge: the bound, in bytes

    static HostFailure absent() { return {Kind::Absent, {}}; }
    static HostFailure unreadable(std::string reason) { return {Kind::Unreadable, std::move(reason)}; }
    static HostFailure unwritable(std::string reason) { return {Kind::Unwritable, std::move(reason)}; }
};

// The failure raised as the error it stands for: FileTooLarge, RegistryError, FileError
// (absent or unreadable) or HostError, each with the failure's words. For a caller whose steps
// stop at the first failure and report it where they end.
[[noreturn]] void raise(const HostFailure& failure);
// A value asked of a result that holds a failure: a mistake of the program, said plainly (with
// the failure's words) instead of surfacing as a bad variant access. Ends a debug build at
// once; a release build raises std::logic_error, which the front ends report.
[[noreturn]] void valueOfFailure(const HostFailure& failure);
// The other mistake: the failure asked of a result that holds a value.
[[noreturn]] void failureOfValue();

// A value, or the failure that stands in its place. It cannot be dropped unread: a caller that
// does not need it says so with (void).
template <class T> class [[nodiscard]] Expected {
    // its presence would read as its truth
    static_assert(!std::is_same_v<T, bool>, "no Expected<bool>: a truth that can fail is two things");

  public:
    Expected(T value) : m_state(std::move(value)) {}
    Expected(HostFailure failure) : m_state(std::move(failure)) {}

    explicit operator bool() const { return has_value(); }
    bool has_value() const { return m_state.index() == 0; }
    // Only where there is a value.
    const T& operator*() const& { return value(); }
    T&& operator*() && {
        check();
        return std::get<0>(std::move(m_state));
    }
    const T* operator->() const { return &value(); }
    const T& value() const {
        check();
        return std::get<0>(m_state);
    }
    // Only where there is no value.
    const HostFailure& failure() const {
        if (has_value()) failureOfValue();
        return std::get<1>(m_state);
    }
    bool absent() const { return !has_value() && failure().kind == HostFailure::Kind::Absent; }
    // The value, or the failure raised (see raise()).
    T orThrow() && {
        if (!has_value()) raise(std::get<1>(m_state));
        return std::get<0>(std::move(m_state));
    }
    // The value, or `fallback` whatever the failure.
    T valueOr(T fallback) && { return has_value() ? std::get<0>(std::move(m_state)) : std::move(fallback); }

  private:
    void check() const {
        if (!has_value()) valueOfFailure(std::get<1>(m_state));
    }
    std::variant<T, HostFailure> m_state;
};

// A step that gives nothing but how it went.
template <> class [[nodiscard]] Expected<void> {
  public:
    Expected() = default;
    Expected(HostFailure failure) : m_failure(std::move(failure)), m_failed(true) {}

    explicit operator bool() const { return !m_failed; }
    const HostFailure& failure() const {
        if (!m_failed) failureOfValue();
        return m_failure;
    }
    void orThrow() const {
        if (m_failed) raise(m_failure);
    }

  private:
    HostFailure m_failure{HostFailure::Kind::Absent, {}};
    bool m_failed = false;
};

// A value compares as the value it holds; a failure equals no value.
template <class T, class U> bool operator==(const Expected<T>& result, const U& value) {
    return result.has_value() && *result == value;
}

} // namespace voltisk
