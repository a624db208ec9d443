/*
 * Holds the main window's commands as constant tables and decides which of them can run. One table
 * gives each command its texts; the menus and the toolbar list only command ids, so a caller gets
 * the texts for an id through FindCommand. The enabling rules keep no state of their own:
 * IsCommandEnabled works from the ShellState it is handed, so its answer is only as fresh as that
 * snapshot. A new command needs a row in the command table, a place in a menu and a case in the
 * enabling switch.
 */
#include "app/shell_commands.h"

#include <algorithm>
#include <array>

#include "models/model_catalogue.h"

namespace mzr::app {
namespace {

using C = CommandId;

// Prompts and tips of the program's own commands are its string table's, prompt and tip
// separated by a line feed there; the framework's commands carry the framework's Korean ones.
constexpr std::array kCommands = {
    CommandEntry{C::kRelaySelect, "Relay Selecting...\tCtrl+N(&N)", "제어할 계전기를 선택합니다.",
                 "Relay select"},
    CommandEntry{C::kOpen, "열기...\tCtrl+O(&O)", "기존 문서를 엽니다.", "열기"},
    CommandEntry{C::kOpenProject, "Open Project...",
                 "Opens a substation project as a tree beside the pages.", ""},
    CommandEntry{C::kSave, "저장\tCtrl+S(&S)", "활성 문서를 저장합니다.", "저장"},
    CommandEntry{C::kSaveAs, "다른 이름으로 저장(&A)...", "활성 문서를 새 이름으로 저장합니다.",
                 ""},
    CommandEntry{C::kReportSave, "Report save...(&R)", "Report file save.", "Report save..."},
    CommandEntry{C::kExportReportsPdf, "Export PDF of several files...",
                 "Put the reports of several settings files into one PDF.", ""},
    CommandEntry{C::kPrintReports, "Print several files...",
                 "Print the reports of several settings files.", ""},
    CommandEntry{C::kRecentFile, "최근에 사용한 파일", "현재 문서를 엽니다.", ""},
    CommandEntry{C::kExit, "끝내기(&X)", "문서를 저장할지를 묻고 응용 프로그램을 끝냅니다.", ""},
    CommandEntry{C::kPortSettings, "포트설정(&P)", "Communication fort set.", "ComPort Set"},
    CommandEntry{C::kConnect, "Connect(&N)", "Comport open.", "Connect"},
    CommandEntry{C::kDisconnect, "Disconnect(&D)", "Comport close.", "Disconnect"},
    CommandEntry{C::kDownload, "PC -> Relay(&O)", "Download data to Relay", "PC -> Relay"},
    CommandEntry{C::kUpload, "Relay -> PC(&U)", "Upload data from Relay", "Relay -> PC"},
    CommandEntry{C::kReadFault, "Read fault", "Read the relay's last fault record.", ""},
    CommandEntry{C::kCompareWithFile, "Compare with file...",
                 "Compare the settings with those of a settings file.", ""},
    CommandEntry{C::kCompareWithRelay, "Compare with relay",
                 "Compare the settings with those the relay holds.", ""},
    CommandEntry{C::kVerifyAfterDownload, "Verify after download",
                 "Read the settings back after a download and compare them.", ""},
    CommandEntry{C::kRecordFolder, "As-left record folder...",
                 "Choose where a verified download leaves its record.", ""},
    CommandEntry{C::kUndo, "실행 취소(&U)\tCtrl+Z", "마지막 작업을 취소합니다.", ""},
    CommandEntry{C::kRedo, "다시 실행(&R)\tCtrl+Y", "이전에 취소한 작업을 다시 실행합니다.", ""},
    CommandEntry{C::kRevertToSaved, "Revert to saved file",
                 "Put back the settings and the report of the saved file.", ""},
    CommandEntry{C::kRevertToRelay, "Revert to the relay's last read",
                 "Put back the settings the relay held when they were last read.", ""},
    CommandEntry{C::kToolbar, "도구 모음(&T)", "도구 모음을 표시하거나 숨깁니다.", ""},
    CommandEntry{C::kStatusBar, "상태 표시줄(&S)", "상태 표시줄을 표시하거나 숨깁니다.", ""},
    CommandEntry{C::kAbout, "SetMZRSeries 정보(&A)...",
                 "프로그램 정보, 버전 번호 및 저작권을 표시합니다.", "정보"},
    CommandEntry{C::kSupport, "고객지원(&S)", "", ""},
    CommandEntry{C::kHomepage, "홈페이지바로가기(&G)...", "", ""},
};

// Default-initialised and therefore empty, which is what readers of the menus and the toolbar take
// as a separator.
constexpr std::optional<CommandId> kSeparator;

// The size is written out because the initialisers mix ids and optionals, which rules out
// deduction. It must grow with the list: too small does not compile, while too large leaves empty
// optionals at the end, which read as extra separators.
constexpr std::array<std::optional<CommandId>, 15> kFileMenu = {
    C::kRelaySelect,  C::kOpen,       C::kOpenProject,     kSeparator, C::kSave,
    C::kSaveAs,       C::kReportSave, C::kCompareWithFile, kSeparator, C::kExportReportsPdf,
    C::kPrintReports, kSeparator,     C::kRecentFile,      kSeparator, C::kExit,
};
constexpr std::array<std::optional<CommandId>, 12> kCommMenu = {
    C::kPortSettings,
    kSeparator,
    C::kConnect,
    C::kDisconnect,
    kSeparator,
    C::kDownload,
    C::kUpload,
    C::kReadFault,
    kSeparator,
    C::kCompareWithRelay,
    C::kVerifyAfterDownload,
    C::kRecordFolder,
};
constexpr std::array<std::optional<CommandId>, 5> kEditMenu = {
    C::kUndo, C::kRedo, kSeparator, C::kRevertToSaved, C::kRevertToRelay,
};
constexpr std::array<std::optional<CommandId>, 2> kViewMenu = {C::kToolbar, C::kStatusBar};
constexpr std::array<std::optional<CommandId>, 4> kHelpMenu = {C::kAbout, kSeparator, C::kSupport,
                                                               C::kHomepage};

// The order here is the order of the menu bar, not that of the arrays above. Each entry only views
// its array, which has to outlive it; these have static storage and do.
constexpr std::array kMenus = {
    MenuEntry{"파일(&F)", kFileMenu},   MenuEntry{"편집(&E)", kEditMenu},
    MenuEntry{"통신(&C)", kCommMenu},   MenuEntry{"보기(&V)", kViewMenu},
    MenuEntry{"도움말(&H)", kHelpMenu},
};

// Each command listed here has a tooltip in kCommands; one added without it would give a button
// with no tip.
constexpr std::array<std::optional<CommandId>, 13> kToolbar = {
    C::kRelaySelect,  C::kOpen,    C::kSave,       C::kReportSave, kSeparator,
    C::kPortSettings, C::kConnect, C::kDisconnect, kSeparator,     C::kDownload,
    C::kUpload,       kSeparator,  C::kAbout,
};

// Stricter than a test for nonzero: a number without a catalogue row is no model either.
bool IsModel(int type) {
    return models::FindCatalogueRow(type) != nullptr;
}

// The bars, the help and Exit touch neither the link nor the page that waits for its reply.
bool RunsWhileWaiting(CommandId id) {
    // Anything not named here is held back during a wait, so a new command is blocked until it is
    // added. Disconnect is held back too, since it would close the link under the pending reply.
    switch (id) {
        case C::kExit:
        case C::kToolbar:
        case C::kStatusBar:
        case C::kAbout:
        case C::kSupport:
        case C::kHomepage:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The span views a table with static storage, so callers may keep it.
std::span<const CommandEntry> ShellCommands() {
    return kCommands;
}

// A linear search that returns a copy of the row; the copied string views still point at literals
// and stay valid. The result is empty for an id without a row.
std::optional<CommandEntry> FindCommand(CommandId id) {
    const auto it = std::find_if(kCommands.begin(), kCommands.end(),
                                 [id](const CommandEntry& entry) { return entry.id == id; });
    if (it == kCommands.end()) {
        return std::nullopt;
    }
    return *it;
}

std::span<const MenuEntry> ShellMenus() {
    return kMenus;
}

std::span<const std::optional<CommandId>> ShellToolbar() {
    return kToolbar;
}

// Applies two tests in turn: first whether a pending reply blocks the command, then the command's
// own rule. Passing the first does not enable it by itself.
bool IsCommandEnabled(CommandId id, const ShellState& state) {
    // Comes before the switch so that no rule below has to mention waiting. With the port open and
    // a reply pending, Disconnect stops here, while Exit goes on to its case and is enabled.
    if (state.waiting && !RunsWhileWaiting(id)) {
        return false;
    }
    switch (id) {
        case C::kSave:
            // Any nonzero type will do here; the catalogue is not asked, unlike for the report and
            // the transfers.
            return state.relayType != 0;
        case C::kReportSave:
            return IsModel(state.relayType) && state.activePage == RelayPage::kReport;
        case C::kRecentFile:
            return state.recentFileCount > 0;
        case C::kPortSettings:
        case C::kConnect:
            // The opposite of the Disconnect rule, so outside a wait exactly one of Connect and
            // Disconnect is enabled, and the port settings can change only while the port is
            // closed.
            return !state.portOpen;
        case C::kDisconnect:
            return state.portOpen;
        case C::kDownload:
        case C::kUpload:
        // The relay is read as an upload is, from the Setting page.
        case C::kCompareWithRelay:
            // All three conditions must hold: a catalogued model on the Setting page with the port
            // closed still leaves these commands disabled.
            return IsModel(state.relayType) && state.activePage == RelayPage::kSetting &&
                   state.portOpen;
        // The Status page's own "Read", which needs the port as its button does.
        case C::kReadFault:
            return IsModel(state.relayType) && state.activePage == RelayPage::kStatus &&
                   state.portOpen;
        // The document's side is what its Setting page holds.
        case C::kCompareWithFile:
            return IsModel(state.relayType) && state.activePage == RelayPage::kSetting;
        // Steps of the Setting page, taken and undone there.
        case C::kUndo:
            // The flag alone is not enough: with steps left to undo but the Report page active,
            // Undo is disabled. The three rules below work the same way.
            return state.activePage == RelayPage::kSetting && state.canUndo;
        case C::kRedo:
            return state.activePage == RelayPage::kSetting && state.canRedo;
        case C::kRevertToSaved:
            return state.activePage == RelayPage::kSetting && state.hasSavedFile;
        case C::kRevertToRelay:
            return state.activePage == RelayPage::kSetting && state.hasRelayRead;
        case C::kRelaySelect:
        case C::kOpen:
        case C::kOpenProject:
        case C::kSaveAs:
        case C::kExit:
        case C::kToolbar:
        case C::kStatusBar:
        case C::kAbout:
        case C::kSupport:
        case C::kHomepage:
        case C::kVerifyAfterDownload:
        case C::kRecordFolder:
        // Files from the disk, whatever the window shows.
        case C::kExportReportsPdf:
        case C::kPrintReports:
            return true;
    }
    // Reached only by a value without a case above. The switch has no default, which lets a
    // compiler warn when a new CommandId is left out.
    return true;
}

}  // namespace mzr::app
