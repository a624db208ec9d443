// The window's language: the command line's option taken out of the arguments, the choice
// remembered in the settings, and the program's own texts when neither says anything.
#include "app/language_choice.h"

#include <gtest/gtest.h>

#include "store/memory_store.h"
#include "store/registry_keys.h"

namespace mzr::app {
namespace {

using Args = std::vector<std::string>;

// The code has three outcomes: no value when no language was validly given, an empty string when
// the program's own texts were asked for, and otherwise a translation's code. "ko" gives the empty
// string, just as "--lang=" does. A refused option still leaves the arguments: "--lang fr
// plant.mzr" loses both words, sets an error and keeps plant.mzr.
TEST(LanguageOption, IsTakenOutOfTheArgumentsWhereverItStands) {
    const struct {
        Args arguments;
        std::optional<std::string> code;
        Args rest;
        bool error;
    } cases[] = {
        {{}, std::nullopt, {}, false},
        {{"plant.mzr"}, std::nullopt, {"plant.mzr"}, false},
        {{"--lang", "en", "plant.mzr"}, "en", {"plant.mzr"}, false},
        {{"plant.mzr", "--lang=en"}, "en", {"plant.mzr"}, false},
        {{"--lang="}, "", {}, false},
        {{"--lang", "ko", "plant.mzr"}, "", {"plant.mzr"}, false},
        {{"--lang=ko"}, "", {}, false},
        {{"--lang", "fr", "plant.mzr"}, std::nullopt, {"plant.mzr"}, true},
        {{"plant.mzr", "--lang"}, std::nullopt, {"plant.mzr"}, true},
    };
    for (const auto& c : cases) {
        const LanguageOption option = TakeLanguageOption(c.arguments);
        // back() on an empty vector is undefined, so the row without arguments gets an empty
        // label.
        const std::string shown = c.arguments.empty() ? "" : c.arguments.back();
        EXPECT_EQ(option.code, c.code) << shown;
        EXPECT_EQ(option.rest, c.rest) << shown;
        EXPECT_EQ(!option.error.empty(), c.error) << shown << ": " << option.error;
    }
}

TEST(LanguageOption, TheCommandLineWinsThenTheRememberedChoiceThenTheProgramsOwnTexts) {
    store::MemoryStore store;
    EXPECT_EQ(ChosenLanguage(std::nullopt, store), "");
    RememberLanguage(store, "en");
    EXPECT_EQ(store.ReadText(store::kViewKey, store::kLanguageValue), "en");
    EXPECT_EQ(ChosenLanguage(std::nullopt, store), "en");
    // An empty string is still a value, unlike std::nullopt, so it overrides the "en" remembered
    // above.
    EXPECT_EQ(ChosenLanguage(std::string(), store), "") << "--lang= asks for the own texts";
    // Written straight to the store, so the check falls on reading, not on RememberLanguage.
    store.WriteText(store::kViewKey, store::kLanguageValue, "xx");
    EXPECT_EQ(ChosenLanguage(std::nullopt, store), "") << "a value with no translation";
}

}  // namespace
}  // namespace mzr::app
