#pragma once

#include <QWidget>
#include <vector>

#include "gui/pages/relay_page_context.h"
#include "models/model_description.h"
#include "pages/status_page_model.h"
#include "pages/status_transaction.h"
#include "runtime/qt_timers.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace mzr::gui {

class PageSurface;
class StatusLamp;
class TrendPanel;

// The Status page of a model: its lamps, its measurements in read-only edits with their
// labels and units, the fault list beside the fault values' labels, and the buttons "Read",
// "RST" and "CLR". It shows what its StatusPageModel holds; its StatusTransaction checks the
// device on entry, polls, and carries out the three buttons. A line above the readings says
// how current they are; lamps and measurements that are no longer the relay's state are
// shown as such (the lamps without data, the measurements greyed), and the buttons are
// disabled while the port is closed. "CLR" asks before it erases the relay's fault record.
// Beside the lamps, the trend of the measurements.
class CStatusPage : public QWidget,
                    private pages::StatusPageObserver,
                    private pages::TransactionObserver,
                    private comm::FrameReceiver {
    Q_OBJECT

  public:
    CStatusPage(const models::ModelDescription& model, const RelayPageContext& context,
                QWidget* parent = nullptr);
    ~CStatusPage() override;

    // Entering the page (and again after Connect while it is shown): it receives the replies
    // from now on and, with the port open, checks the device and starts polling.
    void OnSetActive();
    // Leaving it stops the polling.
    void OnKillActive();
    // The port as the window finds it now (after every command and clock tick).
    void FollowPort(bool open);

    pages::StatusPageModel& pageModel() { return model_; }
    pages::StatusTransaction& transaction() { return transaction_; }
    StatusLamp* lamp(std::size_t index) const { return lamps_[index]; }
    QLineEdit* measurement(std::size_t index) const { return measurements_[index]; }
    QListWidget* faultList() const { return faultList_; }
    QPushButton* readButton() const { return readButton_; }
    QPushButton* resetButton() const { return resetButton_; }
    QPushButton* clearButton() const { return clearButton_; }
    QLabel* readingsLine() const { return readingsLine_; }
    // The trend of the measurements while the page polls, with its CSV export.
    TrendPanel* trendPanel() const { return trend_; }
    // Whoever else hears how each of the page's transactions ended (the activity log).
    void AlsoTellOutcomes(pages::TransactionObserver* observer) { outcomesTo_ = observer; }

  signals:
    // The device check on entering the page matched and polling has started.
    void deviceMatched();

  private:
    void OnPageChanged() override;
    void OnDeviceMatched() override { emit deviceMatched(); }
    // TransactionObserver: a device check or command has ended; the page may have let the
    // relay go.
    void OnTransactionEnd(const pages::TransactionOutcome& outcome) override;
    // FrameReceiver, registered in the transaction's place: every frame goes on to it; a port
    // lost under the link is told on the page as well.
    void OnFrame(std::span<const std::uint8_t> frame) override { transaction_.OnFrame(frame); }
    void OnLinkLost(const std::string& reason) override;

    // "CLR": the question, then the clear (once a poll sent while the question was shown has
    // been answered).
    void OnClearClicked();
    void RunAskedClear();

    QWidget* BuildLamps();
    QWidget* BuildMeasurements();
    QWidget* BuildFaultRecord();
    QWidget* BuildResetClear();
    void Render();

    comm::Link& link_;
    ui::UserInterface& ui_;
    pages::StatusPageModel model_;
    platform::QtTimers timers_;
    pages::StatusTransaction transaction_;
    std::vector<StatusLamp*> lamps_;
    std::vector<QLineEdit*> measurements_;
    QListWidget* faultList_ = nullptr;
    QPushButton* readButton_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    QLabel* readingsLine_ = nullptr;
    PageSurface* surface_ = nullptr;
    TrendPanel* trend_ = nullptr;
    pages::TransactionObserver* outcomesTo_ = nullptr;
    // "CLR" was answered with yes and the clear is still to be sent.
    bool clearAsked_ = false;
};

}  // namespace mzr::gui
