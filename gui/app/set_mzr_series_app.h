#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "app/settings_notice.h"
#include "app/startup.h"

namespace mzr::ui {
class UserInterface;
}
namespace mzr::platform {
class CModbusLxr;
}
namespace mzr::store {
class SettingsStore;
}

namespace mzr::gui {

class CMainFrame;
class CSetMZRSeriesDoc;

// The application: start-up as far as the user can see it. The main window is created with
// the initial view and its settings document, and shown; then the auto-test switch is created
// (first start) or read, and the command line is decided: the first argument is the document
// to open, and with "Auto" on and a bare file name it is also downloaded without asking. A
// start without arguments opens the last file again (the head of the recent files), else the
// model chosen last; neither asks anything or sends anything.
//
// The production mode: the file is opened, the port opened with the stored port (the status
// pane keeps its text) and "PC -> Relay" run without its confirmation; when the relay echoes
// the download the program ends with exit code 18. Every other outcome shows its usual message
// and leaves the program open, still in the production mode. A file that failed to open is
// never downloaded.
//
// The settings are the user's store (the INI file on POSIX systems, the registry on Windows),
// seen through NoticedSettingsStore: a settings file that cannot be read is said once the
// window is shown, and a write that fails is said once, not once per value.
class CSetMZRSeriesApp {
  public:
    // Called once the window is shown, with what start-up decided. The default carries it out
    // (RunStartupPlan); tests may look at the plan instead.
    using StartupHook = std::function<void(CMainFrame&, const app::StartupPlan&)>;
    // How the production mode ends the program; the default QCoreApplication::exit, so that
    // the event loop returns the code as the process's exit code.
    using Quit = std::function<void(int exitCode)>;

    CSetMZRSeriesApp(store::SettingsStore& settings, ui::UserInterface& ui,
                     platform::CModbusLxr& comm);
    ~CSetMZRSeriesApp();

    // `arguments` without the program name. False when the program cannot start.
    bool InitInstance(const std::vector<std::string>& arguments);

    // Opens the plan's document and, in the production mode, downloads it; a normal start
    // without arguments reopens the last file, else the last model.
    void RunStartupPlan(const app::StartupPlan& plan);

    app::Session& session() { return session_; }
    CMainFrame* mainFrame() const { return mainFrame_.get(); }
    CSetMZRSeriesDoc* document() const { return document_.get(); }
    const app::StartupPlan& startupPlan() const { return plan_; }
    void SetStartupHook(StartupHook hook) { startupHook_ = std::move(hook); }

    // "Auto" as start-up read it; the production mode once it has begun (never cleared).
    void SetAutoTestEnabled(int enabled) { autoTestEnabled_ = enabled; }
    int IsAutoTestEnabled() const { return autoTestEnabled_; }
    void SetAutoDownloadStarted(int started) { autoDownloadStarted_ = started; }
    int IsAutoDownloadStarted() const { return autoDownloadStarted_; }
    void SetQuit(Quit quit) { quit_ = std::move(quit); }

  private:
    void ReopenLast();

    ui::UserInterface& ui_;
    app::NoticedSettingsStore settings_;
    platform::CModbusLxr& comm_;
    // The relay type, the document's state, the report fields: the window and the document
    // watch it, so it outlives both.
    app::Session session_;
    std::unique_ptr<CMainFrame> mainFrame_;
    // After the frame, so that it goes first: it may still ask the frame for the view.
    std::unique_ptr<CSetMZRSeriesDoc> document_;
    app::StartupPlan plan_;
    StartupHook startupHook_;
    Quit quit_;
    int autoTestEnabled_ = 0;
    int autoDownloadStarted_ = 0;
};

// The default hook: records the plan in the shell's log.
void LogStartupPlan(CMainFrame& frame, const app::StartupPlan& plan);

}  // namespace mzr::gui
