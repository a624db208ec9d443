#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"

namespace mzr::cli {

// A command that turns one file into another, FILE [-o OUT], as export and import do: the
// arguments taken, the file converted, the result written atomically (or to stdout).
struct FileConversion {
    std::string_view prefix;  // "mzr export: "
    std::span<const OptionHelp> options;
    std::string_view usage;  // the usage error's text when FILE (or a required -o) is missing
    // Without --output the result goes to stdout; when false --output is required.
    bool toStandardOutput = false;
    // What a failed write says before its reason (empty: the reason alone).
    std::string_view saveFailed;
    // The bytes to write, or empty with the reason said on `err` (after the prefix).
    std::function<std::optional<std::vector<std::uint8_t>>(const std::string& path,
                                                           std::ostream& err)>
        convert;
};

// The exit code: usage for wrong arguments, 5 for a file that does not convert or a write that
// fails (to --output, the old output then unchanged; or to stdout), else 0.
int RunFileConversion(CommandContext& context, const FileConversion& conversion);

}  // namespace mzr::cli
