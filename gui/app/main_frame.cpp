#include "gui/app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <ctime>

#include "app/connect_plan.h"
#include "app/relay_catalogue.h"
#include "app/shell_texts.h"
#include "app/user_interface.h"
#include "comm/open_error.h"
#include "gui/app/command_icons.h"
#include "gui/app/framework_profile.h"
#include "gui/app/help_dialogs.h"
#include "gui/app/relay_view_placeholder.h"
#include "gui/app/set_mzr_series_view.h"
#include "gui/app/shell_log.h"
#include "gui/comm/port_dlg.h"
#include "gui/comm/serial_device_scan.h"
#include "serial/modbus_lxr.h"

namespace mzr::gui {
namespace {

using C = app::CommandId;

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

struct Handler {
    C id;
    void (CMainFrame::*run)();
};

// Which member runs each command; the view commands toggle their bars instead.
constexpr Handler kHandlers[] = {
    {C::kRelaySelect, &CMainFrame::OnFileNew},   {C::kOpen, &CMainFrame::OnFileOpen},
    {C::kSave, &CMainFrame::OnFileSave},         {C::kSaveAs, &CMainFrame::OnFileSaveAs},
    {C::kReportSave, &CMainFrame::OnReportSave}, {C::kPortSettings, &CMainFrame::OnPortSettings},
    {C::kConnect, &CMainFrame::OnConnect},       {C::kDisconnect, &CMainFrame::OnDisconnect},
    {C::kDownload, &CMainFrame::OnDownload},     {C::kUpload, &CMainFrame::OnUpload},
    {C::kAbout, &CMainFrame::OnAbout},           {C::kSupport, &CMainFrame::OnSupport},
    {C::kHomepage, &CMainFrame::OnHomepage},
};

QKeySequence ShortcutOf(C id) {
    switch (id) {
        case C::kRelaySelect:
            return QKeySequence(Qt::CTRL | Qt::Key_N);
        case C::kOpen:
            return QKeySequence(Qt::CTRL | Qt::Key_O);
        case C::kSave:
            return QKeySequence(Qt::CTRL | Qt::Key_S);
        default:
            return {};
    }
}

}  // namespace

CMainFrame::CMainFrame(store::SettingsStore& store, app::UserInterface& ui,
                       platform::CModbusLxr& comm, QWidget* parent)
    : QMainWindow(parent),
      store_(store),
      ui_(ui),
      comm_(comm),
      connection_(comm),
      relaySelectDialog_(store, this),
      documentTitle_(QString::fromUtf8(app::kUntitledTitle)),
      runDialog_([](QDialog& dialog) { return dialog.exec(); }),
      openAddress_([](const QString& address) { QDesktopServices::openUrl(QUrl(address)); }) {
    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    ShowInitialView();
    SetDocumentTitle(documentTitle_);

    // The clock shows at once and then every second.
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &CMainFrame::OnClockTick);
    clock_->start();
    OnClockTick();

    FitToAvailableArea();
    UpdateCommandUi();
}

CMainFrame::~CMainFrame() {
    connection_.Close();
}

void CMainFrame::BuildActions() {
    for (const auto& entry : app::ShellCommands()) {
        auto* action = new QAction(Text(entry.menuText), this);
        action->setStatusTip(Text(entry.prompt));
        if (!entry.tooltip.empty()) {
            action->setToolTip(Text(entry.tooltip));
        }
        action->setShortcut(ShortcutOf(entry.id));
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
}

void CMainFrame::BuildMenus() {
    for (const auto& menuEntry : app::ShellMenus()) {
        QMenu* menu = menuBar()->addMenu(Text(menuEntry.title));
        for (const auto& item : menuEntry.items) {
            if (item) {
                menu->addAction(actions_[*item]);
            } else {
                menu->addSeparator();
            }
        }
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
    }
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
    panes_[0] = new QLabel(QString::fromUtf8(app::kReadyText), this);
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
    panes_[2]->setText(QString::fromUtf8(app::kPortCloseAtStartText));
}

void CMainFrame::ShowInitialView() {
    auto* view = new CSetMZRSeriesView(this);
    connect(view, &CSetMZRSeriesView::clicked, this, &CMainFrame::OnInitialViewClicked);
    setCentralWidget(view);
}

void CMainFrame::OnInitialViewClicked() {
    // The settings document will run its new-document path here, which asks for the model.
    SelectRelay();
    UpdateCommandUi();
}

void CMainFrame::OnClockTick() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    const std::tm* computed = localtime_r(&now, &local);
    panes_[3]->setText(QString::fromStdString(app::ClockText(computed)));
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
}

void CMainFrame::SetDocumentTitle(const QString& title) {
    documentTitle_ = title;
    setWindowTitle(QString::fromStdString(app::FrameWindowTitle(title.toStdString())));
}

QWidget* CMainFrame::currentView() const {
    return centralWidget();
}

app::ShellState CMainFrame::shellState() const {
    app::ShellState state;
    state.relayType = relayType_;
    if (const auto* view = qobject_cast<const RelayViewPlaceholder*>(centralWidget())) {
        state.activePage = view->activePage();
    }
    state.portOpen = connection_.IsOpen();
    return state;
}

void CMainFrame::UpdateCommandUi() {
    const app::ShellState state = shellState();
    for (const auto& [id, action] : actions_) {
        action->setEnabled(app::IsCommandEnabled(id, state));
    }
}

QAction* CMainFrame::action(app::CommandId id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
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
    panes_[2]->setText(QString::fromUtf8(text));
    panes_[2]->setToolTip(connection_.Description());
}

// ---- the port

void CMainFrame::ShowOpenFailure() {
    ui_.ShowMessage(app::Message{comm::kOpenPortFailedText, app::kComportCaption,
                                 app::MessageIcon::kStop,
                                 comm::DescribeOpenFailure(connection_.LastFailure())});
}

void CMainFrame::OpenPort() {
    const app::ConnectPlan plan = app::PlanConnect(store_);
    if (!connection_.Open(plan, app::VirtualRelayType(relayType_))) {
        ShowOpenFailure();
    }
}

void CMainFrame::OnConnect() {
    OpenPort();
    if (connection_.IsOpen()) {
        SetPortPane(app::kPortOpenText);
        // A Status page that is active would run its entry logic again here, so that its
        // readings come without leaving it; the placeholder views have no pages yet.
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
    comm_.Configure(dialog.portConfig());
}

void CMainFrame::FollowModelWithVirtualRelay(int type) {
    // A virtual relay plays the model being edited: when the model changes, so does the relay.
    if (connection_.virtualRelayType() == 0 || connection_.virtualRelayType() == type) {
        return;
    }
    if (!connection_.Open(app::PlanConnect(store_), type)) {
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
    relayType_ = relaySelectDialog_.selectedType();
    SwitchRelayView(relayType_);
    UpdateCommandUi();
    return 1;
}

void CMainFrame::SwitchRelayView(int type) {
    const auto entry = app::FindRelayModel(type);
    if (!entry) {
        return;
    }
    setCentralWidget(new RelayViewPlaceholder(type, this));  // the old view is deleted
    panes_[1]->setText(Text(app::StatusBarModelText(type)));
    if (app::SelectionSetsTitle(type)) {
        SetDocumentTitle(Text(entry->modelName));
    }
    FollowModelWithVirtualRelay(type);
    UpdateCommandUi();
}

// ---- commands whose targets come with the settings document and the pages

void CMainFrame::OnFileNew() {
    // The document's new-document path asks to save a modified document, then for the model.
    SelectRelay();
}

void CMainFrame::OnFileOpen() {
    qCInfo(lcShell) << "Open: the settings document is not available yet";
}

void CMainFrame::OnFileSave() {
    qCInfo(lcShell) << "Save: the settings document is not available yet";
}

void CMainFrame::OnFileSaveAs() {
    qCInfo(lcShell) << "Save as: the settings document is not available yet";
}

void CMainFrame::OnDownload() {
    if (!connection_.IsOpen()) {
        return;
    }
    // The Setting page of the current model validates, snaps and starts the download; the
    // placeholder views have none.
    qCInfo(lcShell) << "PC -> Relay: no Setting page in the view of type" << relayType_;
}

void CMainFrame::OnUpload() {
    if (!connection_.IsOpen()) {
        return;
    }
    qCInfo(lcShell) << "Relay -> PC: no Setting page in the view of type" << relayType_;
}

void CMainFrame::OnReportSave() {
    qCInfo(lcShell) << "Report save: no Report page yet";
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
    if (saveModified_ && !saveModified_()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace mzr::gui
