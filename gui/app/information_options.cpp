/*
 * Turns a parsed command line into printed text and an exit code when it asks for the version or
 * the help, or when it is faulty. Both functions parse the arguments afresh and share no state,
 * and no argument list is answered by both: what one handles, the other passes over with an empty
 * optional.
 */
#include "gui/app/information_options.h"

#include <ostream>

#include "app/startup.h"
#include "build_version.h"

namespace mzr::gui {

std::optional<int> AnswerInformationOption(const std::vector<std::string>& arguments,
                                           std::ostream& out) {
    switch (app::ParseCommandLine(arguments).kind) {
        case app::CommandLine::Kind::kVersion:
            out << "setmzr " << build::kVersionText << "\n";
            // The optional now holds 0, which is not the same as an empty one: a caller has to
            // test whether there is a value, not whether it is nonzero.
            return 0;
        case app::CommandLine::Kind::kHelp:
            out << "usage: setmzr [--lang ko|en] [FILE.mzr]\n"
                   "       setmzr [--lang ko|en] -- FILE.mzr\n"
                   "       setmzr --help | --version\n\n"
                   "The setting tool of the MZR series of protective relays. FILE is opened at\n"
                   "start. With the production switch on (mzr config AutoTest/Auto 1) and FILE a\n"
                   "bare file name (no / or \\), its settings are downloaded into the relay on "
                   "the\n"
                   "stored port without asking, and the program ends with exit code 18 when the\n"
                   "relay answers.\n\n"
                   "  --lang ko|en  speak this language for this run: ko the program's own texts\n"
                   "                (Korean beside English), en English; without it the one\n"
                   "                chosen under View -> Language\n"
                   "  --            the next argument is FILE, even when it starts with '-'\n"
                   "                (./-name opens such a file as well)\n"
                   "  --help        show this text\n"
                   "  --version     show the program's version\n";
            return 0;
        // A usage error prints nothing here and is left to AnswerUsageError. The kinds are listed
        // without a default, so a compiler can warn when a new one is not handled.
        case app::CommandLine::Kind::kRun:
        case app::CommandLine::Kind::kUsageError:
            break;
    }
    return std::nullopt;
}

std::optional<int> AnswerUsageError(const std::vector<std::string>& arguments, std::ostream& err) {
    const app::CommandLine line = app::ParseCommandLine(arguments);
    // Requests for help or version are not errors, so they too give an empty optional.
    if (line.kind != app::CommandLine::Kind::kUsageError) {
        return std::nullopt;
    }
    err << "setmzr: " << line.error << " (see 'setmzr --help')\n";
    return 1;
}

}  // namespace mzr::gui
