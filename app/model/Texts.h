#pragma once

#include "app/model/Words.h"

#include <concepts>
#include <span>
#include <string>
#include <string_view>

namespace voltisk {

// What stands in a text's place {1}, {2}...: the same in both languages (a name, a number), or
// words of its own in each ("tuiles de relief" / "height tiles").
class TextArg {
  public:
    TextArg(const char* text) : m_fr(text), m_en(text) {}
    TextArg(std::string_view text) : m_fr(text), m_en(text) {}
    TextArg(const std::string& text) : m_fr(text), m_en(text) {}
    TextArg(Words words) : m_fr(words.fr), m_en(words.en) {}
    template <std::integral N>
    requires(!std::same_as<N, bool> && !std::same_as<N, char>) TextArg(N number)
        : m_own(std::to_string(number)), m_fr(m_own), m_en(m_own) {}
    TextArg(const TextArg&) = delete;
    TextArg& operator=(const TextArg&) = delete;

    std::string_view in(bool french) const { return french ? m_fr : m_en; }

  private:
    std::string m_own; // a number written out
    std::string_view m_fr, m_en;
};

// `pattern` in one language, with each {n} replaced by the n-th argument in that language.
std::string fillIn(const Words& pattern, bool french, std::span<const TextArg* const> args);

template <class... Args> std::string fillWith(const Words& pattern, bool french, const Args&... args) {
    const TextArg* const given[] = {&args..., nullptr};
    return fillIn(pattern, french, std::span(given, sizeof...(Args)));
}

// A room's texts: an enumeration of their keys, and their words in the keys' order, both made from
// the room's catalogue file (one VOLTISK_TEXT(key, "French", "English") a text). Each room says
// its texts through a say() of its own, which picks the language and fills the places; the
// arguments become TextArgs for as long as the call lasts.
template <class Key, size_t N, class... Args>
std::string sayFrom(const Words (&texts)[N], Key key, bool french, const Args&... args) {
    return fillWith(texts[static_cast<size_t>(key)], french, TextArg(args)...);
}

} // namespace voltisk
