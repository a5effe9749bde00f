#pragma once

#include "app/model/Texts.h"

namespace voltisk {

// The registry export's texts: their keys, and their words in both languages from
// RegistryTexts.def.
enum class RegistryText {
#define VOLTISK_TEXT(key, french, english) key,
#include "registry/RegistryTexts.def"
#undef VOLTISK_TEXT
};

inline constexpr Words kRegistryTexts[] = {
#define VOLTISK_TEXT(key, french, english) {french, english},
#include "registry/RegistryTexts.def"
#undef VOLTISK_TEXT
};

template <class... Args> std::string say(RegistryText key, bool french, const Args&... args) {
    return sayFrom(kRegistryTexts, key, french, args...);
}
inline Words words(RegistryText key) {
    return kRegistryTexts[static_cast<size_t>(key)];
}

} // namespace voltisk
