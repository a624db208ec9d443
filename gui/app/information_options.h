#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace mzr::gui {

// `setmzr --help` and `setmzr --version` print their answer and end the program before any
// window exists, so they work without a display. Any other first argument, a file named
// "--help" written as "./--help" included, stays the document to open (the command line's
// rules are app::ParseCommandLine's).
//
// Returns the exit code when `arguments` (without the program name) asked for one of them.
std::optional<int> AnswerInformationOption(const std::vector<std::string>& arguments,
                                           std::ostream& out);

// An unknown option or a --lang the program does not speak: one line on `err` and exit code
// 1, before any window. Only once Qt has taken its own options (-platform, -style) out of
// `arguments`, which would otherwise read as unknown ones.
std::optional<int> AnswerUsageError(const std::vector<std::string>& arguments, std::ostream& err);

}  // namespace mzr::gui
