#pragma once

#include "app/model/Texts.h"

namespace voltisk {

// What every room shows of a long action: the keys, and the words in both languages from
// ModelTexts.def.
enum class ModelText {
#define VOLTISK_TEXT(key, french, english) key,
#include "app/model/ModelTexts.def"
#undef VOLTISK_TEXT
};

inline constexpr Words kModelTexts[] = {
#define VOLTISK_TEXT(key, french, english) {french, english},
#include "app/model/ModelTexts.def"
#undef VOLTISK_TEXT
};

template <class... Args> std::string say(ModelText key, bool french, const Args&... args) {
    return sayFrom(kModelTexts, key, french, args...);
}

} // namespace voltisk
