#pragma once

#include "app/model/Texts.h"

namespace voltisk {

// The start-up's texts: their keys, and their words in both languages from StartTexts.def.
enum class StartText {
#define VOLTISK_TEXT(key, french, english) key,
#include "app/startup/StartTexts.def"
#undef VOLTISK_TEXT
};

inline constexpr Words kStartTexts[] = {
#define VOLTISK_TEXT(key, french, english) {french, english},
#include "app/startup/StartTexts.def"
#undef VOLTISK_TEXT
};

template <class... Args> std::string say(StartText key, bool french, const Args&... args) {
    return sayFrom(kStartTexts, key, french, args...);
}

} // namespace voltisk
