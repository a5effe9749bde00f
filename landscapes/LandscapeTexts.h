#pragma once

#include "app/model/Texts.h"

namespace voltisk {

// The landscapes' texts: their keys, and their words in both languages from LandscapeTexts.def.
enum class LandscapeText {
#define VOLTISK_TEXT(key, french, english) key,
#include "landscapes/LandscapeTexts.def"
#undef VOLTISK_TEXT
};

inline constexpr Words kLandscapeTexts[] = {
#define VOLTISK_TEXT(key, french, english) {french, english},
#include "landscapes/LandscapeTexts.def"
#undef VOLTISK_TEXT
};

template <class... Args> std::string say(LandscapeText key, bool french, const Args&... args) {
    return sayFrom(kLandscapeTexts, key, french, args...);
}
inline Words words(LandscapeText key) {
    return kLandscapeTexts[static_cast<size_t>(key)];
}

} // namespace voltisk
