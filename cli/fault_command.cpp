/*
 * Reads or clears the relay's fault record with one handler for both verbs. RunFault takes the
 * verb off the front of the words, chooses the message prefix and the StatusAction by it, and
 * hands the remaining words to RunStatusCommand. That function gives the arguments and the
 * finished run back to a callback, which prints the record.
 */
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "command.h"
#include "status_output.h"
#include "status_session.h"

namespace mzr::cli {
namespace {

constexpr std::array<OperandHelp, 2> kOperands = {{
    {"read|clear",
     "read: print the relay's last fault record; clear: clear it, then print the cleared "
     "record"},
    kModelOperand,
}};
constexpr std::array<OptionHelp, 3> kOptions = {{
    kPortOption,
    kAddressOption,
    {"--json", "",
     "{\"fault\": [{\"label\": \"Fault Time\", \"value\": \"0.120\", \"unit\": \"sec\", "
     "\"number\": 0.120}, ...], \"format\": 1}: \"value\" the text the fault list shows, "
     "\"number\" the same as a number (a code for a text such as TOCR, an \"angle\" beside a "
     "phasor's magnitude)"},
}};
constexpr std::array<std::string_view, 2> kExamples = {
    "mzr fault read MZR-A01 --port /dev/ttyUSB0 --json",
    "mzr fault clear MZR-A01 --port /dev/ttyUSB0",
};

}  // namespace

extern const CommandHelp kFaultHelp = {
    .synopsis = "fault read|clear MODEL [--port DEV] [--address N] [--json]",
    .summary = "print the relay's last fault record, or clear it and print the cleared record",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

int RunFault(CommandContext& context) {
    // A call without words gives an empty verb, which the next test refuses. That early return is
    // also what makes begin() + 1 below valid, as there is then at least one word.
    const std::string verb = context.words.empty() ? "" : context.words.front();
    if (verb != "read" && verb != "clear") {
        return UsageError(context, "mzr fault: ", "expected 'read' or 'clear', then MODEL");
    }
    const std::vector<std::string> words(context.words.begin() + 1, context.words.end());
    // Other words have been turned away above, so false can only mean "clear" and the two-way
    // choices below are complete.
    const bool read = verb == "read";
    const StatusCommand command{read ? "mzr fault read: " : "mzr fault clear: ", kOptions,
                                read ? StatusAction::kFaultRead : StatusAction::kFaultClear};
    // A clear ends with the read of the cleared record, which is printed too.
    return RunStatusCommand(context, words, command,
                            [&context](const Arguments& arguments, const StatusRun& run) {
                                PrintFaultRecord(context.out, run.Page(), arguments.Has("--json"));
                            });
}

}  // namespace mzr::cli
