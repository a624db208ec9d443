#include "pages/transaction_messages.h"

#include <array>
#include <string>

#include "comm/exception_names.h"
#include "comm/frame.h"
#include "pages/transaction_texts.h"

namespace mzr::pages {
namespace {

using Kind = OutcomeKind;
using Step = TransactionStep;

struct OutcomeMessage {
    Kind kind;
    Step step;
    const MessageText* message;
};

// The fixed texts. Outcomes not listed end without a message; the refusals that name their
// exception or reason are worded in MessageFor.
constexpr std::array<OutcomeMessage, 17> kOutcomeMessages = {{
    {Kind::kSuccess, Step::kDownload, &kDownloadSuccess},
    {Kind::kSuccess, Step::kRemoteReset, &kRemoteResetDone},
    {Kind::kSuccess, Step::kFaultClear, &kFaultClearDone},
    {Kind::kNoReply, Step::kDeviceCheck, &kCommunicationFailure},
    {Kind::kNoReply, Step::kDownload, &kDownloadFailure},
    {Kind::kNoReply, Step::kUpload, &kUploadFailure},
    {Kind::kNoReply, Step::kStatusCheck, &kLineDisconnected},
    {Kind::kNoReply, Step::kPoll, &kLineDisconnected},
    {Kind::kNoReply, Step::kFaultRead, &kFaultReadFailure},
    {Kind::kNoReply, Step::kRemoteReset, &kRemoteResetFailure},
    {Kind::kNoReply, Step::kFaultClear, &kFaultClearFailure},
    {Kind::kOtherModel, Step::kDeviceCheck, &kDeviceNotMatched},
    {Kind::kOtherModel, Step::kStatusCheck, &kDeviceNotMatched},
    {Kind::kExceptionReply, Step::kDownload, &kCommunicationError},
    {Kind::kExceptionReply, Step::kUpload, &kCommunicationError},
    // A refused coil command says what a silent one says; the outcome tells them apart.
    {Kind::kExceptionReply, Step::kRemoteReset, &kRemoteResetFailure},
    {Kind::kExceptionReply, Step::kFaultClear, &kFaultClearFailure},
}};

ui::Message MessageOf(const MessageText& text) {
    return ui::Message{std::string(text.text), std::string(text.caption), text.icon, {}};
}

// "Communication error!\n\n" + what + "   " under the refusal's caption and icon.
ui::Message NamedRefusal(const std::string& what) {
    return ui::Message{std::string(kCommunicationErrorHead) + what + std::string(kTextEnd),
                       std::string(kCommunicationError.caption),
                       kCommunicationError.icon,
                       {}};
}

}  // namespace

std::optional<ui::Message> MessageFor(const TransactionOutcome& outcome) {
    switch (outcome.kind) {
        case Kind::kDeviceCheckRefused:
            return NamedRefusal(std::string(kDeviceCheckExceptionLead) +
                                comm::DescribeException(outcome.exceptionCode));
        case Kind::kUploadRefused:
            return ui::Message{
                outcome.reason, std::string(kUploadRefusedCaption), kUploadRefusedIcon, {}};
        case Kind::kAddressRefused:
            return ui::Message{
                outcome.reason, std::string(kAddressRefusedCaption), kAddressRefusedIcon, {}};
        case Kind::kExceptionReply:
            // The download has always named this one code; any other refusal of a request
            // reads as a plain communication error.
            if (outcome.step == Step::kDownload &&
                outcome.exceptionCode == comm::kExceptionSlaveDeviceBusy) {
                return NamedRefusal(comm::DescribeException(outcome.exceptionCode));
            }
            break;
        default:
            break;
    }
    for (const OutcomeMessage& row : kOutcomeMessages) {
        if (row.kind == outcome.kind && row.step == outcome.step) {
            return MessageOf(*row.message);
        }
    }
    return std::nullopt;
}

void ShowOutcome(ui::UserInterface& ui, const TransactionOutcome& outcome) {
    if (const auto message = MessageFor(outcome)) {
        ui.ShowMessage(*message);
    }
}

}  // namespace mzr::pages
