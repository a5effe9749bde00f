#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace voltisk::testing {

// The places a text has: {1} to {9}.
inline std::set<char> placesOf(std::string_view text) {
    std::set<char> places;
    for (size_t k = 0; k + 2 < text.size(); ++k)
        if (text[k] == '{' && text[k + 1] >= '1' && text[k + 1] <= '9' && text[k + 2] == '}')
            places.insert(text[k + 1]);
    return places;
}

// What every entry of a catalogue is held to: both languages, the same places in each (a place
// used in one language only is a word lost in the other), numbered from 1 without a gap.
inline void expectBothLanguagesAndTheSamePlaces(std::string_view room, std::string_view key,
                                                std::string_view fr, std::string_view en) {
    SCOPED_TRACE(std::string(room) + " " + std::string(key));
    EXPECT_FALSE(fr.empty()) << "no French";
    EXPECT_FALSE(en.empty()) << "no English";
    const std::set<char> places = placesOf(fr);
    EXPECT_EQ(places, placesOf(en)) << fr << "\n" << en;
    char expected = '1';
    for (char place : places)
        EXPECT_EQ(place, expected++) << fr;
}

} // namespace voltisk::testing
