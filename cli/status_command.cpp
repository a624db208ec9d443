/*
 * Prints the relay's status by choosing how the page is shown, then leaving the parsing, the port
 * and the polling to RunStatusCommand, which calls back with the run. It takes one callback for
 * the end of a successful run and one for the updates of a watch, and RunStatus fills just one of
 * them. Text and JSON print the whole page at each call. CSV prints only the trend samples not
 * printed before, counted in a variable that RunStatus owns and the callback advances.
 */
#include <algorithm>
#include <array>
#include <chrono>
#include <ostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

#include "command.h"
#include "pages/trend_csv.h"
#include "status_output.h"
#include "status_session.h"
#include "timestamp.h"

namespace mzr::cli {
namespace {

constexpr std::array<OperandHelp, 1> kOperands = {{kModelOperand}};
// RunStatus hands this same table to the parser, so an option added here reaches both the help and
// the parsing.
constexpr std::array<OptionHelp, 5> kOptions = {{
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
    {"--csv", "",
     "the measurements as CSV, the rows the window program's trend exports: a header line, "
     "then a line per measurement reply (time,Ip (kA) / 2026-12-22T09:40:01.234+01:00,1.234), "
     "CRLF line ends, '.' as the decimal point"},
}};
constexpr std::array<std::string_view, 3> kExamples = {
    "mzr status MZR-A01 --port /dev/ttyUSB0",
    "mzr status 1 --port /dev/ttyUSB0 --watch --json",
    "mzr status MZR-P01 --port /dev/ttyUSB0 --watch --csv > p01-trend.csv",
};

// The trend's samples not printed yet, after the header the first time.
void PrintNewTrendRows(std::ostream& out, const pages::MeasurementTrend& trend,
                       std::size_t& printed) {
    // A watch calls this after state replies too; without a new sample nothing is printed, not
    // even the header.
    if (trend.AddedCount() == printed) {
        return;
    }
    if (printed == 0) {
        out << pages::TrendCsvHeader(trend.Columns());
    }
    const auto& samples = trend.Samples();
    // More samples can have been added than are held, and the minimum keeps the loop's start from
    // wrapping below zero. With 12 added, 9 printed and 10 held, fresh is 3 and the loop starts at
    // index 7.
    const std::size_t fresh = std::min(trend.AddedCount() - printed, samples.size());
    for (std::size_t i = samples.size() - fresh; i < samples.size(); ++i) {
        out << pages::TrendCsvRow(samples[i]);
    }
    // Set to the full count, not raised by fresh, so that samples no longer held are not counted
    // as new next time.
    printed = trend.AddedCount();
    // A watch redirected to a file or a pipe gets its rows as they arrive, not when the buffer
    // fills.
    out.flush();
}

}  // namespace

extern const CommandHelp kStatusHelp = {
    .synopsis = "status MODEL [--port DEV] [--address N] [--watch] [--json | --csv]",
    .summary = "the relay's lamps and measurements, once or every 2 s until Ctrl-C",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

int RunStatus(CommandContext& context) {
    bool watch = false;
    bool json = false;
    bool csv = false;
    // Read ahead of the parse in RunStatusCommand, because the action and the callbacks must be
    // chosen before that call.
    for (const std::string& word : context.words) {
        watch = watch || word == "--watch";
        json = json || word == "--json";
        csv = csv || word == "--csv";
    }
    if (json && csv) {
        return UsageError(context, "mzr status: ", "--json and --csv exclude each other");
    }
    const StatusCommand command{"mzr status: ", kOptions,
                                watch ? StatusAction::kWatch : StatusAction::kPollOnce};
    // Watching prints after every poll (one every 2 s, state and measurements in turn) and
    // ends on Ctrl-C; once prints when both have arrived. A watched block carries the time it
    // was printed, so that a log of it says when the relay showed what.
    std::size_t rowsPrinted = 0;
    if (csv) {
#ifdef _WIN32
        // The rows end in CRLF already; a text-mode stdout would make each "\r\r\n".
        _setmode(_fileno(stdout), _O_BINARY);
#endif
        const auto printRows = [&context, &rowsPrinted](const Arguments&, const StatusRun& run) {
            PrintNewTrendRows(context.out, run.Page().Trend(), rowsPrinted);
        };
        return watch ? RunStatusCommand(context, context.words, command, {}, printRows)
                     : RunStatusCommand(context, context.words, command, printRows);
    }
    if (watch) {
        // The callback for the end stays empty: a watch stopped by Ctrl-C can also end with
        // kExitOk, and would then print its last block twice.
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
