#include "gui/app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMoveEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <ctime>

#include "app/connect_plan.h"
#include "app/document_texts.h"
#include "app/port_settings.h"
#include "app/project_tree.h"
#include "app/relay_catalogue.h"
#include "app/shell_texts.h"
#include "comm/open_error.h"
#include "files/file_name.h"
#include "gui/app/activity_log_dock.h"
#include "gui/app/activity_recording.h"
#include "gui/app/command_icons.h"
#include "gui/app/compare_commands.h"
#include "gui/app/edit_commands.h"
#include "gui/app/file_dialog_start.h"
#include "gui/app/framework_profile.h"
#include "gui/app/help_dialogs.h"
#include "gui/app/language_menu.h"
#include "gui/app/project_tree_dock.h"
#include "gui/app/report_batch.h"
#include "gui/app/set_mzr_series_view.h"
#include "gui/app/shell_log.h"
#include "gui/app/translation.h"
#include "gui/comm/port_dlg.h"
#include "gui/comm/serial_device_scan.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/report_page.h"
#include "gui/pages/setting_page.h"
#include "gui/pages/status_page.h"
#include "models/model_catalogue.h"
#include "pages/report_file.h"
#include "pages/report_print.h"
#include "runtime/local_time.h"
#include "serial/modbus_lxr.h"
#include "ui/user_interface.h"

namespace mzr::gui {
namespace {

using C = app::CommandId;

// Every text the window shows is the core's, in the language the window speaks.
QString Text(std::string_view text) {
    return Tr(text);
}

struct Handler {
    C id;
    void (CMainFrame::*run)();
};

// Which member runs each command; the view commands toggle their bars instead.
constexpr Handler kHandlers[] = {
    {C::kRelaySelect, &CMainFrame::OnFileNew},
    {C::kOpen, &CMainFrame::OnFileOpen},
    {C::kSave, &CMainFrame::OnFileSave},
    {C::kSaveAs, &CMainFrame::OnFileSaveAs},
    {C::kReportSave, &CMainFrame::OnReportSave},
    {C::kPortSettings, &CMainFrame::OnPortSettings},
    {C::kConnect, &CMainFrame::OnConnect},
    {C::kDisconnect, &CMainFrame::OnDisconnect},
    {C::kDownload, &CMainFrame::OnDownload},
    {C::kUpload, &CMainFrame::OnUpload},
    {C::kAbout, &CMainFrame::OnAbout},
    {C::kSupport, &CMainFrame::OnSupport},
    {C::kHomepage, &CMainFrame::OnHomepage},
    {C::kCompareWithFile, &CMainFrame::OnCompareWithFile},
    {C::kCompareWithRelay, &CMainFrame::OnCompareWithRelay},
    {C::kRecordFolder, &CMainFrame::OnRecordFolder},
    {C::kReadFault, &CMainFrame::OnReadFault},
    {C::kExportReportsPdf, &CMainFrame::OnExportReportsPdf},
    {C::kPrintReports, &CMainFrame::OnPrintReports},
    {C::kOpenProject, &CMainFrame::OnOpenProject},
};

// The keys of the commands. The resources' own accelerators (Ctrl+N, Ctrl+O, Ctrl+S) stay in
// every mode; the keys of the link commands are for the engineer at the keyboard, and are
// taken away once the production mode runs, whose downloads ask nothing.
struct Shortcut {
    C id;
    QKeyCombination key;
    bool resourceAccelerator;
};
constexpr Shortcut kShortcuts[] = {
    {C::kRelaySelect, Qt::CTRL | Qt::Key_N, true},
    {C::kOpen, Qt::CTRL | Qt::Key_O, true},
    {C::kSave, Qt::CTRL | Qt::Key_S, true},
    {C::kConnect, QKeyCombination(Qt::Key_F5), false},
    {C::kDisconnect, Qt::SHIFT | Qt::Key_F5, false},
    {C::kDownload, QKeyCombination(Qt::Key_F7), false},
    {C::kUpload, QKeyCombination(Qt::Key_F8), false},
    {C::kReadFault, QKeyCombination(Qt::Key_F9), false},
};

QKeySequence ShortcutOf(C id, bool productionMode) {
    for (const Shortcut& shortcut : kShortcuts) {
        if (shortcut.id == id && (shortcut.resourceAccelerator || !productionMode)) {
            return QKeySequence(shortcut.key);
        }
    }
    return {};
}

// A stored setting that Connect must not use (a slave address outside 1..254) is said, and
// nothing is opened or sent.
bool ShowRefusal(ui::UserInterface& ui, const app::ConnectPlan& plan) {
    if (!plan.refusal) {
        return false;
    }
    ui.ShowMessage(ui::Message{comm::kOpenPortFailedText, app::kComportCaption,
                               ui::MessageIcon::kStop, *plan.refusal});
    return true;
}

}  // namespace

CMainFrame::CMainFrame(app::Session& session, store::SettingsStore& store, ui::UserInterface& ui,
                       platform::CModbusLxr& comm, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      store_(store),
      ui_(ui),
      comm_(comm),
      connection_(comm),
      waitFeedback_(*statusBar(), connection_, [this] { UpdateCommandUi(); }),
      relaySelectDialog_(store, this),
      capture_(*this),
      runDialog_([](QDialog& dialog) { return dialog.exec(); }),
      openAddress_([](const QString& address) { QDesktopServices::openUrl(QUrl(address)); }),
      chooseSaveFile_([this](const QString& filter, const QString& defaultSuffix,
                             const QString& suggestedPath) {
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
      }) {
    reportBatch_ = new ReportBatch(session_, ui_, this);
    verifier_ = new DownloadVerifier(
        {comm_.channel(), comm_.session(), store_, ui_, capture_,
         [this] { return comm_.channel().PortName(); },
         [this] { return session_.document().title(); },
         [this] {
             const app::DocumentCommands* document = session_.documentCommands();
             return session_.document().IsModified() ||
                    (session_.document().HasSavedFile() &&
                     (document == nullptr || document->UnchangedFileSha256().empty()));
         },
         [this] {
             const app::DocumentCommands* document = session_.documentCommands();
             return document != nullptr ? document->UnchangedFileSha256() : std::string();
         },
         [this] { return autoDownload_.isStarted && autoDownload_.isStarted(); }},
        this);
    activity_ = std::make_unique<ActivityRecording>(
        platform::ActivityLogPath(),
        WindowActivitySources(
            connection_, store_, session_, [this] { return relayView(); },
            [this] { return autoDownload_.isStarted && autoDownload_.isStarted(); }));
    activity_->Watch(nullptr, *verifier_);
    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    // The log of what was done with relays, below the view until it is closed or hidden.
    activityDock_ = new ActivityLogDock(activity_->log(),
                                        platform::FileNameFromBytes(activity_->filePath()), this);
    addDockWidget(Qt::BottomDockWidgetArea, activityDock_);
    activityDock_->hide();
    activityDock_->AddMenuEntryAfter(actions_[C::kStatusBar]);
    activity_->log().SetObserver(
        [this](const app::ActivityRecord& record) { activityDock_->Append(record); });
    BuildProjectTree();
    RetranslateUi();
    ShowInitialView();
    ShowDocumentTitle();
    session_.AddObserver(*this);
    session_.RegisterRelaySelector(*this);

    // The clock shows at once and then every second.
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &CMainFrame::OnClockTick);
    clock_->start();
    OnClockTick();

    FitToAvailableArea();
    setAcceptDrops(true);
    UpdateCommandUi();
}

CMainFrame::~CMainFrame() {
    session_.UnregisterRelaySelector(*this);
    session_.RemoveObserver(*this);
    // The pages' transactions go before the link they are registered with closes.
    activity_->log().SetObserver({});
    verifier_->Watch(nullptr);
    delete takeCentralWidget();
    connection_.Close();
}

void CMainFrame::BuildActions() {
    for (const auto& entry : app::ShellCommands()) {
        auto* action = new QAction(this);
        action->setShortcut(ShortcutOf(entry.id, false));
        action->setIcon(CommandIcon(entry.id, *style()));
        action->setData(static_cast<int>(entry.id));
        actions_[entry.id] = action;
    }
    for (const auto& handler : kHandlers) {
        connect(actions_[handler.id], &QAction::triggered, this, [this, run = handler.run] {
            (this->*run)();
            UpdateCommandUi();
        });
    }
    connect(actions_[C::kExit], &QAction::triggered, this, &QWidget::close);
    // A stored choice, off until the user turns it on.
    QAction* verify = actions_[C::kVerifyAfterDownload];
    verify->setCheckable(true);
    verify->setChecked(verifier_->Enabled());
    connect(verify, &QAction::toggled, this, [this](bool on) { verifier_->SetEnabled(on); });
    ConnectEditCommands(*this, actions_);
}

void CMainFrame::BuildMenus() {
    for (const auto& menuEntry : app::ShellMenus()) {
        QMenu* menu = menuBar()->addMenu(QString());
        menus_.push_back({menu, menuEntry.title});
        for (const auto& item : menuEntry.items) {
            if (item) {
                menu->addAction(actions_[*item]);
                if (*item == C::kRecentFile) {
                    fileMenu_ = menu;
                }
            } else {
                menu->addSeparator();
            }
        }
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
        // The menu of the bars ends with the languages.
        if (!menuEntry.items.empty() && menuEntry.items.back() == C::kStatusBar) {
            languageMenu_ = new LanguageMenu(*menu, store_);
        }
    }
}

void CMainFrame::RetranslateUi() {
    for (const auto& entry : app::ShellCommands()) {
        QAction* action = actions_[entry.id];
        action->setText(Text(entry.menuText));
        action->setStatusTip(Text(entry.prompt));
        action->setToolTip(entry.tooltip.empty() ? QString() : Text(entry.tooltip));
    }
    for (const auto& [menu, title] : menus_) {
        menu->setTitle(Text(title));
    }
    if (languageMenu_ != nullptr) {
        languageMenu_->Retranslate();
    }
    if (panes_[0] != nullptr) {
        panes_[0]->setText(Text(app::kReadyText));
    }
    if (panes_[2] != nullptr && portPaneText_ != nullptr) {
        panes_[2]->setText(Text(portPaneText_));
    }
    ShowDocumentTitle();
}

void CMainFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QMainWindow::changeEvent(event);
}

void CMainFrame::BuildToolBar() {
    toolBar_ = addToolBar(QStringLiteral("toolbar"));
    toolBar_->setObjectName(QStringLiteral("toolbar"));
    toolBar_->setIconSize(QSize(16, 16));
    for (const auto& item : app::ShellToolbar()) {
        if (item) {
            toolBar_->addAction(actions_[*item]);
        } else {
            toolBar_->addSeparator();
        }
    }
    // "도구 모음" and "상태 표시줄" show and hide their bars, checked while shown.
    const std::pair<C, QWidget*> bars[] = {{C::kToolbar, toolBar_}, {C::kStatusBar, statusBar()}};
    for (const auto& [id, bar] : bars) {
        QAction* toggle = actions_[id];
        toggle->setCheckable(true);
        toggle->setChecked(true);
        connect(toggle, &QAction::toggled, bar, &QWidget::setVisible);
    }
}

void CMainFrame::BuildStatusBar() {
    // Pane 0 stretches; the others are as wide as their indicator texts.
    panes_[0] = new QLabel(Text(app::kReadyText), this);
    statusBar()->addWidget(panes_[0], 1);
    const char* widthTexts[] = {app::kModelPaneWidthText, app::kPortPaneWidthText,
                                app::kClockPaneWidthText};
    for (int i = 1; i <= 3; ++i) {
        auto* label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(
            label->fontMetrics().horizontalAdvance(QString::fromUtf8(widthTexts[i - 1])) + 12);
        statusBar()->addPermanentWidget(label);
        panes_[i] = label;
    }
    portPaneText_ = app::kPortCloseAtStartText;
    panes_[2]->setText(Text(portPaneText_));
}

void CMainFrame::ShowInitialView() {
    auto* view = new CSetMZRSeriesView(this);
    connect(view, &CSetMZRSeriesView::clicked, this, &CMainFrame::OnInitialViewClicked);
    setCentralWidget(view);
}

void CMainFrame::OnInitialViewClicked() {
    // The document's new-document path, which asks for the model (no save question: nothing
    // can have changed while the initial view is shown).
    if (app::DocumentCommands* document = session_.documentCommands()) {
        document->NewDocument();
    } else {
        SelectRelay();
    }
    UpdateCommandUi();
}

void CMainFrame::OnClockTick() {
    const std::optional<std::tm> local = LocalTime(std::time(nullptr));
    panes_[3]->setText(QString::fromStdString(app::ClockText(local ? &*local : nullptr)));
    // The port can also close under the program (an adapter pulled out).
    UpdateCommandUi();
}

void CMainFrame::FitToAvailableArea() {
    const QScreen* shown = screen();
    if (shown == nullptr) {
        return;
    }
    const QRect area = shown->availableGeometry();
    // Before the window is shown its frame is unknown (no margins); after, they are taken off.
    const QSize frame = frameGeometry().size() - geometry().size();
    move(area.topLeft());
    resize(area.size() - frame);
    fittedSize_ = size();
    if (frame.isNull()) {
        fittedWithoutFrame_ = true;
    }
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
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
    ShowDocumentTitle();
}

void CMainFrame::OnRelayTypeChanged(int type) {
    SwitchRelayView(type);
    if (session_.documentLoading()) {
        // A file's model becomes the selection the dialog offers next.
        relaySelectDialog_.SetSelection(type);
    }
}

void CMainFrame::OnRecentFilesChanged(const std::vector<std::string>& paths) {
    QStringList shown;
    for (const std::string& path : paths) {
        shown.append(platform::FileNameFromBytes(path));
    }
    SetRecentFiles(shown);
}

QWidget* CMainFrame::currentView() const {
    return centralWidget();
}

CRelayView* CMainFrame::relayView() const {
    return qobject_cast<CRelayView*>(centralWidget());
}

app::ShellState CMainFrame::shellState() const {
    app::ShellState state;
    state.relayType = session_.relayType();
    if (const CRelayView* view = relayView()) {
        state.activePage = view->activePage();
    }
    state.portOpen = connection_.IsOpen();
    state.recentFileCount = static_cast<int>(recentFileActions_.size());
    state.waiting = waitFeedback_.IsWaiting();
    FillEditState(relayView(), session_, state);
    return state;
}

void CMainFrame::UpdateCommandUi() {
    const app::ShellState state = shellState();
    // The port also closes without Disconnect (the Status page lets a silent relay go, an
    // adapter is pulled out): the pane follows, as the menus do.
    if (!state.portOpen && portPaneText_ != nullptr &&
        std::string_view(portPaneText_) == app::kPortOpenText) {
        SetPortPane(app::kPortCloseText);
    }
    // So does the Status page, whose readings end with the port.
    if (CRelayView* view = relayView()) {
        view->statusPage()->FollowPort(state.portOpen);
    }
    for (const auto& [id, action] : actions_) {
        action->setEnabled(app::IsCommandEnabled(id, state));
    }
    const bool productionMode = autoDownload_.isStarted && autoDownload_.isStarted();
    if (productionMode != productionShortcuts_) {
        productionShortcuts_ = productionMode;
        for (const auto& [id, action] : actions_) {
            action->setShortcut(ShortcutOf(id, productionMode));
        }
    }
}

QAction* CMainFrame::action(app::CommandId id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QList<QAction*> CMainFrame::languageActions() const {
    return languageMenu_ != nullptr ? languageMenu_->choices() : QList<QAction*>();
}

QLabel* CMainFrame::pane(int index) const {
    return index >= 0 && index < 4 ? panes_[index] : nullptr;
}

QString CMainFrame::paneText(int index) const {
    if (index == 0 && !statusBar()->currentMessage().isEmpty()) {
        return statusBar()->currentMessage();
    }
    const QLabel* label = pane(index);
    return label ? label->text() : QString();
}

void CMainFrame::SetPortPane(const char* text) {
    portPaneText_ = text;
    panes_[2]->setText(Text(text));
    panes_[2]->setToolTip(connection_.Description());
}

// ---- the port

void CMainFrame::ShowOpenFailure() {
    ui_.ShowMessage(ui::Message{comm::kOpenPortFailedText, app::kComportCaption,
                                ui::MessageIcon::kStop,
                                comm::DescribeOpenFailure(connection_.LastFailure())});
}

void CMainFrame::OpenPort() {
    const app::ConnectPlan plan = app::PlanConnect(store_);
    if (ShowRefusal(ui_, plan)) {
        return;
    }
    if (!connection_.Open(plan, app::VirtualRelayType(session_.relayType()))) {
        ShowOpenFailure();
    }
}

void CMainFrame::OnConnect() {
    OpenPort();
    if (connection_.IsOpen()) {
        SetPortPane(app::kPortOpenText);
        // An active Status page runs its entry logic again, so that its readings come without
        // leaving it.
        CRelayView* view = relayView();
        if (view != nullptr && view->activePage() == app::RelayPage::kStatus) {
            view->statusPage()->OnSetActive();
        }
    }
}

void CMainFrame::OnDisconnect() {
    connection_.Close();
    SetPortPane(app::kPortCloseText);
}

void CMainFrame::OnPortSettings() {
    CPortDlg dialog(store_, ui_, ScanSerialDevices(), this);
    if (runDialog_(dialog) != QDialog::Accepted) {
        return;
    }
    if (connection_.IsOpen()) {
        connection_.Close();
    }
    // Not reopened: the user connects again.
    comm_.channel().Configure(dialog.portConfig());
}

void CMainFrame::FollowModelWithVirtualRelay(int type) {
    // A virtual relay plays the model being edited: when the model changes, so does the relay.
    if (connection_.virtualRelayType() == 0 || connection_.virtualRelayType() == type) {
        return;
    }
    const app::ConnectPlan plan = app::PlanConnect(store_);
    if (ShowRefusal(ui_, plan)) {
        connection_.Close();
        SetPortPane(app::kPortCloseText);
        return;
    }
    if (!connection_.Open(plan, type)) {
        ShowOpenFailure();
        SetPortPane(app::kPortCloseText);
        return;
    }
    SetPortPane(app::kPortOpenText);
}

// ---- relay selection and views

int CMainFrame::SelectRelay() {
    if (runDialog_(relaySelectDialog_) != QDialog::Accepted) {
        return 0;
    }
    // The session tells the window, which switches the view.
    session_.SetRelayType(relaySelectDialog_.selectedType());
    UpdateCommandUi();
    return 1;
}

void CMainFrame::SwitchRelayView(int type) {
    const auto entry = app::FindRelayModel(type);
    if (!entry) {
        return;
    }
    // The old view (and with it its pages and their transactions) goes first, so that it
    // never sees the new view's pages register.
    verifier_->Watch(nullptr);
    delete takeCentralWidget();
    setCentralWidget(MakeRelayView(type));
    panes_[1]->setText(Text(app::StatusBarModelText(type)));
    // A file being read keeps its own title, which the title rule starts from.
    if (app::SelectionSetsTitle(type) && !session_.documentLoading()) {
        session_.SetDocumentTitle(std::string(entry->modelName));
    }
    // The view's first update follows the switch; the document settles the title in it.
    if (const CRelayView* view = relayView()) {
        session_.NotifyRelayViewMade(view->model().titleRule, view->model().modelName);
    }
    FollowModelWithVirtualRelay(type);
    UpdateCommandUi();
}

// `type` is one of the catalogue (SwitchRelayView checks it), and every type there has its
// description.
QWidget* CMainFrame::MakeRelayView(int type) {
    const models::ModelDescription* model = models::FindModelDescription(type);
    // The production mode is looked up when a download runs, not when the view is made.
    pages::AutoDownload autoDownload{
        [this] { return autoDownload_.isStarted && autoDownload_.isStarted(); },
        [this](int exitCode) {
            if (autoDownload_.quit) {
                autoDownload_.quit(exitCode);
            }
        }};
    const RelayPageContext context{{comm_.session(), storedAddress_, ui_, capture_, &waitFeedback_},
                                   session_,
                                   session_.reportFields(),
                                   session_.documentLoading(),
                                   std::move(autoDownload)};
    auto* view = new CRelayView(*model, context, this);
    verifier_->Watch(view->settingPage());
    activity_->Watch(view, *verifier_);
    connect(view, &CRelayView::activePageChanged, this, &CMainFrame::UpdateCommandUi);
    connect(view, &CRelayView::settingChanged, this, [this] { session_.NotifySettingChanged(); });
    FollowEditCommands(*this, *view);
    if (model->switches.identifiedVariantIsModelName) {
        // MZR-TH: the model pane shows the variant the last Setting-page check found, from
        // that check on and whenever the Status page's own check matches.
        connect(view->settingPage(), &CSettingPage::deviceIdentified, this,
                [this](const QString& variant) { panes_[1]->setText(variant); });
        connect(view->statusPage(), &CStatusPage::deviceMatched, this, [this] {
            panes_[1]->setText(QString::fromStdString(session_.reportFields().modelName));
        });
    }
    return view;
}

// ---- the settings document's commands

void CMainFrame::OnFileNew() {
    // The document's new-document path asks to save a modified document, then for the model.
    if (app::DocumentCommands* document = session_.documentCommands()) {
        document->FileNew();
    } else {
        SelectRelay();
    }
}

void CMainFrame::OnFileOpen() {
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
    chooseProjectFile_ = [this](const QString& filter, const QString& folder) {
        return QFileDialog::getOpenFileName(this, tr("Open Project"), folder, filter);
    };
}

void CMainFrame::OnOpenProject() {
    const QString path =
        chooseProjectFile_(tr("Substation projects (*.toml)"), DocumentFolder(session_));
    if (!path.isEmpty()) {
        OpenProject(path);
    }
}

bool CMainFrame::OpenProject(const QString& path) {
    std::string error;
    if (projectDock_->Open(platform::FileNameToBytes(path), error)) {
        return true;
    }
    ui_.ShowMessage(
        ui::Message{"The project was not opened.", "Project", ui::MessageIcon::kStop, error});
    return false;
}

void CMainFrame::OpenProjectRelay(const app::ProjectRelay& relay) {
    app::DocumentCommands* document = session_.documentCommands();
    if (document == nullptr || !document->OpenFile(relay.settingsPath)) {
        return;
    }
    // As the port dialog's OK: the port closes, and the user connects to the relay's link.
    if (connection_.IsOpen()) {
        connection_.Close();
        SetPortPane(app::kPortCloseText);
    }
    app::PortSettingsForm form(store_);
    const auto result = form.Accept(app::LinkChoice(relay.link), std::to_string(relay.address));
    if (result.accepted) {
        comm_.channel().Configure(result.portConfig);
    }
}

void CMainFrame::SetRecentFiles(const QStringList& paths) {
    if (fileMenu_ == nullptr) {
        return;
    }
    for (QAction* old : recentFileActions_) {
        fileMenu_->removeAction(old);
        old->deleteLater();
    }
    recentFileActions_.clear();
    QAction* placeholder = actions_[C::kRecentFile];
    // The disabled "최근에 사용한 파일" stands in while the list is empty.
    placeholder->setVisible(paths.isEmpty());
    int number = 0;
    for (const QString& path : paths) {
        ++number;
        auto* entry = new QAction(
            QStringLiteral("&%1 %2").arg(number).arg(QDir::toNativeSeparators(path)), fileMenu_);
        entry->setStatusTip(placeholder->statusTip());
        connect(entry, &QAction::triggered, this, [this, path] {
            if (app::DocumentCommands* document = session_.documentCommands()) {
                document->OpenFile(platform::FileNameToBytes(path));
            }
            UpdateCommandUi();
        });
        fileMenu_->insertAction(placeholder, entry);
        recentFileActions_.append(entry);
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (session_.documentCommands() != nullptr && !urls.isEmpty() && urls.front().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    app::DocumentCommands* document = session_.documentCommands();
    if (document == nullptr || urls.isEmpty() || !urls.front().isLocalFile()) {
        return;
    }
    event->acceptProposedAction();
    activateWindow();
    document->OpenFile(platform::FileNameToBytes(platform::LocalFileOf(urls.front())));
    UpdateCommandUi();
}

void CMainFrame::OnDownload() {
    if (!connection_.IsOpen() || !verifier_->RecordFolderReady()) {
        return;
    }
    // The capture is released by the transaction when it ends.
    capture_.Acquire();
    if (!session_.StartDownload()) {
        capture_.Release();
        qCInfo(lcShell) << "PC -> Relay: no Setting page in the view of type"
                        << session_.relayType();
    }
}

void CMainFrame::OnUpload() {
    if (!connection_.IsOpen()) {
        return;
    }
    capture_.Acquire();
    if (!session_.StartUpload()) {
        capture_.Release();
        qCInfo(lcShell) << "Relay -> PC: no Setting page in the view of type"
                        << session_.relayType();
    }
}

void CMainFrame::OnReadFault() {
    CRelayView* view = relayView();
    if (!connection_.IsOpen() || view == nullptr || view->activePage() != app::RelayPage::kStatus) {
        return;
    }
    // As the button's click: nothing while the button is disabled (a transaction runs).
    view->statusPage()->readButton()->click();
}

void CMainFrame::OnCompareWithFile() {
    CRelayView* view = relayView();
    if (view == nullptr || view->settingPage() == nullptr) {
        return;
    }
    CompareWithFile(*view->settingPage(),
                    chooseCompareFile_(Text(app::kDocumentFilter), DocumentFolder(session_)), ui_,
                    runDialog_, this);
}

void CMainFrame::OnCompareWithRelay() {
    CRelayView* view = relayView();
    if (!connection_.IsOpen() || view == nullptr || view->settingPage() == nullptr) {
        return;
    }
    CompareWithRelay(*view->settingPage(), comm_.channel(),
                     {comm_.session(), storedAddress_, ui_, capture_}, runDialog_, this);
}

void CMainFrame::OnRecordFolder() {
    // Cancel keeps the folder as it was.
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("As-left record folder"),
                                          QString::fromStdString(verifier_->RecordFolder()));
    if (!folder.isEmpty()) {
        verifier_->SetRecordFolder(QFile::encodeName(folder).toStdString());
    }
}

void CMainFrame::OnReportSave() {
    CRelayView* view = relayView();
    if (view == nullptr || view->activePage() != app::RelayPage::kReport) {
        return;
    }
    // "MZR-A01 plant.txt" beside plant.mzr, named as the PDF export names its file.
    const QString suggested = InDocumentFolder(
        session_,
        QString::fromStdString(pages::SuggestedReportFileName(
            view->model().modelName, session_.document().title(), app::kUntitledTitle, ".txt")));
    const QString path = chooseSaveFile_(Text(pages::kReportFileFilter),
                                         Text(pages::kReportDefaultSuffix), suggested);
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!view->reportPage()->SaveTo(path, error)) {
        const pages::MessageText& failed = pages::kReportSaveFailed;
        // The reason names the file already: "cannot write PATH: No space left on device".
        ui_.ShowMessage(ui::Message{std::string(failed.text), std::string(failed.caption),
                                    failed.icon, error.toStdString()});
    }
}

void CMainFrame::OnExportReportsPdf() {
    reportBatch_->ExportPdf();
}

void CMainFrame::OnPrintReports() {
    reportBatch_->Print();
}

void CMainFrame::OnSupport() {
    ShowSupportDialog(this);
}

void CMainFrame::OnHomepage() {
    openAddress_(HomePageAddress());
}

void CMainFrame::OnAbout() {
    ShowAboutDialog(this);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (app::DocumentCommands* document = session_.documentCommands();
        document != nullptr && !document->SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace mzr::gui
