#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace mzr::app {

// The main window's commands by their resource IDs, which the framework's own commands share
// with every program built on it.
enum class CommandId : int {
    kRelaySelect = 57600,  // the framework's "new"
    kOpen = 57601,
    kSave = 57603,
    kSaveAs = 57604,
    kReportSave = 32777,
    kRecentFile = 57616,
    kExit = 57665,
    kPortSettings = 133,
    kConnect = 134,
    kDisconnect = 135,
    kDownload = 130,
    kUpload = 131,
    kToolbar = 59392,
    kStatusBar = 59393,
    kAbout = 57664,
    kSupport = 141,
    kHomepage = 147,
    kCompareWithFile = 32790,
    kCompareWithRelay = 32791,
    kVerifyAfterDownload = 32792,
    kRecordFolder = 32793,
    kReadFault = 32794,  // the Status page's "Read", from the menu and its key
    // The Edit menu: the framework's undo and redo, and the program's two reverts.
    kUndo = 57643,
    kRedo = 57644,
    kRevertToSaved = 32795,
    kRevertToRelay = 32796,
    // The reports of several settings files in one go.
    kExportReportsPdf = 32810,
    kPrintReports = 32811,
    kOpenProject = 32812,  // a substation project's tree beside the pages
};

struct CommandEntry {
    CommandId id;
    std::string_view menuText;  // "&" marks the mnemonic; after "\t" the shortcut as shown
    std::string_view prompt;    // the status bar's prompt while the item is under the pointer
    std::string_view tooltip;   // the toolbar button's tip; empty for commands without one
};

// Every command with its texts, in menu order.
std::span<const CommandEntry> ShellCommands();
std::optional<CommandEntry> FindCommand(CommandId id);

// One top-level menu: its title and its items; an empty optional is a separator.
struct MenuEntry {
    std::string_view title;
    std::span<const std::optional<CommandId>> items;
};
std::span<const MenuEntry> ShellMenus();

// The toolbar from left to right; an empty optional is a separator.
std::span<const std::optional<CommandId>> ShellToolbar();

// The page of the current Relay view's sheet that is active; none while the initial view is
// shown (or while a model's view has no pages yet).
enum class RelayPage { kNone, kSetting, kStatus, kReport };

// What the enabling rules look at.
struct ShellState {
    int relayType = 0;  // 0 while no model is chosen, else 1..17
    RelayPage activePage = RelayPage::kNone;
    bool portOpen = false;
    int recentFileCount = 0;
    // The program waits for a relay's reply: what would change the link, the model or the
    // document cannot run until the reply or the give-up.
    bool waiting = false;
    // The Setting page's undo stack has a step to undo or to redo; the document has a saved
    // file to go back to; the page has read the relay's settings.
    bool canUndo = false;
    bool canRedo = false;
    bool hasSavedFile = false;
    bool hasRelayRead = false;
};

bool IsCommandEnabled(CommandId id, const ShellState& state);

}  // namespace mzr::app
