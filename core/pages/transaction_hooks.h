#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/reply_view.h"
#include "pages/transaction_texts.h"

namespace mzr::pages {

// Who the relay must be: the model strings the device check accepts (one for most models,
// the four variants for MZR-TH) compared over C device-check registers.
struct DeviceIdentitySpec {
    std::vector<std::string_view> acceptedModels;
    std::size_t modelChars = 7;
};

// What a Setting page did with the registers of an upload.
enum class UploadResult {
    kTaken,    // the record and the page hold the relay's settings
    kKept,     // they lie outside the form's ranges, and the user kept the page's own
    kRefused,  // they cannot be taken at all (a list index outside its list): `refusal` says why
};
struct UploadApplied {
    UploadResult result = UploadResult::kTaken;
    std::string refusal;
};

// What a setting transaction needs from its page: the mechanics (timers, re-sends, commBusy,
// messages) are the transaction's; the settings record and its controls are the page's.
class SettingPageHooks {
  public:
    virtual ~SettingPageHooks() = default;

    virtual const DeviceIdentitySpec& Identity() const = 0;
    // N, the register count of the download and upload blocks.
    virtual std::uint16_t RegisterCount() const = 0;

    // The device check matched `model` (one of the accepted strings) with this firmware.
    virtual void OnDeviceIdentified(const std::string& model, const std::string& version) = 0;

    // The question asked before the block is written to `slaveAddress`. A page that knows its
    // record adds what the block does to the relay's own address and baud rate.
    virtual std::string DownloadQuestion(int /*slaveAddress*/) const {
        return std::string(kDownloadQuestion);
    }

    // Reads the controls into the record (the framework's save-and-validate exchange; its
    // result is not looked at here) and encodes the record into N words in register order.
    virtual std::vector<std::uint16_t> EncodeSettings() = 0;

    // Decodes an upload reply (function 4, N registers, already checked) into the record and
    // refreshes the page: controls, enabling rules, redisplay, report fields. Unless it is
    // taken, the record and the page are left as they were.
    virtual UploadApplied ApplyUpload(const comm::ReplyView& reply) = 0;
};

// What a status transaction needs from its page.
class StatusPageHooks {
  public:
    virtual ~StatusPageHooks() = default;

    virtual const DeviceIdentitySpec& Identity() const = 0;
    // M and F: the registers of the measurement poll and of the fault record.
    virtual std::uint16_t MeasurementCount() const = 0;
    virtual std::uint16_t FaultCount() const = 0;

    // The two state-flag registers 1100 and 1101: every lamp shows set or clear.
    virtual void ShowStateFlags(std::uint16_t register1100, std::uint16_t register1101) = 0;
    // M measurement registers, decoded into the measurement texts.
    virtual void ShowMeasurements(const comm::ReplyView& reply) = 0;
    // F fault registers, decoded into the fault list and the report's fault fields.
    virtual void ShowFaultRecord(const comm::ReplyView& reply) = 0;
    // The device check on entering the page matched and polling has started (MZR-TH's status
    // bar then shows the variant the Setting page found).
    virtual void OnDeviceMatched() {}
    // A poll tick found the poll before it unanswered: what the page shows is no longer live.
    virtual void OnPollUnanswered() {}
};

}  // namespace mzr::pages
