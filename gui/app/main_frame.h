#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/project_file.h"
#include "app/session.h"
#include "app/shell_commands.h"
#include "app/stored_address_source.h"
#include "gui/app/document_host.h"
#include "gui/app/frame_chrome.h"
#include "gui/app/frame_connection.h"
#include "gui/app/transfer_commands.h"
#include "gui/app/view_switching.h"
#include "gui/app/wait_feedback.h"
#include "gui/pages/mouse_capture.h"
#include "pages/setting_transaction.h"

class QAction;
class QDialog;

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

class ActivityLogDock;
class ActivityRecording;
class ProjectTreeDock;
class CRelayView;

// The main window: it owns its four parts and wires them, the commands to whoever runs each,
// and the settings document's commands to the session. The chrome holds the menus, toolbar
// and status panes; the connection the port and the virtual relay; the view switching the
// relay selection and the view in place; the transfers the commands between the view, the
// relay and files. What is enabled when, and every text, comes from the core.
class CMainFrame : public QMainWindow, public DocumentHost, private app::SessionObserver {
    Q_OBJECT

  public:
    // Runs a modal dialog and returns its result; tests give one that answers at once.
    using DialogRunner = std::function<int(QDialog&)>;

    CMainFrame(app::Session& session, store::SettingsStore& store, ui::UserInterface& ui,
               platform::CModbusLxr& comm, QWidget* parent = nullptr);
    // Closes the port (and stops a virtual relay).
    ~CMainFrame() override;

    // Enables every action by the core's rules for the present state.
    void UpdateCommandUi();
    // The window with its frame over the screen's whole available area.
    void FitToAvailableArea();

    app::Session& session() { return session_; }
    QAction* action(app::CommandId id) const { return chrome_->action(id); }
    FrameChrome& chrome() { return *chrome_; }
    FrameConnection& connection() { return connection_; }
    ViewSwitching& views() { return *views_; }
    TransferCommands& transfers() { return *transfers_; }

    // DocumentHost
    CRelayView* relayView() const override;
    QString ChooseSaveFile(const QString& filter, const QString& defaultSuffix,
                           const QString& suggestedPath) override {
        return chooseSaveFile_(filter, defaultSuffix, suggestedPath);
    }
    QWidget* dialogParent() override { return this; }
    QString documentTitle() const { return QString::fromStdString(session_.document().title()); }

    void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    void SetAddressOpener(std::function<void(const QString&)> opener) {
        openAddress_ = std::move(opener);
    }
    void SetSaveFileChooser(SaveFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }
    // Asks for a settings file to compare with, starting in the document's folder.
    void SetCompareFileChooser(OpenFileChooser chooser) { chooseCompareFile_ = std::move(chooser); }
    // The activity log of the run, in its dock (hidden until View shows it) and its file.
    ActivityLogDock* activityLogDock() const { return activityDock_; }
    ActivityRecording& activityRecording() { return *activity_; }
    // A substation project in its tree beside the pages (hidden until one is opened). A relay
    // chosen there opens its settings file, with its link and address taken as the port
    // dialog takes them. False, with a message naming each fault's line, for a refused project.
    bool OpenProject(const QString& path);
    ProjectTreeDock* projectTreeDock() const { return projectDock_; }
    void SetProjectFileChooser(OpenFileChooser chooser) { chooseProjectFile_ = std::move(chooser); }
    // The production mode's two hooks for the setting transactions; none: never automatic.
    void SetAutoDownload(pages::AutoDownload autoDownload) {
        autoDownload_ = std::move(autoDownload);
    }

    MouseCapture& mouseCapture() { return capture_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    // A file dropped on the window is opened as the Open command opens it (the first of
    // several).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The window manager frames the window only after it is shown: the first move or resize
    // that shows a frame fits the window again, frame included, so the status bar stays on
    // the screen.
    void showEvent(QShowEvent* event) override;
    // A translation installed or removed: the window words itself again.
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // SessionObserver: the document's title and recent files, whoever changed them.
    void OnDocumentTitleChanged(const std::string& title) override;
    void OnRecentFilesChanged(const std::vector<std::string>& paths) override;

    void ConnectCommands();
    bool ProductionMode() const;
    app::ShellState shellState() const;
    void ShowDocumentTitle();
    // Every text of the window (menus, prompts, tips, panes, title) in the language spoken.
    void RetranslateUi();
    void FitOnceFramed();
    void BuildProjectTree();
    void OpenProjectRelay(const app::ProjectRelay& relay);
    void OnViewMade(CRelayView& view);
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnOpenProject();
    void OnHomepage();

    app::Session& session_;
    store::SettingsStore& store_;
    // Where every transaction of the window takes its slave address: the stored one, read
    // again before each.
    app::StoredAddressSource storedAddress_{store_};
    ui::UserInterface& ui_;
    platform::CModbusLxr& comm_;

    DialogRunner runDialog_;
    std::function<void(const QString&)> openAddress_;
    SaveFileChooser chooseSaveFile_;
    OpenFileChooser chooseCompareFile_;
    OpenFileChooser chooseProjectFile_;
    pages::AutoDownload autoDownload_;

    FrameConnection connection_;
    WaitFeedback waitFeedback_;
    MouseCapture capture_;
    FrameChrome* chrome_ = nullptr;
    std::unique_ptr<TransferCommands> transfers_;
    std::unique_ptr<ViewSwitching> views_;
    std::unique_ptr<ActivityRecording> activity_;
    ActivityLogDock* activityDock_ = nullptr;
    ProjectTreeDock* projectDock_ = nullptr;
    // The size FitToAvailableArea gave, and whether it gave it before the frame was known.
    QSize fittedSize_;
    bool fittedWithoutFrame_ = false;
};

}  // namespace mzr::gui
