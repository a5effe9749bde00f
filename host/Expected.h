#pragma once

#include <string>
#include <utility>
#include <variant>

namespace voltisk {

// Why a host call did not give what was asked, where "absent" and "could not" call for
// different answers.
struct HostFailure {
    enum class Kind {
        Absent,     // nothing there: a finding, never an error
        Unreadable, // there, but it could not be read
        Unwritable, // it could not be written
        Cancelled,  // the pilot stopped the action
    };
    Kind kind;
    std::string reason; // the system's own words; "" for Absent
};

// A value, or the failure that stands in its place. It cannot be dropped unread: a caller that
// does not need it says so with (void).
template <class T> class [[nodiscard]] Expected {
  public:
    Expected(T value) : m_state(std::move(value)) {}
    Expected(HostFailure failure) : m_state(std::move(failure)) {}

    explicit operator bool() const { return has_value(); }
    bool has_value() const { return m_state.index() == 0; }
    const T& operator*() const& { return std::get<0>(m_state); }
    T&& operator*() && { return std::get<0>(std::move(m_state)); }
    const T* operator->() const { return &std::get<0>(m_state); }
    // Only where there is no value.
    const HostFailure& failure() const { return std::get<1>(m_state); }
    bool absent() const { return !has_value() && failure().kind == HostFailure::Kind::Absent; }

  private:
    std::variant<T, HostFailure> m_state;
};

// A step that gives nothing but how it went.
template <> class [[nodiscard]] Expected<void> {
  public:
    Expected() = default;
    Expected(HostFailure failure) : m_failure(std::move(failure)), m_failed(true) {}

    explicit operator bool() const { return !m_failed; }
    const HostFailure& failure() const { return m_failure; }

  private:
    HostFailure m_failure{HostFailure::Kind::Absent, {}};
    bool m_failed = false;
};

// A value compares as the value it holds; a failure equals no value.
template <class T, class U> bool operator==(const Expected<T>& result, const U& value) {
    return result.has_value() && *result == value;
}

} // namespace voltisk
