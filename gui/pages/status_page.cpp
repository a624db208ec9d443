/*
 * Shows a relay's lamps, measurements, fault record and trend, and sends its fault read, remote
 * reset and fault clear. The buttons act through the transaction, while the model holds what is
 * shown; a change notice makes Render copy the model's whole state into the widgets, which are
 * matched to its lists by index alone. OnSetActive makes the page the link's receiver, so it has
 * to run before the page can take replies. A confirmed fault clear may have to wait for an
 * outstanding request: clearAsked_ remembers it until it is sent or dropped.
 */
#include "gui/pages/status_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/app/translation.h"
#include "gui/pages/busy_input_filter.h"
#include "gui/pages/page_surface.h"
#include "gui/pages/status_lamp.h"
#include "gui/pages/trend_view.h"

namespace mzr::gui {
namespace {

QGroupBox* Group(const char* title) {
    return new QGroupBox(Tr(title));
}

}  // namespace

CStatusPage::CStatusPage(const models::ModelDescription& model, const RelayPageContext& context,
                         QWidget* parent)
    : QWidget(parent),
      link_(context.transaction.session.link()),
      ui_(context.transaction.ui),
      model_(model, context.reportFields),
      transaction_(context.transaction, timers_, model_) {
    setObjectName(QStringLiteral("statusPage"));
    surface_ = new PageSurface(true);
    // Taller than a laptop's screen for some models: the page scrolls rather than the window
    // growing past the screen's edge.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PageScroll(surface_, this));

    auto* columns = new QHBoxLayout(surface_);
    columns->setContentsMargins(12, 12, 12, 12);
    columns->setSpacing(24);
    auto* left = new QVBoxLayout;
    readingsLine_ = new QLabel;
    readingsLine_->setObjectName(QStringLiteral("readings"));
    readingsLine_->setWordWrap(true);
    left->addWidget(readingsLine_);
    left->addWidget(BuildMeasurements());
    left->addWidget(BuildFaultRecord());
    left->addWidget(BuildResetClear());
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(BuildLamps());
    right->addStretch();
    trend_ = new TrendPanel(model_, ui_);
    columns->addLayout(left);
    columns->addLayout(right);
    columns->addWidget(trend_, 1, Qt::AlignTop);

    // The observers are set only now because a notice leads to Render, which uses the lists,
    // buttons and trend panel made above. The model then learns the port's state, and the explicit
    // Render fills the page whether or not that gave a notice.
    model_.SetObserver(this);
    transaction_.SetObserver(this);
    model_.FollowPort(link_.IsOpen());
    Render();

    connect(readButton_, &QPushButton::clicked, this, [this] { transaction_.FaultRead(); });
    connect(resetButton_, &QPushButton::clicked, this, [this] { transaction_.RemoteReset(); });
    connect(clearButton_, &QPushButton::clicked, this, &CStatusPage::OnClearClicked);

    // Keys do nothing while a request is outstanding (the mouse is held by the capture).
    auto* filter =
        new BusyInputFilter([this] { return transaction_.IsBusy(); }, {QEvent::KeyPress}, this);
    filter->InstallOn(*this);
}

CStatusPage::~CStatusPage() {
    // Both observers are taken off before the members go, so that neither the model nor the
    // transaction can call into a page that is being destroyed.
    transaction_.SetObserver(nullptr);
    model_.SetObserver(nullptr);
}

QWidget* CStatusPage::BuildLamps() {
    auto* box = Group("State");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    int row = 0;
    for (const models::StatusLamp& description : model_.Model().lamps) {
        auto* lamp = new StatusLamp(description.amber);
        lamp->setObjectName(QStringLiteral("lamp%1").arg(row));
        grid->addWidget(lamp, row, 0);
        grid->addWidget(new QLabel(Tr(description.label)), row, 1);
        // Render pairs lamps_[i] with the model's Lamps()[i], so the lamps have to be added in the
        // order of the model description.
        lamps_.push_back(lamp);
        ++row;
    }
    return box;
}

QWidget* CStatusPage::BuildMeasurements() {
    auto* box = Group("Measurement");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setHorizontalSpacing(10);
    int row = 0;
    for (const models::Measurement& description : model_.Model().measurements) {
        auto* edit = new QLineEdit;
        edit->setReadOnly(true);
        edit->setFixedWidth(110);
        edit->setAlignment(Qt::AlignRight);
        edit->setObjectName(QStringLiteral("measurement%1").arg(row));
        grid->addWidget(new QLabel(Tr(description.label)), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(new QLabel(Tr(description.unit)), row, 2);
        // As with the lamps, the position in this list is what ties an edit to its text in Render.
        measurements_.push_back(edit);
        ++row;
    }
    grid->setColumnMinimumWidth(0, 60);
    // Column 3 holds nothing and takes the spare width, which keeps label, value and unit close
    // together.
    grid->setColumnStretch(3, 1);
    return box;
}

QWidget* CStatusPage::BuildFaultRecord() {
    auto* box = Group("Fault Record");
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(10);

    readButton_ = new QPushButton(Tr("Read"));
    readButton_->setObjectName(QStringLiteral("read"));
    layout->addWidget(readButton_, 0, Qt::AlignTop);

    // The list holds 2F - 1 lines: the values on every other line, so that each stands beside
    // its label. Labels and units sit in rows exactly one list line high, shifted by the
    // list's frame.
    faultList_ = new QListWidget;
    faultList_->setObjectName(QStringLiteral("faultList"));
    faultList_->setUniformItemSizes(true);
    faultList_->setSelectionMode(QAbstractItemView::NoSelection);
    faultList_->setFocusPolicy(Qt::NoFocus);
    faultList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    faultList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int lineHeight = faultList_->fontMetrics().height() + 2;
    const auto& values = model_.Model().faultValues;
    // Four values give 2 * 4 - 1 = 7 lines, numbered 0 to 6. An empty list needs its own case,
    // since the unsigned 2 * 0 - 1 would wrap round instead of giving no lines.
    const int lines = values.empty() ? 0 : static_cast<int>(2 * values.size() - 1);
    for (int line = 0; line < lines; ++line) {
        auto* item = new QListWidgetItem(faultList_);
        item->setSizeHint(QSize(0, lineHeight));
    }
    const int frame = faultList_->frameWidth();
    // The height covers every line and the frame above and below them: with the scroll bars off, a
    // line that did not fit would be cut off.
    faultList_->setFixedSize(120, lines * lineHeight + 2 * frame);

    auto* labels = new QVBoxLayout;
    auto* units = new QVBoxLayout;
    for (auto* column : {labels, units}) {
        column->setSpacing(0);
        column->setContentsMargins(0, frame, 0, frame);
    }
    for (int line = 0; line < lines; ++line) {
        const bool valueLine = line % 2 == 0;
        const models::FaultValue* value =
            valueLine ? &values[static_cast<std::size_t>(line / 2)] : nullptr;
        auto* label = new QLabel(value ? Tr(value->label) : QString());
        auto* unit = new QLabel(value ? Tr(value->unit) : QString());
        for (QLabel* text : {label, unit}) {
            text->setFixedHeight(lineHeight);
        }
        labels->addWidget(label);
        units->addWidget(unit);
    }
    layout->addLayout(labels);
    layout->addWidget(faultList_, 0, Qt::AlignTop);
    layout->addLayout(units);
    layout->addStretch();
    return box;
}

QWidget* CStatusPage::BuildResetClear() {
    auto* box = Group("Reset/Clear");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setHorizontalSpacing(10);
    resetButton_ = new QPushButton(Tr("RST"));
    resetButton_->setObjectName(QStringLiteral("remoteReset"));
    clearButton_ = new QPushButton(Tr("CLR"));
    clearButton_->setObjectName(QStringLiteral("faultClear"));
    grid->addWidget(new QLabel(Tr("Remote Reset")), 0, 0);
    grid->addWidget(resetButton_, 0, 1);
    grid->addWidget(new QLabel(Tr("Fault Data Clear")), 1, 0);
    grid->addWidget(clearButton_, 1, 1);
    grid->setColumnStretch(2, 1);
    return box;
}

void CStatusPage::Render() {
    for (std::size_t i = 0; i < lamps_.size(); ++i) {
        // The index is not checked here: the model has to give a state for each lamp in its
        // description.
        lamps_[i]->SetState(model_.Lamps()[i]);
    }
    const auto& texts = model_.MeasurementTexts();
    // The shorter of the two lists sets the end; an edit without a text keeps what it showed.
    for (std::size_t i = 0; i < measurements_.size() && i < texts.size(); ++i) {
        measurements_[i]->setText(QString::fromStdString(texts[i]));
        // The last values read stay readable, greyed, until the relay answers again.
        measurements_[i]->setEnabled(model_.MeasurementsCurrent());
    }
    readingsLine_->setText(QString::fromStdString(model_.ReadingsText()));
    for (QPushButton* button : {readButton_, resetButton_, clearButton_}) {
        button->setEnabled(model_.CommandsEnabled());
    }
    trend_->Refresh();
    const auto& lines = model_.FaultLines();
    for (int line = 0; line < faultList_->count(); ++line) {
        const auto index = static_cast<std::size_t>(line);
        // The number of items is fixed when the page is built, so lines the model does not supply
        // are blanked, and no text of an earlier record stays behind.
        faultList_->item(line)->setText(index < lines.size() ? QString::fromStdString(lines[index])
                                                             : QString());
    }
}

void CStatusPage::OnSetActive() {
    // The receiver is set before Enter, so that a reply to whatever Enter sends comes here. It is
    // the page rather than its transaction, as OnLinkLost has work to do before the transaction
    // hears of a loss.
    link_.SetReceiver(this);
    model_.FollowPort(link_.IsOpen());
    transaction_.Enter(link_.IsOpen());
}

void CStatusPage::OnKillActive() {
    transaction_.OnKillActive();
    model_.OnKillActive();
    // A RunAskedClear may still be queued in the event loop; with the flag down it returns without
    // sending a clear from a page that has been left.
    clearAsked_ = false;
}

void CStatusPage::FollowPort(bool open) {
    model_.FollowPort(open);
    if (!open) {
        // A clear confirmed for the port that has closed must not go out when a port is opened
        // later.
        clearAsked_ = false;
    }
}

void CStatusPage::OnPageChanged() {
    Render();
    if (clearAsked_) {
        // A reply has come; the clear goes once the transaction has finished with it.
        QTimer::singleShot(0, this, &CStatusPage::RunAskedClear);
    }
}

void CStatusPage::OnTransactionEnd(const pages::TransactionOutcome& outcome) {
    // The outside listener hears the outcome first, before the model's state changes because of
    // it.
    if (outcomesTo_ != nullptr) {
        outcomesTo_->OnTransactionEnd(outcome);
    }
    // A command the relay never answered leaves the polling stopped.
    if (outcome.kind == pages::OutcomeKind::kNoReply) {
        model_.OnNoReply();
    }
    // The port's state is read afresh, since it may have changed by the time a transaction ends;
    // if it is closed, a waiting clear is dropped as well.
    FollowPort(link_.IsOpen());
}

void CStatusPage::OnLinkLost(const std::string& reason) {
    // The flag goes down first: a change notice caused by the calls below would otherwise queue
    // the waiting clear again.
    clearAsked_ = false;
    model_.OnPortLost(reason);
    transaction_.OnLinkLost(reason);
}

void CStatusPage::OnClearClicked() {
    // With the port closed the transaction says so; while it is busy it does nothing.
    if (!link_.IsOpen() || transaction_.IsBusy()) {
        transaction_.FaultClear();
        return;
    }
    if (!ui_.AskYesNo(std::string(pages::kFaultClearQuestion),
                      std::string(pages::kFaultClearQuestionCaption))) {
        return;
    }
    // Set only after a yes. With the transaction idle the call below sends the clear at once;
    // otherwise the flag stays up and OnPageChanged tries again.
    clearAsked_ = true;
    RunAskedClear();
}

void CStatusPage::RunAskedClear() {
    // Several change notices can queue several calls. The one that sends the clear lowers the
    // flag, and those after it end here.
    if (!clearAsked_) {
        return;
    }
    // A poll that went out while the question was shown is answered first; a port closed
    // meanwhile is told by the clear itself.
    if (link_.IsOpen() && transaction_.IsBusy()) {
        // The flag is left up on purpose, so that the next change notice brings another try.
        return;
    }
    // Lowered before the call, so that a change notice given during FaultClear does not queue a
    // second clear.
    clearAsked_ = false;
    transaction_.FaultClear();
}

}  // namespace mzr::gui
