#pragma once

#include "app/shell_commands.h"

namespace mzr::app {

// The commands that work with the current view's pages and, most of them, the relay.
enum class TransferCommand {
    kDownload,          // "PC -> Relay"
    kUpload,            // "Relay -> PC"
    kCompareWithRelay,  // the Setting page against what the relay holds
    kReadFault,         // the Status page's "Read"
    kCompareWithFile,   // the Setting page against a file
    kReportSave,        // the Report page's text into a file
};

// What the preconditions look at.
struct TransferState {
    bool portOpen = false;
    bool hasRelayView = false;    // a model's view, not the initial one
    bool hasSettingPage = false;  // that view has its Setting page
    RelayPage activePage = RelayPage::kNone;
};

// Whether the command may start at all; when it may not, it does nothing and says nothing
// (its menu item is disabled then anyway, but a key or a caller may still ask). A download and
// an upload go to the Setting page through the session, which says whether one is there.
bool MayStart(TransferCommand command, const TransferState& state);

}  // namespace mzr::app
