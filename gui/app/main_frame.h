#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <string_view>

#include "app/shell_commands.h"
#include "gui/app/dlg_relay_sel.h"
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

class CRelayView;
class CSetMZRSeriesDoc;

// The main window: menus, toolbar, the four status panes with the clock, the relay type
// number, the relay selection dialog and the current view. It wires commands to the
// communication object and to the current view's pages; what is enabled when, and every text,
// comes from the core.
class CMainFrame : public QMainWindow {
    Q_OBJECT

  public:
    // Runs a modal dialog and returns its result; tests give one that answers at once.
    using DialogRunner = std::function<int(QDialog&)>;
    // Asks for the file to save to, with the one filter and the suffix a bare name gets; an
    // empty name for Cancel. Tests give one that answers at once.
    using SaveFileChooser =
        std::function<QString(const QString& filter, const QString& defaultSuffix)>;
    // The new Relay view's first update settles the document title by the model's rule.
    using TitleRuleHook = std::function<void(models::TitleRule rule, std::string_view modelName)>;

    CMainFrame(store::SettingsStore& store, ui::UserInterface& ui, platform::CModbusLxr& comm,
               QWidget* parent = nullptr);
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

    // Asks for the relay model; 1 and the new model's view on OK, 0 and nothing else on Cancel.
    int SelectRelay();
    // The model's view in place of the current one; types outside 1..17 change nothing.
    void SwitchRelayView(int type);
    // A document being loaded: the relay type number becomes the file's and its model's view
    // replaces the current one.
    void LoadRelayType(int type);

    // Enables every action by the core's rules for the present state.
    void UpdateCommandUi();
    // The window over the screen's whole available area.
    void FitToAvailableArea();

    int relayType() const { return relayType_; }
    app::ShellState shellState() const;
    QAction* action(app::CommandId id) const;
    QToolBar* toolBar() const { return toolBar_; }
    // Pane 0 shows a prompt or "준비"; panes 1..3 the model, the port, the clock.
    QString paneText(int pane) const;
    QLabel* pane(int index) const;
    CDlgRelaySel& relaySelectDialog() { return relaySelectDialog_; }
    PortConnection& portConnection() { return connection_; }
    QWidget* currentView() const;
    // The current view when it is a Relay view with pages; nullptr otherwise.
    CRelayView* relayView() const;
    QString documentTitle() const { return documentTitle_; }
    void SetDocumentTitle(const QString& title);

    void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    void SetAddressOpener(std::function<void(const QString&)> opener) {
        openAddress_ = std::move(opener);
    }
    // Asked before the window closes while the document is modified: true to close. The
    // document brings its own; until then nothing is modified and the window just closes.
    void SetSaveModifiedHook(std::function<bool()> hook) { saveModified_ = std::move(hook); }
    void SetSaveFileChooser(SaveFileChooser chooser) { chooseSaveFile_ = std::move(chooser); }
    const SaveFileChooser& saveFileChooser() const { return chooseSaveFile_; }
    // The settings document that New, Open, Save, Save As, the recent files, a dropped file and
    // the initial view's button go to; none: New only selects the relay, the others do nothing.
    void SetDocument(CSetMZRSeriesDoc* document) { document_ = document; }
    // The recent files under the File menu, newest first, as "&1 /path/plant.mzr".
    void SetRecentFiles(const QStringList& paths);
    QList<QAction*> recentFileActions() const { return recentFileActions_; }
    // Called whenever a page changes what the document holds (a setting, the report text).
    void SetSettingChangedHook(std::function<void()> hook) { settingChanged_ = std::move(hook); }
    // Until the document owns the title state, a new view leaves the title as the switch set it.
    void SetTitleRuleHook(TitleRuleHook hook) { titleRule_ = std::move(hook); }
    // The production mode's two hooks for the setting transactions; none: never automatic.
    void SetAutoDownload(pages::AutoDownload autoDownload) {
        autoDownload_ = std::move(autoDownload);
    }

    // The program-wide report fields and the flag the document raises while it reads a file.
    pages::ReportFields& reportFields() { return reportFields_; }
    void SetDocumentLoading(bool loading) { documentLoading_ = loading; }
    MouseCapture& mouseCapture() { return capture_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    // A file dropped on the window is opened as the Open command opens it (the first of
    // several).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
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
    QWidget* MakeRelayView(int type);

    store::SettingsStore& store_;
    ui::UserInterface& ui_;
    platform::CModbusLxr& comm_;
    PortConnection connection_;
    CDlgRelaySel relaySelectDialog_;
    int relayType_ = 0;
    QString documentTitle_;
    pages::ReportFields reportFields_;
    bool documentLoading_ = false;
    MouseCapture capture_;

    std::map<app::CommandId, QAction*> actions_;
    QToolBar* toolBar_ = nullptr;
    QLabel* panes_[4] = {};
    QTimer* clock_ = nullptr;

    DialogRunner runDialog_;
    std::function<void(const QString&)> openAddress_;
    std::function<bool()> saveModified_;
    SaveFileChooser chooseSaveFile_;
    std::function<void()> settingChanged_;
    TitleRuleHook titleRule_;
    pages::AutoDownload autoDownload_;
    CSetMZRSeriesDoc* document_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QList<QAction*> recentFileActions_;
};

}  // namespace mzr::gui
