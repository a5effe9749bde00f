#pragma once

#include "app/gui/QtText.h"

// The window's texts that are no control's own: their keys (WindowText), and their words in both
// languages (kWindowTexts) from WindowTexts.def.
#define VOLTISK_TEXTS_FILE "app/gui/WindowTexts.def"
#define VOLTISK_TEXTS_KEY WindowText
#define VOLTISK_TEXTS_WORDS kWindowTexts
#include "app/model/TextCatalogue.inc"

namespace voltisk {

// As Qt holds it.
template <class... Args> QString sayQ(WindowText key, bool french, const Args&... args) {
    return q(say(key, french, args...));
}

} // namespace voltisk
