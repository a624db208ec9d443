#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "models/model_description.h"
#include "pages/report_fields.h"
#include "pages/status_decoding.h"
#include "pages/transaction_hooks.h"

namespace mzr::pages {

class StatusPageObserver {
  public:
    virtual ~StatusPageObserver() = default;
    // Lamps, measurement texts or fault lines changed: draw them again.
    virtual void OnPageChanged() = 0;
    // The device check on entering the page matched; polling has started.
    virtual void OnDeviceMatched() {}
};

// The Status page of one model without its window: what each lamp shows, the texts of the
// measurement edits and the lines of the fault list. A new page shows every lamp without
// data, the measurements' initial texts and "none" on every fault value line. The status
// transaction feeds it replies through StatusPageHooks.
class StatusPageModel final : public StatusPageHooks {
  public:
    StatusPageModel(const models::ModelDescription& model, ReportFields& reportFields);

    const models::ModelDescription& Model() const { return model_; }
    void SetObserver(StatusPageObserver* observer) { observer_ = observer; }

    const std::vector<LampState>& Lamps() const { return lamps_; }
    // The icon control lamp i shows now (no data, clear or set).
    int VisibleIconId(std::size_t lamp) const;
    const std::vector<std::string>& MeasurementTexts() const { return measurementTexts_; }
    const std::vector<std::string>& FaultLines() const { return faultLines_; }
    // The numbers each measurement and each fault value shows (ValueNumbersOf); none before
    // the relay has sent them.
    const std::vector<std::vector<std::string>>& MeasurementNumbers() const {
        return measurementNumbers_;
    }
    const std::vector<std::vector<std::string>>& FaultNumbers() const { return faultNumbers_; }

    // StatusPageHooks
    const DeviceIdentitySpec& Identity() const override { return identity_; }
    std::uint16_t MeasurementCount() const override { return model_.measurementRegisters; }
    std::uint16_t FaultCount() const override { return model_.faultRegisters; }
    void ShowStateFlags(std::uint16_t register1100, std::uint16_t register1101) override;
    void ShowMeasurements(const comm::ReplyView& reply) override;
    void ShowFaultRecord(const comm::ReplyView& reply) override;
    void OnDeviceMatched() override {
        if (observer_ != nullptr) {
            observer_->OnDeviceMatched();
        }
    }

  private:
    void NotifyPageChanged();

    const models::ModelDescription& model_;
    ReportFields& reportFields_;
    StatusPageObserver* observer_ = nullptr;
    DeviceIdentitySpec identity_;
    std::vector<LampState> lamps_;
    std::vector<std::string> measurementTexts_;
    std::vector<std::string> faultLines_;
    std::vector<std::vector<std::string>> measurementNumbers_;
    std::vector<std::vector<std::string>> faultNumbers_;
};

}  // namespace mzr::pages
