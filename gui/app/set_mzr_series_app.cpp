#include "gui/app/set_mzr_series_app.h"

#include "gui/app/main_frame.h"
#include "gui/app/shell_log.h"
#include "store/registry_settings.h"

namespace mzr::gui {
namespace {

#ifdef _WIN32
constexpr bool kPosix = false;
#else
constexpr bool kPosix = true;
#endif

}  // namespace

void LogStartupPlan(CMainFrame&, const app::StartupPlan& plan) {
    if (!plan.documentToOpen) {
        qCInfo(lcShell) << "start-up: no document on the command line";
        return;
    }
    qCInfo(lcShell) << "start-up: open" << QString::fromStdString(*plan.documentToOpen)
                    << (plan.autoDownload ? "and download it (production mode)" : "");
}

CSetMZRSeriesApp::CSetMZRSeriesApp(platform::CRegistrySettings& settings, app::UserInterface& ui,
                                   platform::CModbusLxr& comm)
    : settings_(settings), ui_(ui), comm_(comm), startupHook_(&LogStartupPlan) {}

CSetMZRSeriesApp::~CSetMZRSeriesApp() = default;

bool CSetMZRSeriesApp::InitInstance(const std::vector<std::string>& arguments) {
    // The window with an empty document and the initial view, whatever the command line says.
    mainFrame_ = std::make_unique<CMainFrame>(settings_, ui_, comm_);
    mainFrame_->show();
    mainFrame_->FitToAvailableArea();

    settings_.SetAutoTestEnabled(app::ReadAutoTestSwitch(settings_));
    plan_ = app::PlanStartup(settings_.IsAutoTestEnabled(), arguments, kPosix);
    if (plan_.documentToOpen && startupHook_) {
        startupHook_(*mainFrame_, plan_);
    }
    return true;
}

}  // namespace mzr::gui
