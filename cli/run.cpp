#include "run.h"

#include <ostream>

#include "build_version.h"
#include "command.h"

namespace mzr::cli {
namespace {

void PrintUsage(std::ostream& stream) {
    stream << "usage: mzr [--trace] COMMAND [ARGS...]\n\ncommands:\n";
    for (const Command& command : Commands()) {
        stream << "  " << command.synopsis << "\n      " << command.summary << "\n";
    }
    stream
        << "\nexit codes: 0 success, 1 usage, 2 no reply (or the port would not open), 3 relay of\n"
           "another model, 4 error reply from the relay, 5 bad file or value, 6 the settings\n"
           "differ (diff), 7 the relay reads back other values (download --verify)\n";
    stream << "\n'mzr COMMAND --help' describes one command.\n";
}

}  // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, Terminals terminals) {
    std::size_t first = 0;
    bool trace = false;
    while (first < args.size() && args[first] == "--trace") {
        trace = true;
        ++first;
    }
    if (first >= args.size()) {
        PrintUsage(err);
        return kExitUsage;
    }
    if (args[first] == "--help" || args[first] == "-h" || args[first] == "help") {
        PrintUsage(out);
        return kExitOk;
    }
    if (args[first] == "--version") {
        out << "mzr " << build::kVersionText << "\n";
        return kExitOk;
    }
    for (const Command& command : Commands()) {
        if (args[first] != command.name) {
            continue;
        }
        CommandContext context{{args.begin() + static_cast<std::ptrdiff_t>(first) + 1, args.end()},
                               in,
                               out,
                               err,
                               trace,
                               terminals};
        for (const std::string& word : context.words) {
            if (word == "--help" || word == "-h") {
                out << "usage: mzr " << command.synopsis << "\n" << command.summary << "\n";
                return kExitOk;
            }
        }
        return command.handler(context);
    }
    err << "mzr: unknown command '" << args[first] << "'\n";
    PrintUsage(err);
    return kExitUsage;
}

}  // namespace mzr::cli
