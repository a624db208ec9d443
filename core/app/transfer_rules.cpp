#include "app/transfer_rules.h"

namespace mzr::app {

bool MayStart(TransferCommand command, const TransferState& state) {
    switch (command) {
        case TransferCommand::kDownload:
        case TransferCommand::kUpload:
            return state.portOpen;
        case TransferCommand::kCompareWithRelay:
            return state.portOpen && state.hasRelayView && state.hasSettingPage;
        case TransferCommand::kReadFault:
            return state.portOpen && state.hasRelayView && state.activePage == RelayPage::kStatus;
        case TransferCommand::kCompareWithFile:
            return state.hasRelayView && state.hasSettingPage;
        case TransferCommand::kReportSave:
            return state.hasRelayView && state.activePage == RelayPage::kReport;
    }
    return false;
}

}  // namespace mzr::app
