#pragma once

// A log kept as a file of lines that only grows at its end, by the system's own calls and
// without Qt, capped in size by one step of rotation. A name is the system's bytes of it, as
// in whole_file.h.

#include <cstdint>
#include <string>
#include <string_view>

namespace mzr::platform {

// Appends `line` to the log at `path`, making the file (with `header` first) and the folders
// above it where they are missing; folders are made for the user alone (0700), as the
// user's data folders are. A file that would grow past `maxBytes` is first renamed to
// `path` + ".1", replacing the older one there, and a new file is begun: the log never takes
// more than about twice `maxBytes`. Only a regular file is written: a FIFO, a device or a
// folder at the name is refused before it is opened. A write that fails (a full disk) cuts
// the file back to where it ended, so that no half line is left. False, with the reason in
// `error`: "cannot write /home/u/.local/share/.../activity.log: No space left on device".
bool AppendLogLine(const std::string& path, std::string_view header, std::string_view line,
                   std::int64_t maxBytes, std::string& error);

}  // namespace mzr::platform
