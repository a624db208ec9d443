/*
 * Builds the main window from its parts and routes every menu command, session notice and window
 * event between them. Much of the wiring is lambdas that look up the view, the port and the
 * production mode when they are called, because views are made and replaced while the window
 * lives. A command runs its handler and then UpdateCommandUi, which takes one snapshot of the
 * state and passes it to the connection, the Status page and the chrome. Opening, saving and
 * closing go through the session's document commands, which may be absent and are therefore
 * fetched and tested at each use.
 */
#include "gui/app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QUrl>
#include <utility>

#include "app/port_settings.h"
#include "app/project_tree.h"
#include "app/shell_texts.h"
#include "files/file_name.h"
#include "gui/app/activity_log_dock.h"
#include "gui/app/activity_recording.h"
#include "gui/app/download_verifier.h"
#include "gui/app/edit_commands.h"
#include "gui/app/file_dialog_start.h"
#include "gui/app/framework_profile.h"
#include "gui/app/help_dialogs.h"
#include "gui/app/project_tree_dock.h"
#include "gui/app/translation.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/status_page.h"
#include "serial/modbus_lxr.h"
#include "ui/user_interface.h"

namespace mzr::gui {

using C = app::CommandId;

// The order in the body matters. The lambdas given to connection_ and transfers_ use chrome_ and
// the view, which do not exist yet, so they must not be called before those are made.
// ConnectCommands needs both transfers_ and chrome_, and the first view needs the verifier and
// activity_, because OnViewMade uses them. The connection keeps a reference to runDialog_, so a
// runner set later by SetDialogRunner reaches it too.
CMainFrame::CMainFrame(app::Session& session, store::SettingsStore& store, ui::UserInterface& ui,
                       platform::CModbusLxr& comm, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      store_(store),
      ui_(ui),
      comm_(comm),
      runDialog_([](QDialog& dialog) { return dialog.exec(); }),
      openAddress_([](const QString& address) { QDesktopServices::openUrl(QUrl(address)); }),
      chooseSaveFile_([this](const QString& filter, const QString& defaultSuffix,
                             const QString& suggestedPath) {
          // The dialog is built by hand so that a default suffix can be set: a name typed without
          // an extension gets it. A cancelled dialog gives an empty string.
          QFileDialog dialog(this);
          dialog.setAcceptMode(QFileDialog::AcceptSave);
          dialog.setNameFilter(filter);
          dialog.setDefaultSuffix(defaultSuffix);
          dialog.selectFile(suggestedPath);
          return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                     ? dialog.selectedFiles().front()
                     : QString();
      }),
      chooseCompareFile_([this](const QString& filter, const QString& folder) {
          return QFileDialog::getOpenFileName(this, QStringLiteral("Compare with file"), folder,
                                              filter);
      }),
      chooseProjectFile_([this](const QString& filter, const QString& folder) {
          return QFileDialog::getOpenFileName(this, tr("Open Project"), folder, filter);
      }),
      connection_(
          {store, ui, comm, session, runDialog_,
           [this](const char* text, const QString& tip) { chrome_->SetPortPane(text, tip); },
           [this] { return relayView(); }, this}),
      waitFeedback_(*statusBar(), connection_.portConnection(), [this] { UpdateCommandUi(); }),
      capture_(*this) {
    transfers_ = std::make_unique<TransferCommands>(TransferCommands::Context{
        session_, store_, ui_, comm_, capture_, storedAddress_,
        [this] { return connection_.IsOpen(); }, [this] { return relayView(); },
        [this] { return ProductionMode(); }, runDialog_, chooseSaveFile_, chooseCompareFile_,
        this});
    DownloadVerifier& verifier = transfers_->downloadVerifier();
    activity_ = std::make_unique<ActivityRecording>(
        platform::ActivityLogPath(),
        WindowActivitySources(
            connection_.portConnection(), store_, session_, [this] { return relayView(); },
            [this] { return ProductionMode(); }));
    // There is no view yet, so only the verifier is watched; OnViewMade calls this again with each
    // view.
    activity_->Watch(nullptr, verifier);
    chrome_ = new FrameChrome(*this, store_, [this] { UpdateCommandUi(); });
    // The connection was made before the chrome, so its first pane text is fetched here instead of
    // arriving through the callback.
    chrome_->SetPortPane(connection_.paneText(), QString());
    ConnectCommands();
    views_ = std::make_unique<ViewSwitching>(ViewSwitching::Context{
        *this, store_, session_, runDialog_,
        [this] {
            // The production mode is looked up when a download runs, not when the view is
            // made.
            pages::AutoDownload autoDownload{[this] { return ProductionMode(); },
                                             [this](int exitCode) {
                                                 // The hook is read at the moment of the call, so one
                                                 // set by SetAutoDownload after the page was made
                                                 // still counts. The test is needed because calling
                                                 // an empty std::function throws.
                                                 if (autoDownload_.quit) {
                                                     autoDownload_.quit(exitCode);
                                                 }
                                             }};
            return RelayPageContext{
                {comm_.session(), storedAddress_, ui_, capture_, &waitFeedback_},
                session_,
                session_.reportFields(),
                session_.documentLoading(),
                std::move(autoDownload)};
        },
        [this] { transfers_->downloadVerifier().Watch(nullptr); },
        [this](CRelayView& view) { OnViewMade(view); },
        [this](int type) {
            // The link follows the model first, so that the commands are then enabled for the port
            // as it stands afterwards.
            connection_.FollowModel(type);
            UpdateCommandUi();
        },
        [this](const QString& text) { chrome_->SetModelPane(text); },
        [this] { UpdateCommandUi(); }});
    // The log of what was done with relays, below the view until it is closed or hidden.
    activityDock_ = new ActivityLogDock(activity_->log(),
                                        platform::FileNameFromBytes(activity_->filePath()), this);
    addDockWidget(Qt::BottomDockWidgetArea, activityDock_);
    activityDock_->hide();
    activityDock_->AddMenuEntryAfter(action(C::kStatusBar));
    activity_->log().SetObserver(
        [this](const app::ActivityRecord& record) { activityDock_->Append(record); });
    BuildProjectTree();
    RetranslateUi();
    views_->ShowInitialView();
    // The window is not yet an observer of the session, so a title set while the first view was
    // made has not been reported and is shown here directly.
    ShowDocumentTitle();
    session_.AddObserver(*this);
    chrome_->StartClock();

    FitToAvailableArea();
    setAcceptDrops(true);
    UpdateCommandUi();
}

CMainFrame::~CMainFrame() {
    // From here on the session must not call into a window that is being taken apart.
    session_.RemoveObserver(*this);
    // The pages' transactions go before the link they are registered with closes.
    activity_->log().SetObserver({});
    // The verifier lets go of the setting page before that page is deleted with the view.
    transfers_->downloadVerifier().Watch(nullptr);
    // Taking the central widget hands its ownership over, so it can be deleted now. Left to the
    // base class destructor, the view would outlive members its pages were given, such as capture_
    // and waitFeedback_.
    delete takeCentralWidget();
    views_.reset();
    connection_.portConnection().Close();
}

void CMainFrame::ConnectCommands() {
    // The handlers below hold references to the parts themselves, so transfers_ must not be
    // replaced once the commands are connected.
    FrameConnection& link = connection_;
    TransferCommands& transfers = *transfers_;
    // Who runs each command; the view commands toggle their bars instead.
    const std::pair<C, std::function<void()>> handlers[] = {
        {C::kRelaySelect, [this] { OnFileNew(); }},
        {C::kOpen, [this] { OnFileOpen(); }},
        {C::kSave, [this] { OnFileSave(); }},
        {C::kSaveAs, [this] { OnFileSaveAs(); }},
        {C::kReportSave, [&transfers] { transfers.OnReportSave(); }},
        {C::kPortSettings, [&link] { link.OnPortSettings(); }},
        {C::kConnect, [&link] { link.OnConnect(); }},
        {C::kDisconnect, [&link] { link.OnDisconnect(); }},
        {C::kDownload, [&transfers] { transfers.OnDownload(); }},
        {C::kUpload, [&transfers] { transfers.OnUpload(); }},
        {C::kAbout, [this] { ShowAboutDialog(this); }},
        {C::kSupport, [this] { ShowSupportDialog(this); }},
        {C::kHomepage, [this] { OnHomepage(); }},
        {C::kCompareWithFile, [&transfers] { transfers.OnCompareWithFile(); }},
        {C::kCompareWithRelay, [&transfers] { transfers.OnCompareWithRelay(); }},
        {C::kRecordFolder, [&transfers] { transfers.OnRecordFolder(); }},
        {C::kReadFault, [&transfers] { transfers.OnReadFault(); }},
        {C::kExportReportsPdf, [&transfers] { transfers.OnExportReportsPdf(); }},
        {C::kPrintReports, [&transfers] { transfers.OnPrintReports(); }},
        {C::kOpenProject, [this] { OnOpenProject(); }},
    };
    for (const auto& [id, run] : handlers) {
        // Each connection keeps its own copy of the handler, since the table is gone when this
        // method returns. The refresh after the handler means that no handler needs to call
        // UpdateCommandUi itself.
        connect(action(id), &QAction::triggered, this, [this, run = run] {
            run();
            UpdateCommandUi();
        });
    }
    // Exit takes the same way as the window's close button, through closeEvent, so a modified
    // document is asked about here too.
    connect(action(C::kExit), &QAction::triggered, this, &QWidget::close);
    // A stored choice, off until the user turns it on.
    QAction* verify = action(C::kVerifyAfterDownload);
    verify->setCheckable(true);
    // The stored choice is set before the signal is connected; otherwise restoring it would write
    // it straight back to the settings.
    verify->setChecked(transfers.downloadVerifier().Enabled());
    connect(verify, &QAction::toggled, this,
            [&transfers](bool on) { transfers.downloadVerifier().SetEnabled(on); });
    ConnectEditCommands(*this, chrome_->actions());
}

// Runs for each new view, so the verifier, the log and the edit commands move on to its pages. A
// changed setting is passed to the session, and a change of page only refreshes the commands.
void CMainFrame::OnViewMade(CRelayView& view) {
    transfers_->downloadVerifier().Watch(view.settingPage());
    activity_->Watch(&view, transfers_->downloadVerifier());
    connect(&view, &CRelayView::activePageChanged, this, &CMainFrame::UpdateCommandUi);
    connect(&view, &CRelayView::settingChanged, this, [this] { session_.NotifySettingChanged(); });
    FollowEditCommands(*this, view);
}

bool CMainFrame::ProductionMode() const {
    // Without a hook the mode is off.
    return autoDownload_.isStarted && autoDownload_.isStarted();
}

void CMainFrame::RetranslateUi() {
    chrome_->Retranslate();
    ShowDocumentTitle();
}

void CMainFrame::changeEvent(QEvent* event) {
    // The chrome is made in the constructor's body; a language change may come before.
    if (event->type() == QEvent::LanguageChange && chrome_ != nullptr) {
        RetranslateUi();
    }
    QMainWindow::changeEvent(event);
}

void CMainFrame::FitToAvailableArea() {
    // A window without a screen keeps its place and size.
    const QScreen* shown = screen();
    if (shown == nullptr) {
        return;
    }
    const QRect area = shown->availableGeometry();
    // Before the window is shown its frame is unknown (no margins); after, they are taken off.
    const QSize frame = frameGeometry().size() - geometry().size();
    // move() places the outer corner of the frame, while resize() sets the size inside it, so only
    // the size has the frame taken off. With an available area of 1920 x 1040 and a frame adding
    // 16 x 39, the window is resized to 1904 x 1001.
    move(area.topLeft());
    resize(area.size() - frame);
    // The size is read back, not taken from the request, because size limits may have changed it;
    // FitOnceFramed compares with what the window really got.
    fittedSize_ = size();
    if (frame.isNull()) {
        fittedWithoutFrame_ = true;
    }
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The frame may first be seen at a show, a move or a resize, so all three handlers ask, and
    // the base class has dealt with the event before they do.
    FitOnceFramed();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    FitOnceFramed();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FitOnceFramed();
}

void CMainFrame::FitOnceFramed() {
    // Only a fit made without the frame is redone, and only while nobody has sized the window
    // otherwise since; without a frame (offscreen, or no window manager) the first fit stands.
    if (!fittedWithoutFrame_ || !isVisible() || frameGeometry().size() == geometry().size()) {
        return;
    }
    // Cleared before the fit, because the move and resize made there come back into this method
    // through the event handlers. It is also cleared when the size no longer matches, so a window
    // the user has resized is not refitted later.
    fittedWithoutFrame_ = false;
    if (size() == fittedSize_ && !isMaximized() && !isFullScreen()) {
        FitToAvailableArea();
    }
}

void CMainFrame::ShowDocumentTitle() {
    // A new document's title is the framework's word for untitled, in the window's language.
    const std::string& title = session_.document().title();
    setWindowTitle(QString::fromStdString(
        app::FrameWindowTitle(title == app::kUntitledTitle ? TrUtf8(title) : title)));
}

void CMainFrame::OnDocumentTitleChanged(const std::string&) {
    // The title passed in is ignored and read again from the document, so the document must
    // already hold the new one when observers are told.
    ShowDocumentTitle();
}

void CMainFrame::OnRecentFilesChanged(const std::vector<std::string>& paths) {
    QStringList shown;
    for (const std::string& path : paths) {
        shown.append(platform::FileNameFromBytes(path));
    }
    // The menu hands back the path as shown, which is turned into bytes again for the document.
    // These entries are not in the command table, so they refresh the commands themselves.
    chrome_->SetRecentFiles(shown, [this](const QString& path) {
        if (app::DocumentCommands* document = session_.documentCommands()) {
            document->OpenFile(platform::FileNameToBytes(path));
        }
        UpdateCommandUi();
    });
}

CRelayView* CMainFrame::relayView() const {
    // Gives null while there is no central widget or when it is not a relay view; callers have to
    // test for it.
    return qobject_cast<CRelayView*>(centralWidget());
}

app::ShellState CMainFrame::shellState() const {
    app::ShellState state;
    state.relayType = session_.relayType();
    const CRelayView* view = relayView();
    if (view != nullptr) {
        state.activePage = view->activePage();
    }
    state.portOpen = connection_.IsOpen();
    // Counted from the menu's own entries, so it is right only after SetRecentFiles has run.
    state.recentFileCount = static_cast<int>(chrome_->recentFileActions().size());
    state.waiting = waitFeedback_.IsWaiting();
    // The view may be null here as well.
    FillEditState(view, session_, state);
    return state;
}

void CMainFrame::UpdateCommandUi() {
    // The state is taken once, so the pane, the Status page and the menus all follow the same
    // reading of the port.
    const app::ShellState state = shellState();
    // The port also closes without Disconnect (the Status page lets a silent relay go, an
    // adapter is pulled out): the pane follows, as the menus do.
    connection_.FollowPort(state.portOpen);
    // So does the Status page, whose readings end with the port.
    if (CRelayView* view = relayView()) {
        view->statusPage()->FollowPort(state.portOpen);
    }
    chrome_->Enable(state, ProductionMode());
}

// ---- the settings document's commands

void CMainFrame::OnFileNew() {
    // The document's new-document path asks to save a modified document, then for the model.
    if (app::DocumentCommands* document = session_.documentCommands()) {
        document->FileNew();
    } else {
        // Without document commands nobody can ask about saving, so the session goes straight to
        // the choice of relay.
        session_.SelectRelay();
    }
}

void CMainFrame::OnFileOpen() {
    // Unlike New, the Open and Save commands have no fallback and do nothing without document
    // commands.
    if (app::DocumentCommands* document = session_.documentCommands()) {
        document->FileOpen();
    }
}

void CMainFrame::OnFileSave() {
    if (app::DocumentCommands* document = session_.documentCommands()) {
        document->FileSave();
    }
}

void CMainFrame::OnFileSaveAs() {
    if (app::DocumentCommands* document = session_.documentCommands()) {
        document->FileSaveAs();
    }
}

// ---- the substation project

void CMainFrame::BuildProjectTree() {
    projectDock_ = new ProjectTreeDock(this);
    addDockWidget(Qt::LeftDockWidgetArea, projectDock_);
    projectDock_->hide();
    projectDock_->SetOnRelayChosen(
        [this](const app::ProjectRelay& relay) { OpenProjectRelay(relay); });
}

void CMainFrame::OnOpenProject() {
    const QString path =
        chooseProjectFile_(tr("Substation projects (*.toml)"), DocumentFolder(session_));
    // An empty path means the dialog was cancelled, and the command ends without a message.
    if (!path.isEmpty()) {
        OpenProject(path);
    }
}

bool CMainFrame::OpenProject(const QString& path) {
    std::string error;
    // On refusal the dock fills in the error text, which goes into the message as its detail.
    if (projectDock_->Open(platform::FileNameToBytes(path), error)) {
        return true;
    }
    ui_.ShowMessage(
        ui::Message{"The project was not opened.", "Project", ui::MessageIcon::kStop, error});
    return false;
}

void CMainFrame::OpenProjectRelay(const app::ProjectRelay& relay) {
    // The settings file is opened first: if that is refused, the open port and the stored link
    // stay as they were.
    app::DocumentCommands* document = session_.documentCommands();
    if (document == nullptr || !document->OpenFile(relay.settingsPath)) {
        return;
    }
    // As the port dialog's OK: the port closes, and the user connects to the relay's link.
    connection_.CloseForAnotherLink();
    app::PortSettingsForm form(store_);
    // The form takes the address as text, as it would be typed, so an address of 5 is passed as
    // "5".
    const auto result = form.Accept(app::LinkChoice(relay.link), std::to_string(relay.address));
    // If the form does not accept the link, the channel keeps its configuration, but the port is
    // already closed by then.
    if (result.accepted) {
        comm_.channel().Configure(result.portConfig);
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first of several dragged files is looked at. Accepting here is what makes Qt
    // deliver the drop at all.
    if (session_.documentCommands() != nullptr && !urls.isEmpty() && urls.front().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    app::DocumentCommands* document = session_.documentCommands();
    // The conditions are tested again, since the drop is a separate event with its own data.
    if (document == nullptr || urls.isEmpty() || !urls.front().isLocalFile()) {
        return;
    }
    event->acceptProposedAction();
    // The drag may have started in another program that still has the focus, so this window is
    // brought forward before the file is opened.
    activateWindow();
    document->OpenFile(platform::FileNameToBytes(platform::LocalFileOf(urls.front())));
    // A drop does not pass through the command table, so the refresh made there has to be done
    // here.
    UpdateCommandUi();
}

void CMainFrame::OnHomepage() {
    openAddress_(HomePageAddress());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // SaveModified giving false keeps the window open. Without document commands there is nothing
    // to ask, and the window closes at once.
    if (app::DocumentCommands* document = session_.documentCommands();
        document != nullptr && !document->SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace mzr::gui
