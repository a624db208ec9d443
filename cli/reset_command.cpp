/*
 * Describes `mzr reset` for the help texts and passes its words to RunStatusCommand with the
 * remote reset as the action; the option table shown in the help also goes into that call.
 */
#include <array>

#include "command.h"
#include "status_session.h"

namespace mzr::cli {
namespace {

constexpr std::array<OperandHelp, 1> kOperands = {{kModelOperand}};
constexpr std::array<OptionHelp, 2> kOptions = {{kPortOption, kAddressOption}};
constexpr std::array<std::string_view, 1> kExamples = {"mzr reset MZR-A01 --port /dev/ttyUSB0"};

}  // namespace

// A namespace-scope const is local to its file by default; extern gives this one external linkage.
extern const CommandHelp kResetHelp = {
    .synopsis = "reset MODEL [--port DEV] [--address N]",
    .summary = "send the relay a remote reset",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

// The remote reset: "Success: Remote Reset!" on stderr when the relay answers.
int RunReset(CommandContext& context) {
    return RunStatusCommand(context, context.words,
                            {"mzr reset: ", kOptions, StatusAction::kRemoteReset}, {});
}

}  // namespace mzr::cli
