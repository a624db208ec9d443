/*
 * Builds the messages for a wait on a relay's reply and for a reply that did not come, composing
 * each from its arguments alone.
 */
#include "app/wait_texts.h"

namespace mzr::app {
namespace {

using Step = pages::TransactionStep;

std::string_view RequestName(Step step) {
    switch (step) {
        case Step::kDeviceCheck:
        case Step::kStatusCheck:
            return "Device check";
        case Step::kDownload:
            return "Download";
        case Step::kUpload:
            return "Upload";
        case Step::kPoll:
            return "Status poll";
        case Step::kFaultRead:
            return "Fault read";
        case Step::kRemoteReset:
            return "Remote reset";
        case Step::kFaultClear:
            return "Fault clear";
    }
    // A step without a case above still gets a readable name.
    return "Request";
}

}  // namespace

// For kPoll, "COM3" and 5 the text is "Status poll on COM3, address 5...".
std::string WaitingText(Step step, std::string_view port, int slaveAddress) {
    return std::string(RequestName(step)) + " on " + std::string(port) + ", address " +
           std::to_string(slaveAddress) + "...";
}

std::string NoReplyDetailText(std::string_view port, int slaveAddress,
                              std::string_view lineSettings, int baudRate) {
    // Converted once because the address appears twice: as the one that stayed silent and as the
    // value to check on the relay.
    const std::string address = std::to_string(slaveAddress);
    return "No reply from address " + address + " on " + std::string(port) + " (" +
           std::string(lineSettings) + ").\nCheck the cable, that the relay's address is " +
           address + " and its baud rate " + std::to_string(baudRate) +
           ", and that no other program has the port open.";
}

}  // namespace mzr::app
