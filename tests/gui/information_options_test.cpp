#include "gui/app/information_options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "build_version.h"

namespace mzr::gui {
namespace {

TEST(InformationOptions, HelpAndVersionAnswerAndEverythingElseIsADocument) {
    struct Case {
        std::vector<std::string> arguments;
        bool answered;
        const char* printed;
    };
    const Case cases[] = {
        {{"--version"}, true, "setmzr "},
        {{"--help"}, true, "usage: setmzr [--lang ko|en] [FILE.mzr]"},
        {{"-h"}, true, "usage: setmzr [--lang ko|en] [FILE.mzr]"},
        {{"--lang", "en", "--help"}, true, "usage: setmzr"},
        {{}, false, ""},
        {{"plant.mzr"}, false, ""},
        // The way to open a file of that name; the production mode's rule sees the "/".
        {{"./--help"}, false, ""},
        // Only the first argument is the program's; what follows a file is not read.
        {{"plant.mzr", "--version"}, false, ""},
        {{"--versions"}, false, ""},
        {{"--bogus"}, false, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        const auto code = AnswerInformationOption(c.arguments, out);
        EXPECT_EQ(code.has_value(), c.answered) << testing::PrintToString(c.arguments);
        if (c.answered) {
            EXPECT_EQ(*code, 0);
            EXPECT_EQ(out.str().rfind(c.printed, 0), 0U) << out.str();
        } else {
            EXPECT_TRUE(out.str().empty());
        }
    }
    std::ostringstream help;
    AnswerInformationOption({"--help"}, help);
    EXPECT_NE(help.str().find("  --lang ko|en  "), std::string::npos) << help.str();

    // An unknown option is a usage error, one line; a document, however named, is not.
    std::ostringstream err;
    EXPECT_EQ(AnswerUsageError({"--bogus"}, err), 1);
    EXPECT_EQ(err.str(),
              "setmzr: unknown option '--bogus' (a file of that name opens as ./--bogus) (see "
              "'setmzr --help')\n");
    for (const std::vector<std::string>& fine :
         {std::vector<std::string>{"./--bogus"}, {"--lang", "ko", "plant.mzr"}, {"--help"}}) {
        EXPECT_EQ(AnswerUsageError(fine, err), std::nullopt) << testing::PrintToString(fine);
    }

    std::ostringstream version;
    AnswerInformationOption({"--version"}, version);
    EXPECT_EQ(version.str(), std::string("setmzr ") + build::kVersionText + "\n");
}

}  // namespace
}  // namespace mzr::gui
