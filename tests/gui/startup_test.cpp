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
        autoTestEnabled_ = app.IsAutoTestEnabled();
        return seen;
    }

    int autoTestEnabled_ = -1;
};

TEST_F(StartupTest, FirstStartCreatesTheSwitchOffAndOnlyOpensTheFile) {
    const auto plan = Start({"settings.mzr"});
    EXPECT_EQ(QSettings(SettingsPath(), QSettings::IniFormat).value("AutoTest/Auto"), QVariant(0));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->documentToOpen, "settings.mzr");
    EXPECT_FALSE(plan->autoDownload);
    EXPECT_EQ(autoTestEnabled_, 0);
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
    EXPECT_EQ(autoTestEnabled_, 1);
    EXPECT_FALSE(Start({})) << "no argument: a normal start, nothing to carry out";
}

}  // namespace
}  // namespace mzr::gui
