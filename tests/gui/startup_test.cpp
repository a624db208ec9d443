// Start-up as the user sees it: the window is shown first, the auto-test switch is created
// off on the first start, and the command line decides the production mode.
#include <QSettings>

#include "gui/app/main_frame.h"
#include "gui/app/set_mzr_series_app.h"
#include "gui_fixture.h"
#include "store/registry_keys.h"

namespace mzr::gui {
namespace {

class StartupTest : public GuiFixture {
  protected:
    // Starts with `arguments`; the hook records the plan and whether the window was shown.
    std::optional<app::StartupPlan> Start(const std::vector<std::string>& arguments) {
        CSetMZRSeriesApp app(settings_, ui_, comm_);
        std::optional<app::StartupPlan> seen;
        app.SetStartupHook([&](CMainFrame& frame, const app::StartupPlan& plan) {
            EXPECT_TRUE(frame.isVisible()) << "the document is opened after the window shows";
            seen = plan;
        });
        EXPECT_TRUE(app.InitInstance(arguments));
        EXPECT_TRUE(app.mainFrame()->isVisible());
        return seen;
    }
};

TEST_F(StartupTest, FirstStartCreatesTheSwitchOffAndOnlyOpensTheFile) {
    const auto plan = Start({"settings.mzr"});
    EXPECT_EQ(QSettings(SettingsPath(), QSettings::IniFormat).value("AutoTest/Auto"), QVariant(0));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->documentToOpen, "settings.mzr");
    EXPECT_FALSE(plan->autoDownload);
    EXPECT_EQ(settings_.IsAutoTestEnabled(), 0);
}

TEST_F(StartupTest, WithTheSwitchOnOnlyABareFileNameDownloads) {
    settings_.WriteValue(store::kAutoTestKey, store::kAutoValue, 1);
    struct Case {
        const char* argument;
        bool autoDownload;
    };
    const Case cases[] = {
        {"settings.mzr", true},
        {"work/settings.mzr", false},
        {"C:\\relays\\settings.mzr", false},
        {"/home/engineer/settings.mzr", false},
    };
    for (const auto& c : cases) {
        const auto plan = Start({c.argument});
        ASSERT_TRUE(plan) << c.argument;
        EXPECT_EQ(plan->autoDownload, c.autoDownload) << c.argument;
    }
    EXPECT_EQ(settings_.IsAutoTestEnabled(), 1);
    EXPECT_FALSE(Start({})) << "no argument: a normal start, nothing to carry out";
}

// A file whose name starts with '-' opens by a path or after "--"; "--lang ko" speaks the
// program's own texts. main has refused an unknown option before the window was made.
TEST_F(StartupTest, AFileNamedLikeAnOptionOpensByItsPathOrAfterTheEndOfOptions) {
    struct Case {
        std::vector<std::string> arguments;
        const char* opened;
    };
    const Case cases[] = {
        {{"./--bogus"}, "./--bogus"},
        {{"--lang", "ko", "--", "--bogus"}, "--bogus"},
    };
    for (const Case& c : cases) {
        const auto plan = Start(c.arguments);
        ASSERT_TRUE(plan) << c.opened;
        EXPECT_EQ(plan->documentToOpen, c.opened);
    }
}

}  // namespace
}  // namespace mzr::gui
