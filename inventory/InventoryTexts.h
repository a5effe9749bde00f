#pragma once

#include "app/model/Texts.h"

namespace voltisk {

// The inventories' texts: their keys, and their words in both languages from InventoryTexts.def.
enum class InventoryText {
#define VOLTISK_TEXT(key, french, english) key,
#include "inventory/InventoryTexts.def"
#undef VOLTISK_TEXT
};

inline constexpr Words kInventoryTexts[] = {
#define VOLTISK_TEXT(key, french, english) {french, english},
#include "inventory/InventoryTexts.def"
#undef VOLTISK_TEXT
};

template <class... Args> std::string say(InventoryText key, bool french, const Args&... args) {
    return sayFrom(kInventoryTexts, key, french, args...);
}

} // namespace voltisk
