#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace mzr::pages {

// The request a transaction ended on. The two pages' device checks are told apart because
// they end differently: the Status page's gives up by closing the port.
enum class TransactionStep {
    kDeviceCheck,  // Setting page, before a download or an upload
    kDownload,
    kUpload,
    kStatusCheck,  // Status page, on entering it
    kPoll,
    kFaultRead,
    kRemoteReset,
    kFaultClear,
};

// How a transaction ended.
enum class OutcomeKind {
    kSuccess,
    kNoReply,             // the step's re-sends ran out
    kOtherModel,          // the device check found another model
    kExceptionReply,      // the relay refused the step's request with `exceptionCode`
    kDeviceCheckRefused,  // the relay answered the device check with exceptions only
    kUploadRefused,       // the upload's registers could not be taken: `reason`
    // The user answered "no": to the download's question (step kDeviceCheck), or to taking
    // an upload's settings that lie outside the form's ranges (step kUpload).
    kDeclined,
    // Nothing was sent: the address source had no address for the step's request (a stored
    // address outside 1..254); `reason` says so.
    kAddressRefused,
};

struct TransactionOutcome {
    OutcomeKind kind = OutcomeKind::kSuccess;
    TransactionStep step = TransactionStep::kDeviceCheck;
    std::uint8_t exceptionCode = 0;
    std::string reason;

    static TransactionOutcome Success(TransactionStep step) {
        return Of(OutcomeKind::kSuccess, step);
    }
    static TransactionOutcome NoReply(TransactionStep step) {
        return Of(OutcomeKind::kNoReply, step);
    }
    static TransactionOutcome OtherModel(TransactionStep step) {
        return Of(OutcomeKind::kOtherModel, step);
    }
    static TransactionOutcome ExceptionReply(TransactionStep step, std::uint8_t code) {
        return Of(OutcomeKind::kExceptionReply, step, code);
    }
    static TransactionOutcome DeviceCheckRefused(TransactionStep step, std::uint8_t code) {
        return Of(OutcomeKind::kDeviceCheckRefused, step, code);
    }
    static TransactionOutcome UploadRefused(std::string reason) {
        TransactionOutcome outcome = Of(OutcomeKind::kUploadRefused, TransactionStep::kUpload);
        outcome.reason = std::move(reason);
        return outcome;
    }
    static TransactionOutcome AddressRefused(TransactionStep step, std::string reason) {
        TransactionOutcome outcome = Of(OutcomeKind::kAddressRefused, step);
        outcome.reason = std::move(reason);
        return outcome;
    }
    static TransactionOutcome Declined(TransactionStep step = TransactionStep::kDeviceCheck) {
        return Of(OutcomeKind::kDeclined, step);
    }
    static TransactionOutcome Of(OutcomeKind kind, TransactionStep step,
                                 std::uint8_t exceptionCode = 0) {
        TransactionOutcome outcome;
        outcome.kind = kind;
        outcome.step = step;
        outcome.exceptionCode = exceptionCode;
        return outcome;
    }

    bool operator==(const TransactionOutcome&) const = default;
};

// Whoever wants to know how each transaction ended (the command-line tool turns it into its
// exit code). Told after the transaction has cleaned up and its message has been shown.
class TransactionObserver {
  public:
    virtual ~TransactionObserver() = default;
    virtual void OnTransactionEnd(const TransactionOutcome& outcome) = 0;
};

}  // namespace mzr::pages
