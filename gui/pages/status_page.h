#pragma once

#include <QWidget>
#include <vector>

#include "gui/pages/relay_page_context.h"
#include "models/model_description.h"
#include "pages/status_page_model.h"
#include "pages/status_transaction.h"
#include "runtime/qt_timers.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace mzr::gui {

class PageSurface;
class StatusLamp;

// The Status page of a model: its lamps, its measurements in read-only edits with their
// labels and units, the fault list beside the fault values' labels, and the buttons "Read",
// "RST" and "CLR". It shows what its StatusPageModel holds; its StatusTransaction checks the
// device on entry, polls, and carries out the three buttons.
class CStatusPage : public QWidget, private pages::StatusPageObserver {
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

    pages::StatusPageModel& pageModel() { return model_; }
    pages::StatusTransaction& transaction() { return transaction_; }
    StatusLamp* lamp(std::size_t index) const { return lamps_[index]; }
    QLineEdit* measurement(std::size_t index) const { return measurements_[index]; }
    QListWidget* faultList() const { return faultList_; }
    QPushButton* readButton() const { return readButton_; }
    QPushButton* resetButton() const { return resetButton_; }
    QPushButton* clearButton() const { return clearButton_; }

  signals:
    // The device check on entering the page matched and polling has started.
    void deviceMatched();

  private:
    void OnPageChanged() override;
    void OnDeviceMatched() override { emit deviceMatched(); }

    QWidget* BuildLamps();
    QWidget* BuildMeasurements();
    QWidget* BuildFaultRecord();
    QWidget* BuildResetClear();
    void Render();

    comm::Link& link_;
    pages::StatusPageModel model_;
    platform::QtTimers timers_;
    pages::StatusTransaction transaction_;
    std::vector<StatusLamp*> lamps_;
    std::vector<QLineEdit*> measurements_;
    QListWidget* faultList_ = nullptr;
    QPushButton* readButton_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QPushButton* clearButton_ = nullptr;
    PageSurface* surface_ = nullptr;
};

}  // namespace mzr::gui
