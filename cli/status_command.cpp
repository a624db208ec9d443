#include <array>
#include <chrono>
#include <ostream>

#include "command.h"
#include "status_output.h"
#include "status_session.h"
#include "timestamp.h"

namespace mzr::cli {
namespace {

constexpr std::array<OperandHelp, 1> kOperands = {{kModelOperand}};
constexpr std::array<OptionHelp, 4> kOptions = {{
    kPortOption,
    kAddressOption,
    {"--watch", "",
     "poll every 2 s until Ctrl-C, each block after a line with its local time "
     "(2026-12-22T09:40:01.234+01:00; in JSON its \"time\")"},
    {"--json", "",
     "{\"lamps\": [{\"label\": \"CPU\", \"state\": \"clear\"}, ...], \"measurements\": "
     "[{\"label\": \"Ip\", \"value\": \"1.234\", \"unit\": \"kA\", \"number\": 1.234}, ...], "
     "\"format\": 1}: \"value\" the text the page shows, \"number\" the same as a number (with "
     "an \"angle\" beside a phasor's magnitude)"},
}};
constexpr std::array<std::string_view, 2> kExamples = {
    "mzr status MZR-A01 --port /dev/ttyUSB0",
    "mzr status 1 --port /dev/ttyUSB0 --watch --json",
};

}  // namespace

extern const CommandHelp kStatusHelp = {
    .synopsis = "status MODEL [--port DEV] [--address N] [--watch] [--json]",
    .summary = "the relay's lamps and measurements, once or every 2 s until Ctrl-C",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

int RunStatus(CommandContext& context) {
    bool watch = false;
    for (const std::string& word : context.words) {
        watch = watch || word == "--watch";
    }
    const StatusCommand command{"mzr status: ", kOptions,
                                watch ? StatusAction::kWatch : StatusAction::kPollOnce};
    // Watching prints after every poll (one every 2 s, state and measurements in turn) and
    // ends on Ctrl-C; once prints when both have arrived. A watched block carries the time it
    // was printed, so that a log of it says when the relay showed what.
    if (watch) {
        return RunStatusCommand(context, context.words, command, {},
                                [&context](const Arguments& arguments, const StatusRun& run) {
                                    PrintStatus(context.out, run.Page(), arguments.Has("--json"),
                                                LocalTimestamp(std::chrono::system_clock::now()));
                                });
    }
    return RunStatusCommand(context, context.words, command,
                            [&context](const Arguments& arguments, const StatusRun& run) {
                                PrintStatus(context.out, run.Page(), arguments.Has("--json"));
                            });
}

}  // namespace mzr::cli
