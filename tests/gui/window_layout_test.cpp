// The main window's layout offscreen, for every model: what its pages need at the least fits a
// laptop's screen with a window manager's frame around it, and a tall model never leaves the
// window larger than it was. How the frame itself fits the screen is tested under a window
// manager (tests/gui_wm).
#include <QApplication>
#include <QLayout>
#include <QTabWidget>
#include <string>

#include "gui/app/main_frame.h"
#include "gui/pages/relay_view.h"
#include "gui_fixture.h"
#include "models/model_catalogue.h"

namespace mzr::gui {
namespace {

// A laptop's 1280 x 720 less what a window manager's frame takes: borders and a title bar.
constexpr QSize kLaptopRoom(1280 - 2 * 8, 720 - 2 * 8 - 32);
constexpr int kTallestModel = 16;  // MZR-P01

class WindowLayoutTest : public GuiFixture {
  protected:
    void Show(int type, int tab) {
        frame_.session().SetRelayType(type);
        frame_.relayView()->sheet()->setCurrentIndex(tab);
        QApplication::processEvents();
    }

    CMainFrame frame_{session_, settings_, ui_, comm_};
};

TEST_F(WindowLayoutTest, EveryPageOfEveryModelNeedsNoMoreThanALaptopScreen) {
    for (const models::ModelDescription* model : models::ModelDescriptions()) {
        for (const int tab : {0, 1, 2}) {
            Show(model->type, tab);
            const QSize needed = frame_.minimumSizeHint();
            EXPECT_LE(needed.width(), kLaptopRoom.width())
                << model->modelName << " page " << tab << " needs " << needed.width();
            EXPECT_LE(needed.height(), kLaptopRoom.height())
                << model->modelName << " page " << tab << " needs " << needed.height();
        }
    }
}

TEST_F(WindowLayoutTest, AfterTheTallestModelTheWindowKeepsItsSize) {
    frame_.show();
    frame_.resize(kLaptopRoom);
    Show(1, 1);
    const QSize first = frame_.size();
    Show(kTallestModel, 1);
    EXPECT_EQ(frame_.size(), first);
    Show(kTallestModel, 0);
    EXPECT_EQ(frame_.size(), first);
    Show(1, 1);
    EXPECT_EQ(frame_.size(), first);
}

}  // namespace
}  // namespace mzr::gui
