// MZR-TH through the main window: the model pane reads "MZR-TH00" until a Setting-page device
// check finds the variant, then shows the variant, and the Status page's own check shows the
// variant that check stored; the title is left alone on selection.
#include <QRadioButton>

#include "gui/app/main_frame.h"
#include "gui/pages/relay_view.h"
#include "gui_fixture.h"
#include "pages/setting_transaction.h"
#include "sim/pty_relay.h"
#include "store/registry_keys.h"
#include "support/event_wait.h"

namespace mzr::gui {
namespace {

using C = app::CommandId;
using namespace std::chrono_literals;

class ThVariantTest : public GuiFixture {
  protected:
    void SetUp() override {
        sim::RelayProfile profile;
        profile.model = "MZR-TH05";
        profile.modelChars = 8;
        profile.registerCount = 26;
        relay_ = std::make_unique<sim::PtyRelay>(profile);
        ASSERT_TRUE(relay_->Start()) << relay_->Error();
        settings_.WriteText(store::kCommKey, store::kDeviceValue, relay_->DevicePath());
        frame_ = std::make_unique<CMainFrame>(session_, settings_, ui_, comm_);
        frame_->SetDialogRunner([](QDialog& dialog) {
            auto& selection = dynamic_cast<CDlgRelaySel&>(dialog);
            selection.radioButton(17)->click();
            selection.accept();
            return selection.result();
        });
    }

    std::unique_ptr<sim::PtyRelay> relay_;
    std::unique_ptr<CMainFrame> frame_;
};

TEST_F(ThVariantTest, TheModelPaneShowsTheVariantTheDeviceCheckFound) {
    const QString titleBefore = frame_->windowTitle();
    ASSERT_TRUE(frame_->session().SelectRelay()) << "OK";
    EXPECT_EQ(frame_->chrome().paneText(1), "MZR-TH00");
    EXPECT_EQ(frame_->windowTitle(), titleBefore) << "selecting MZR-TH leaves the title";

    frame_->action(C::kConnect)->trigger();
    ASSERT_TRUE(comm_.channel().IsOpen());
    ui_.QueueAnswer(true);  // the download's confirmation
    frame_->action(C::kDownload)->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return frame_->chrome().paneText(1) == "MZR-TH05"; }, 5s))
        << frame_->chrome().paneText(1).toStdString();
    EXPECT_EQ(frame_->session().reportFields().modelName, "MZR-TH05");
    ASSERT_TRUE(test::WaitUntil([&] { return !ui_.messages().empty(); }, 5s));
    EXPECT_EQ(ui_.messages().back().text, "Download Success!   ");

    // The Status page's check shows what the Setting page's check stored.
    frame_->session().reportFields().modelName = "MZR-TH09";
    frame_->relayView()->sheet()->setCurrentIndex(1);
    ASSERT_TRUE(test::WaitUntil([&] { return frame_->chrome().paneText(1) == "MZR-TH09"; }, 5s))
        << frame_->chrome().paneText(1).toStdString();
}

}  // namespace
}  // namespace mzr::gui
