/*
 * Decides from the first argument alone whether information was asked for, and writes the answer
 * to the stream it is given.
 */
#include "gui/app/information_options.h"

#include <ostream>

#include "build_version.h"

namespace mzr::gui {

std::optional<int> AnswerInformationOption(const std::vector<std::string>& arguments,
                                           std::ostream& out) {
    // Must come before front(), which is undefined on an empty vector.
    if (arguments.empty()) {
        return std::nullopt;
    }
    // Later arguments are not looked at: "a.mzr --help" gives nullopt, "--help a.mzr" prints the
    // usage and gives 0.
    const std::string& first = arguments.front();
    if (first == "--version") {
        out << "setmzr " << build::kVersionText << "\n";
        // Zero is an answer, so a caller has to test whether a value is present, not whether it is
        // nonzero.
        return 0;
    }
    if (first == "--help" || first == "-h") {
        out << "usage: setmzr [FILE.mzr]\n"
               "       setmzr --help | --version\n\n"
               "The setting tool of the MZR series of protective relays. FILE is opened at\n"
               "start. With the production switch on (mzr config AutoTest/Auto 1) and FILE a\n"
               "bare file name (no / or \\), its settings are downloaded into the relay on the\n"
               "stored port without asking, and the program ends with exit code 18 when the\n"
               "relay answers.\n\n"
               "  --help     show this text\n"
               "  --version  show the program's version\n";
        return 0;
    }
    return std::nullopt;
}

}  // namespace mzr::gui
