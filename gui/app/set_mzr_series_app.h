#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"

namespace mzr::app {
class UserInterface;
}
namespace mzr::platform {
class CModbusLxr;
class CRegistrySettings;
}  // namespace mzr::platform

namespace mzr::gui {

class CMainFrame;

// The application: start-up as far as the user can see it. The main window is created with
// the initial view and shown; then the auto-test switch is created (first start) or read, and
// the command line is decided: the first argument is the document to open, and with "Auto" on
// and a bare file name it is also downloaded without asking.
class CSetMZRSeriesApp {
  public:
    // Called once the window is shown, with what start-up decided: opening the document and
    // the production download are carried out here. Until the settings document exists the
    // default only logs the plan.
    using StartupHook = std::function<void(CMainFrame&, const app::StartupPlan&)>;

    CSetMZRSeriesApp(platform::CRegistrySettings& settings, app::UserInterface& ui,
                     platform::CModbusLxr& comm);
    ~CSetMZRSeriesApp();

    // `arguments` without the program name. False when the program cannot start.
    bool InitInstance(const std::vector<std::string>& arguments);

    CMainFrame* mainFrame() const { return mainFrame_.get(); }
    const app::StartupPlan& startupPlan() const { return plan_; }
    void SetStartupHook(StartupHook hook) { startupHook_ = std::move(hook); }

  private:
    platform::CRegistrySettings& settings_;
    app::UserInterface& ui_;
    platform::CModbusLxr& comm_;
    std::unique_ptr<CMainFrame> mainFrame_;
    app::StartupPlan plan_;
    StartupHook startupHook_;
};

// The default hook: records the plan in the shell's log.
void LogStartupPlan(CMainFrame& frame, const app::StartupPlan& plan);

}  // namespace mzr::gui
