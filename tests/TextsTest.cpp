// The program's texts: each room's catalogue gives every text in both languages, with the same
// places to fill in each.
#include "app/model/Texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace voltisk;

namespace {

struct Entry {
    const char* room;
    const char* key;
    std::string_view fr, en;
};

// Every entry of every catalogue, read from the catalogues themselves.
std::vector<Entry> allTexts() {
    std::vector<Entry> entries;
#define VOLTISK_TEXT(key, french, english) entries.push_back({room, #key, french, english});
    {
        const char* room = "landscapes";
#include "landscapes/LandscapeTexts.def"
    }
    {
        const char* room = "flight plans";
#include "app/flightplans/PlanTexts.def"
    }
    {
        const char* room = "registry";
#include "registry/RegistryTexts.def"
    }
    {
        const char* room = "start-up";
#include "app/startup/StartTexts.def"
    }
    {
        const char* room = "progress";
#include "app/model/ModelTexts.def"
    }
#undef VOLTISK_TEXT
    return entries;
}

// The places a text has: {1} to {9}, each as often as it stands there.
std::multiset<char> placesOf(std::string_view text) {
    std::multiset<char> places;
    for (size_t k = 0; k + 2 < text.size(); ++k)
        if (text[k] == '{' && text[k + 1] >= '1' && text[k + 1] <= '9' && text[k + 2] == '}')
            places.insert(text[k + 1]);
    return places;
}

} // namespace

TEST(Texts, EveryTextHasBothLanguagesAndTheSamePlaces) {
    const std::vector<Entry> entries = allTexts();
    ASSERT_FALSE(entries.empty());
    for (const Entry& e : entries) {
        SCOPED_TRACE(std::string(e.room) + " " + e.key);
        EXPECT_FALSE(e.fr.empty()) << "no French";
        EXPECT_FALSE(e.en.empty()) << "no English";
        const std::multiset<char> fr = placesOf(e.fr), en = placesOf(e.en);
        // a place used in one language only is a word lost in the other (where a language has
        // no word for it, its place is said once in a comment of the catalogue and kept)
        EXPECT_EQ(std::set<char>(fr.begin(), fr.end()), std::set<char>(en.begin(), en.end())) << e.fr << "\n"
                                                                                              << e.en;
        // the places are numbered from 1 without a gap
        const std::set<char> distinct(fr.begin(), fr.end());
        char expected = '1';
        for (char place : distinct)
            EXPECT_EQ(place, expected++) << e.fr;
    }
}

TEST(Texts, ArgumentsFillTheirPlacesInTheirLanguage) {
    const Words pattern{"{1} sur {2} : {3}", "{1} of {2}: {3}"};
    EXPECT_EQ(fillWith(pattern, true, TextArg(3), TextArg("AA3"), TextArg(Words{"absent", "missing"})),
              "3 sur AA3 : absent");
    EXPECT_EQ(fillWith(pattern, false, TextArg(3), TextArg("AA3"), TextArg(Words{"absent", "missing"})),
              "3 of AA3: missing");
    EXPECT_EQ(fillWith(Words{"{2}{1}", "{1}{2}"}, true, TextArg(std::string("a")), TextArg(int64_t{-7})),
              "-7a");
}
