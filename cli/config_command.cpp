/*
 * Reads and writes a fixed set of stored settings from the command line. RunConfig parses the
 * words and lets their number choose the work: none lists the whole table, one prints that key,
 * two write it. Both reading paths fetch through ValueText and ask the store for its ReadProblem
 * before anything reaches the command's output. The row in kKeys says where a value is stored,
 * whether it is text and which range a write must keep, so the handler has no code for single
 * keys.
 */
#include <array>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/port_settings.h"
#include "app/relay_catalogue.h"
#include "arguments.h"
#include "command.h"
#include "json_text.h"
#include "link_options.h"
#include "run.h"
#include "store/registry_keys.h"
#include "text/control_escapes.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr config: ";

// One value of the settings store as `mzr config` names it: "COMM/Slave Address" is the
// value "Slave Address" of the COMM key. An integer value has its range and its default
// when missing; the one text value takes any text.
struct ConfigKey {
    std::string_view name;
    const char* keyPath;
    const char* valueName;
    bool isText;
    // The range is checked only when a value is written. A text row leaves these three at 0, and
    // nothing reads them for it.
    int low;
    int high;
    int fallback;
    std::string_view meaning;
};

// The order here is the order of the list and of the names in the unknown-key message. The KEY
// help below repeats names and ranges by hand, so a changed row needs that text changed too.
constexpr std::array<ConfigKey, 5> kKeys = {{
    {"COMM/ComPort", store::kCommKey, store::kComPortValue, false, 1, app::kPortCount,
     store::kDefaultComPort, "port number, COM1..COM15"},
    {"COMM/Slave Address", store::kCommKey, store::kSlaveAddressValue, false, app::kMinSlaveAddress,
     app::kMaxSlaveAddress, store::kDefaultSlaveAddress, "the relay's Modbus address"},
    {"COMM/Device", store::kCommKey, store::kDeviceValue, true, 0, 0, 0,
     "a device path opened instead of ComPort, or \"virtual\""},
    {"AutoTest/Auto", store::kAutoTestKey, store::kAutoValue, false, 0, 1, store::kDefaultAuto,
     "1: the window program downloads a file given to it and ends"},
    {"Relay/TYPE", store::kRelayKey, store::kTypeValue, false, 1, app::kModelCount,
     store::kDefaultType, "the relay model last chosen, 1..17"},
}};

// The match is exact, case and spaces included: "comm/device" finds nothing and gives null. The
// pointer goes into the static table, so it stays valid for the whole run.
const ConfigKey* FindKey(std::string_view name) {
    for (const ConfigKey& key : kKeys) {
        if (key.name == name) {
            return &key;
        }
    }
    return nullptr;
}

// A value as it is stored: a text value holds what anyone wrote into the file.
std::string ValueText(store::SettingsStore& store, const ConfigKey& key) {
    if (key.isText) {
        // A missing text value and an empty one both come out as an empty string.
        return store.ReadText(key.keyPath, key.valueName).value_or("");
    }
    return std::to_string(store.ReadValue(key.keyPath, key.valueName, key.fallback));
}

void PrintAll(std::ostream& out, store::SettingsStore& store, bool json) {
    if (json) {
        out << "{";
        for (std::size_t i = 0; i < kKeys.size(); ++i) {
            const ConfigKey& key = kKeys[i];
            const std::string value = ValueText(store, key);
            // Text is quoted, an integer goes out bare as a JSON number. The format field below
            // brings its own comma, which is right only while the table has at least one row.
            out << (i == 0 ? "" : ", ") << JsonUtf8String(key.name) << ": "
                << (key.isText ? JsonUtf8String(value) : value);
        }
        out << ", " << kJsonFormatField << "}\n";
        return;
    }
    for (const ConfigKey& key : kKeys) {
        // Stored text may hold control characters, which would otherwise reach the terminal raw.
        out << key.name << " = " << text::EscapeControls(ValueText(store, key)) << "\n";
    }
}

constexpr std::array<OperandHelp, 2> kOperands = {{
    {"KEY",
     "COMM/ComPort (1..15), COMM/Slave Address (1..254), COMM/Device (a device path, or "
     "virtual), AutoTest/Auto (0/1), Relay/TYPE (1..17); no KEY lists them all"},
    {"VALUE", "written into KEY after its range is checked; without it KEY is printed"},
}};
constexpr std::array<OptionHelp, 1> kOptions = {{
    {"--json", "",
     "the list as {\"COMM/ComPort\": 1, ..., \"COMM/Device\": \"\", ..., \"format\": 1}"},
}};
constexpr std::array<std::string_view, 3> kExamples = {
    "mzr config",
    "mzr config COMM/Device /dev/ttyUSB0",
    "mzr config AutoTest/Auto 1",
};

// The settings that could not be read list nothing: a listing of zeros would read as the
// stored values. The file stays as it was.
int ReadFailed(CommandContext& context, const std::string& problem) {
    context.err << kName << problem << "\n";
    return kExitBadInput;
}

std::string KeyNames() {
    std::string names;
    for (const ConfigKey& key : kKeys) {
        // The conversion to std::string is needed: a string_view cannot be added to a character
        // pointer.
        names += (names.empty() ? "" : ", ") + std::string(key.name);
    }
    return names;
}

}  // namespace

extern const CommandHelp kConfigHelp = {
    .synopsis = "config [KEY [VALUE]] [--json]",
    .summary = "read or write the stored settings of the window program and the link commands",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

int RunConfig(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, kOptions, error);
    if (!arguments || arguments->Positional().size() > 2) {
        return UsageError(context, kName, arguments ? "expected [KEY [VALUE]]" : error);
    }
    const auto userStore = OpenUserStore();
    const auto& positional = arguments->Positional();
    if (positional.empty()) {
        // ReadProblem is asked after the reads, so the list waits in a buffer; a failed read then
        // prints no part of it.
        std::ostringstream listing;
        PrintAll(listing, *userStore, arguments->Has("--json"));
        if (const std::string problem = userStore->ReadProblem(); !problem.empty()) {
            return ReadFailed(context, problem);
        }
        context.out << listing.str();
        return kExitOk;
    }
    const ConfigKey* key = FindKey(positional[0]);
    if (key == nullptr) {
        return UsageError(context, kName,
                          "no key '" + positional[0] + "'; the keys are " + KeyNames());
    }
    if (positional.size() == 1) {
        const std::string value = ValueText(*userStore, *key);
        if (const std::string problem = userStore->ReadProblem(); !problem.empty()) {
            return ReadFailed(context, problem);
        }
        context.out << text::EscapeControls(value) << "\n";
        return kExitOk;
    }
    const std::string& value = positional[1];
    bool written = false;
    if (key->isText) {
        written = userStore->WriteText(key->keyPath, key->valueName, value);
    } else {
        // The store is not touched unless the number passes: for AutoTest/Auto, whose row says 0
        // to 1, a 2 ends here with "takes 0..1".
        const auto number = ParseInt(value, key->low, key->high);
        if (!number) {
            context.err << kName << key->name << " takes " << key->low << ".." << key->high << " ("
                        << key->meaning << "), not '" << value << "'\n";
            return kExitBadInput;
        }
        written = userStore->WriteValue(key->keyPath, key->valueName, *number);
    }
    if (!written) {
        // The reason may be empty; the message then ends after the key's name.
        const std::string reason = userStore->WriteProblem();
        context.err << kName << "could not write " << key->name
                    << (reason.empty() ? "" : ": " + reason) << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace mzr::cli
