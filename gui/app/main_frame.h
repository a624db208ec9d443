#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "app/project_file.h"
#include "app/session.h"
#include "app/shell_commands.h"
#include "app/stored_address_source.h"
#include "gui/app/dlg_relay_sel.h"
#include "gui/app/document_host.h"
#include "gui/app/download_verifier.h"
#include "gui/app/wait_feedback.h"
#include "gui/comm/port_connection.h"
#include "gui/pages/mouse_capture.h"
#include "models/model_description.h"
#include "pages/report_fields.h"
#include "pages/setting_transaction.h"

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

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
class LanguageMenu;
class ReportBatch;

// The main window: menus, toolbar, the four status panes with the clock, the relay selection
// dialog and the current view. It wires commands to the communication object and, through the
// session, to the document and the current Setting page; it shows the session's relay type and
// document title as they change. What is enabled when, and every text, comes from the core.
class CMainFrame : public QMainWindow,
                   public DocumentHost,
                   private app::SessionObserver,
                   private app::RelaySelector {
    Q_OBJECT

  public:
    // Runs a modal dialog and returns its result; tests give one that answers at once.
    using DialogRunner = std::function<int(QDialog&)>;
    // Asks for the file to save to, with the one filter and the suffix a bare name gets,
    // starting at the suggested path (the document's folder and a name); an empty name for
    // Cancel. Tests give one that answers at once.
    using SaveFileChooser = std::function<QString(
        const QString& filter, const QString& defaultSuffix, const QString& suggestedPath)>;

    CMainFrame(app::Session& session, store::SettingsStore& store, ui::UserInterface& ui,
               platform::CModbusLxr& comm, QWidget* parent = nullptr);
    // Closes the port (and stops a virtual relay).
    ~CMainFrame() override;

    // Commands.
    void OpenPort();
    void OnConnect();
    void OnDisconnect();
    void OnPortSettings();
    void OnDownload();
    void OnUpload();
    void OnReportSave();
    void OnSupport();
    void OnHomepage();
    void OnAbout();
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnCompareWithFile();
    void OnCompareWithRelay();
    void OnRecordFolder();
    // The Status page's "Read": the relay's last fault record.
    void OnReadFault();
    // The reports of several settings files, into one PDF or one print run.
    void OnExportReportsPdf();
    void OnPrintReports();
    void OnOpenProject();

    // Asks for the relay model; 1 and the new model's view on OK, 0 and nothing else on Cancel.
    int SelectRelay();
    // The model's view in place of the current one; types outside 1..17 change nothing.
    void SwitchRelayView(int type);

    // Enables every action by the core's rules for the present state.
    void UpdateCommandUi();
    // The window with its frame over the screen's whole available area.
    void FitToAvailableArea();

    app::Session& session() { return session_; }
    int relayType() const { return session_.relayType(); }
    app::ShellState shellState() const;
    QAction* action(app::CommandId id) const;
    QToolBar* toolBar() const { return toolBar_; }
    // Pane 0 shows a prompt or "준비"; panes 1..3 the model, the port, the clock.
    QString paneText(int pane) const;
    // The View menu's languages, in the order shown.
    QList<QAction*> languageActions() const;
    QLabel* pane(int index) const;
    CDlgRelaySel& relaySelectDialog() { return relaySelectDialog_; }
    PortConnection& portConnection() { return connection_; }
    const WaitFeedback& waitFeedback() const { return waitFeedback_; }
    QWidget* currentView() const;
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
    // Asks for a settings file to compare with, starting in `folder` (the document's; empty:
    // the working folder); an empty name for Cancel.
    using OpenFileChooser = std::function<QString(const QString& filter, const QString& folder)>;
    void SetCompareFileChooser(OpenFileChooser chooser) { chooseCompareFile_ = std::move(chooser); }
    DownloadVerifier& downloadVerifier() { return *verifier_; }
    ReportBatch& reportBatch() { return *reportBatch_; }
    // The activity log of the run, in its dock (hidden until View shows it) and its file.
    ActivityLogDock* activityLogDock() const { return activityDock_; }
    ActivityRecording& activityRecording() { return *activity_; }
    // A substation project in its tree beside the pages (hidden until one is opened). A relay
    // chosen there opens its settings file, with its link and address taken as the port
    // dialog takes them. False, with a message naming each fault's line, for a refused project.
    bool OpenProject(const QString& path);
    ProjectTreeDock* projectTreeDock() const { return projectDock_; }
    QAction* openProjectAction() const { return action(app::CommandId::kOpenProject); }
    void SetProjectFileChooser(OpenFileChooser chooser) { chooseProjectFile_ = std::move(chooser); }
    // The recent files under the File menu, newest first, as "&1 /path/plant.mzr".
    void SetRecentFiles(const QStringList& paths);
    QList<QAction*> recentFileActions() const { return recentFileActions_; }
    // The production mode's two hooks for the setting transactions; none: never automatic.
    void SetAutoDownload(pages::AutoDownload autoDownload) {
        autoDownload_ = std::move(autoDownload);
    }

    // The program-wide report fields, kept by the session.
    pages::ReportFields& reportFields() { return session_.reportFields(); }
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
    // SessionObserver: the session's relay type and title, whoever changed them.
    void OnRelayTypeChanged(int type) override;
    void OnDocumentTitleChanged(const std::string& title) override;
    void OnRecentFilesChanged(const std::vector<std::string>& paths) override;
    // RelaySelector
    bool ChooseRelay() override { return SelectRelay() == 1; }

    void ShowDocumentTitle();
    // Every text of the window (menus, prompts, tips, panes, title) in the language spoken.
    void RetranslateUi();
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void OnClockTick();
    void OnInitialViewClicked();
    void ShowInitialView();
    void ShowOpenFailure();
    void FollowModelWithVirtualRelay(int type);
    void SetPortPane(const char* text);
    void FitOnceFramed();
    void BuildProjectTree();
    void OpenProjectRelay(const app::ProjectRelay& relay);
    QWidget* MakeRelayView(int type);

    app::Session& session_;
    store::SettingsStore& store_;
    // Where every transaction of the window takes its slave address: the stored one, read
    // again before each.
    app::StoredAddressSource storedAddress_{store_};
    ui::UserInterface& ui_;
    platform::CModbusLxr& comm_;
    PortConnection connection_;
    WaitFeedback waitFeedback_;
    CDlgRelaySel relaySelectDialog_;
    MouseCapture capture_;

    std::map<app::CommandId, QAction*> actions_;
    QToolBar* toolBar_ = nullptr;
    QLabel* panes_[4] = {};
    QTimer* clock_ = nullptr;

    DialogRunner runDialog_;
    std::function<void(const QString&)> openAddress_;
    SaveFileChooser chooseSaveFile_;
    OpenFileChooser chooseCompareFile_;
    DownloadVerifier* verifier_ = nullptr;
    ReportBatch* reportBatch_ = nullptr;
    std::unique_ptr<ActivityRecording> activity_;
    ActivityLogDock* activityDock_ = nullptr;
    ProjectTreeDock* projectDock_ = nullptr;
    OpenFileChooser chooseProjectFile_;
    pages::AutoDownload autoDownload_;
    QMenu* fileMenu_ = nullptr;
    std::vector<std::pair<QMenu*, std::string_view>> menus_;
    LanguageMenu* languageMenu_ = nullptr;
    // The port pane's text as the core words it, before translation.
    const char* portPaneText_ = nullptr;
    QList<QAction*> recentFileActions_;
    // The size FitToAvailableArea gave, and whether it gave it before the frame was known.
    QSize fittedSize_;
    bool fittedWithoutFrame_ = false;
    // The keys follow the production mode once it has begun.
    bool productionShortcuts_ = false;
};

}  // namespace mzr::gui
