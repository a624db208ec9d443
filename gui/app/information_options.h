#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace mzr::gui {

// `setmzr --help` and `setmzr --version` print their answer and end the program before any
// window exists, so they work without a display. Any other first argument, a file named
// "--help" written as "./--help" included, stays the document to open.
//
// Returns the exit code when `arguments` (without the program name) asked for one of them.
std::optional<int> AnswerInformationOption(const std::vector<std::string>& arguments,
                                           std::ostream& out);

}  // namespace mzr::gui
