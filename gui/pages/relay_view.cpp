#include "gui/pages/relay_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/app/translation.h"
#include "gui/pages/report_page.h"
#include "gui/pages/setting_page.h"
#include "gui/pages/status_page.h"

namespace mzr::gui {
namespace {

// The sheet's pages by tab index.
constexpr app::RelayPage kPages[] = {app::RelayPage::kSetting, app::RelayPage::kStatus,
                                     app::RelayPage::kReport};

}  // namespace

CRelayView::CRelayView(const models::ModelDescription& model, const RelayPageContext& context,
                       QWidget* parent)
    : QWidget(parent),
      model_(model),
      link_(context.transaction.session.link()),
      inputLock_(context.transaction.inputLock) {
    setObjectName(QStringLiteral("relayView"));
    sheet_ = new QTabWidget(this);
    sheet_->setObjectName(QStringLiteral("relaySheet"));
    settingPage_ = new CSettingPage(model, context);
    statusPage_ = new CStatusPage(model, context);
    reportPage_ = new CReportPage(model, context);
    sheet_->addTab(settingPage_, Tr("Setting"));
    sheet_->addTab(statusPage_, Tr("Status"));
    sheet_->addTab(reportPage_, Tr("Report"));
    // As large as its pages ask where the window has room, in the middle of it; smaller where
    // it has not, the pages scrolling.
    sheet_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(sheet_, 0, Qt::AlignCenter);

    connect(settingPage_, &CSettingPage::settingChanged, this, &CRelayView::NoteChange);
    connect(reportPage_, &CReportPage::textChanged, this, &CRelayView::NoteChange);
    connect(sheet_, &QTabWidget::currentChanged, this, &CRelayView::OnTabChanged);

    // The sheet opens on its first page, which is entered at once.
    EnterPage(0);
}

CRelayView::~CRelayView() {
    // Only one view exists, so the receiver registered last is one of its pages.
    link_.SetReceiver(nullptr);
    // Runs while the pages still exist, as child widgets are deleted only later, in the base class
    // destructor.
    inputLock_.Release();
}

app::RelayPage CRelayView::activePage() const {
    return kPages[activeIndex_];
}

void CRelayView::OnTabChanged(int index) {
    // Setting the index back below emits currentChanged again; returning_ stops that nested call
    // from leaving and entering pages. A negative index means that no tab is current.
    if (returning_ || index == activeIndex_ || index < 0) {
        return;
    }
    // The tab widget has already switched when this runs, so a refusal has to be undone rather
    // than prevented. Going from Setting (0) to Status (1) with a failed read-back sets the index
    // to 0 again, and activeIndex_ never changes.
    if (!LeavePage(activeIndex_)) {
        // The read-back failed and its message has been shown: back to the page, focus kept on
        // the failing field.
        returning_ = true;
        sheet_->setCurrentIndex(activeIndex_);
        returning_ = false;
        return;
    }
    // Updated before the page is entered and the signal sent, so that activePage() already names
    // the new page for whoever asks.
    activeIndex_ = index;
    EnterPage(index);
    emit activePageChanged();
}

bool CRelayView::LeavePage(int index) {
    switch (kPages[index]) {
        // The Setting page is the only one that can refuse to be left.
        case app::RelayPage::kSetting:
            return settingPage_->OnKillActive();
        case app::RelayPage::kStatus:
            statusPage_->OnKillActive();
            return true;
        default:
            return true;
    }
}

void CRelayView::EnterPage(int index) {
    switch (kPages[index]) {
        case app::RelayPage::kSetting:
            settingPage_->OnSetActive();
            break;
        case app::RelayPage::kStatus:
            statusPage_->OnSetActive();
            break;
        case app::RelayPage::kReport:
            reportPage_->OnSetActive();
            break;
        default:
            break;
    }
}

void CRelayView::NoteChange() {
    // The model's switch silences changes from both pages alike.
    if (model_.switches.changesMarkModified) {
        emit settingChanged();
    }
}

void CRelayView::mousePressEvent(QMouseEvent* event) {
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    QWidget::mousePressEvent(event);
}

}  // namespace mzr::gui
