#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mzr::store {
class SettingsStore;
}

namespace mzr::app {

// The production switch: "Auto" of the AutoTest key. On the first start the key is created
// with Auto = 0; afterwards the stored value is read. A store that cannot open the key
// leaves the switch off.
int ReadAutoTestSwitch(store::SettingsStore& store);

// A bare file name, relative to the working directory: no '\' and, on POSIX systems, no '/'.
bool IsBareFileName(const std::string& argument, bool posix);

// What start-up does with its command line once the window is shown.
struct StartupPlan {
    std::optional<std::string> documentToOpen;  // the first argument, opened in any case
    bool autoDownload = false;                  // then connect and download without asking
    // A normal start without arguments: the last file opens again (else the last model), as
    // a recent file opens, with nothing sent; never with an argument, whatever it is.
    bool reopenLast = false;
};

// The model chosen last in the relay selection ("TYPE"), when one is stored: the default 10
// is only what the dialog marks, not a model the user chose.
std::optional<int> StoredRelayType(store::SettingsStore& store);

// `arguments` without the program name.
StartupPlan PlanStartup(int autoTestEnabled, const std::vector<std::string>& arguments, bool posix);

// The window program's command line, without the program name and Qt's own options.
//   - "--lang CODE" (or "--lang=CODE") is taken out wherever it stands;
//   - the first argument left is the program's, as it has always been: the document, or an
//     option ("--help", "-h", "--version"; any other argument that starts with '-' is an
//     unknown option and a usage error, so that a mistyped option never opens a file of that
//     name; such a file opens as "./--name");
//   - "--" ends the options: the argument after it is the document, whatever it looks like.
// Arguments after the first are not read.
struct CommandLine {
    enum class Kind { kRun, kHelp, kVersion, kUsageError };
    Kind kind = Kind::kRun;
    std::optional<std::string> language;  // the code --lang gave ("" for the own texts)
    std::vector<std::string> arguments;   // for PlanStartup: the document first
    std::string error;                    // kUsageError: what is wrong, for one line
};
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace mzr::app
