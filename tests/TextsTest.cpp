// The program's texts: each room's catalogue gives every text in both languages, with the same
// places to fill in each.
#include "app/model/Texts.h"
#include "tests/support/TextCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace voltisk;
using namespace voltisk::testing;

namespace {

struct Entry {
    const char* room;
    const char* key;
    std::string_view fr, en;
};

// Every entry of every catalogue, read from the catalogues themselves.
std::vector<Entry> allTexts() {
    std::vector<Entry> entries;
// Each line of a catalogue becomes one push_back. room is not a parameter of the macro: it is
// taken from the block around the #include, so each block must declare it first.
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
    {
        const char* room = "inventories";
#include "inventory/InventoryTexts.def"
    }
#undef VOLTISK_TEXT
    return entries;
}

} // namespace

TEST(Texts, EveryTextHasBothLanguagesAndTheSamePlaces) {
    const std::vector<Entry> entries = allTexts();
    // With no entries the loop below would check nothing and still pass.
    ASSERT_FALSE(entries.empty());
    for (const Entry& e : entries)
        expectBothLanguagesAndTheSamePlaces(e.room, e.key, e.fr, e.en);
}

TEST(Texts, ArgumentsFillTheirPlacesInTheirLanguage) {
    // The first pattern is French, the second English. The bool picks one, and an argument that is
    // itself a pair of Words is put in the same language.
    const Words pattern{"{1} sur {2} : {3}", "{1} of {2}: {3}"};
    EXPECT_EQ(fillWith(pattern, true, TextArg(3), TextArg("AA3"), TextArg(Words{"absent", "missing"})),
              "3 sur AA3 : absent");
    EXPECT_EQ(fillWith(pattern, false, TextArg(3), TextArg("AA3"), TextArg(Words{"absent", "missing"})),
              "3 of AA3: missing");
    // Places are filled by number, not by order: "{2}{1}" with "a" and -7 gives -7 first.
    EXPECT_EQ(fillWith(Words{"{2}{1}", "{1}{2}"}, true, TextArg(std::string("a")), TextArg(int64_t{-7})),
              "-7a");
}
