#pragma once

#include "app/gui/QtText.h"
#include "app/model/Texts.h"

namespace voltisk {

// The window's texts that are no control's own: their keys, and their words in both languages
// from WindowTexts.def.
enum class WindowText {
#define VOLTISK_TEXT(key, french, english) key,
#include "app/gui/WindowTexts.def"
#undef VOLTISK_TEXT
};

inline constexpr Words kWindowTexts[] = {
#define VOLTISK_TEXT(key, french, english) {french, english},
#include "app/gui/WindowTexts.def"
#undef VOLTISK_TEXT
};

// As Qt holds it.
template <class... Args> QString say(WindowText key, bool french, const Args&... args) {
    return q(sayFrom(kWindowTexts, key, french, args...));
}

} // namespace voltisk
