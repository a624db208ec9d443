#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mzr::cli {

// Exit codes of every command.
enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,
    kExitNoReply = 2,
    kExitWrongModel = 3,
    kExitErrorReply = 4,
    kExitBadInput = 5,
    kExitSettingsDiffer = 6,  // `diff`: the two sides hold different settings
    kExitVerifyFailed = 7,    // `download --verify`: the relay reads back other values
    // The command stopped before its end (a signal, the port gone away): what it printed is
    // partial (`scan`).
    kExitInterrupted = 8,
    // A network link (tcp://, mbtcp://) failed: refused, not answered, lost, or a gateway's
    // reply matched no request.
    kExitNetwork = 9,
};

// An exit code as `mzr --help` lists it, and with it the man page.
struct ExitCodeHelp {
    ExitCode code;
    std::string_view meaning;
};
std::span<const ExitCodeHelp> ExitCodeHelps();

// Which of the streams are a terminal: questions are asked only on one, progress lines are
// printed only on one. A test sets them to see what a user at a terminal would.
struct Terminals {
    bool input = false;
    bool error = false;
};

// Which of this process's standard input and standard error are a terminal; on Windows, a
// console.
Terminals StandardTerminals();

// The whole command-line tool: `args` without the program name. Output on `out`, messages on
// `err`, answers to questions from `in`.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, Terminals terminals = {});

}  // namespace mzr::cli
