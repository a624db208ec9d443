#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "run.h"

namespace mzr::cli::in_process {

// One `mzr` command run in this process through Run, as its main runs it: the exit code and
// what it printed on stdout and stderr.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// `input` is what the command reads on stdin (the answer to a question); `terminals` says
// which of stdin and stderr it is to take for a terminal.
inline Result RunMzr(const std::vector<std::string>& args, const std::string& input = {},
                     Terminals terminals = {}) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int code = Run(args, in, out, err, terminals);
    return {code, out.str(), err.str()};
}

inline bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace mzr::cli::in_process
