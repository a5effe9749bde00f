#pragma once

#include "app/model/Texts.h"

namespace voltisk {

// The flight plans' texts: their keys, and their words in both languages from PlanTexts.def.
enum class PlanText {
#define VOLTISK_TEXT(key, french, english) key,
#include "app/flightplans/PlanTexts.def"
#undef VOLTISK_TEXT
};

inline constexpr Words kPlanTexts[] = {
#define VOLTISK_TEXT(key, french, english) {french, english},
#include "app/flightplans/PlanTexts.def"
#undef VOLTISK_TEXT
};

template <class... Args> std::string say(PlanText key, bool french, const Args&... args) {
    return sayFrom(kPlanTexts, key, french, args...);
}

} // namespace voltisk
