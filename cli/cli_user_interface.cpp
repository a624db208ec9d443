#include "cli_user_interface.h"

#include <array>
#include <istream>
#include <ostream>
#include <string_view>

#include "pages/transaction_texts.h"
#include "run.h"

namespace mzr::cli {
namespace {

std::string TrimTrailingBlanks(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// How each message of the transactions ends a command. Messages not listed (the
// framework's validation texts of the settings) are a bad value.
struct MessageOutcome {
    const pages::MessageText* message;
    int exitCode;
};

constexpr std::array<MessageOutcome, 13> kOutcomes = {{
    {&pages::kDownloadSuccess, kExitOk},
    {&pages::kRemoteResetDone, kExitOk},
    {&pages::kFaultClearDone, kExitOk},
    {&pages::kDeviceNotMatched, kExitWrongModel},
    {&pages::kCommunicationFailure, kExitNoReply},
    {&pages::kDownloadFailure, kExitNoReply},
    {&pages::kUploadFailure, kExitNoReply},
    {&pages::kLineDisconnected, kExitNoReply},
    {&pages::kFaultReadFailure, kExitNoReply},
    {&pages::kRemoteResetFailure, kExitNoReply},
    {&pages::kFaultClearFailure, kExitNoReply},
    {&pages::kSlaveDeviceBusy, kExitErrorReply},
    {&pages::kCommunicationError, kExitErrorReply},
}};

}  // namespace

std::string OneLineMessage(const app::Message& message) {
    std::string line;
    std::string_view rest = message.text;
    // The texts break their line with a blank line ("...and  \n\ndevice not matched!   ").
    while (!rest.empty()) {
        const auto newline = rest.find('\n');
        const std::string part = TrimTrailingBlanks(rest.substr(0, newline));
        if (!part.empty()) {
            line += (line.empty() ? "" : " ") + part;
        }
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    }
    std::string text = message.caption.empty() ? line : message.caption + ": " + line;
    if (!message.detail.empty()) {
        text += " (" + TrimTrailingBlanks(message.detail) + ")";
    }
    return text;
}

int ExitCodeOf(const std::optional<app::Message>& message, bool fromExceptionReply) {
    if (!message) {
        return kExitOk;
    }
    for (const MessageOutcome& outcome : kOutcomes) {
        if (message->text == outcome.message->text &&
            message->caption == outcome.message->caption) {
            // A coil command refused by an exception shows its give-up text: the relay did
            // answer, so it is an error reply, not silence.
            if (outcome.exitCode == kExitNoReply && fromExceptionReply) {
                return kExitErrorReply;
            }
            return outcome.exitCode;
        }
    }
    // An upload whose reply cannot be taken, under the upload's refusal caption.
    if (message->caption == pages::kUploadRefusedCaption) {
        return kExitErrorReply;
    }
    return kExitBadInput;
}

CliUserInterface::CliUserInterface(std::istream& in, std::ostream& err, Answers answers)
    : in_(in), err_(err), answers_(answers) {}

void CliUserInterface::ShowMessage(const app::Message& message) {
    last_ = message;
    lastFromException_ = handlingException_;
    if (!quiet_) {
        err_ << prefix_ << OneLineMessage(message) << "\n";
        err_.flush();
    }
}

bool CliUserInterface::AskYesNo(const std::string& text, const std::string& caption) {
    if (answers_.assumeYes) {
        return true;
    }
    if (!answers_.canAskInput) {
        declined_ = true;
        return false;
    }
    err_ << prefix_ << caption << ": " << TrimTrailingBlanks(text) << " [y/N] ";
    err_.flush();
    std::string answer;
    std::getline(in_, answer);
    const bool yes = answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
    declined_ = !yes;
    if (yes && yesForAll_) {
        answers_.assumeYes = true;
    }
    return yes;
}

void CliUserInterface::Reset() {
    last_.reset();
    lastFromException_ = false;
    declined_ = false;
}

}  // namespace mzr::cli
