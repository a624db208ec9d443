#pragma once

// Where the settings file is and whether it may be written, decided as QSettings decides them,
// so that the window program and the command-line tool agree on both.

#include <string>

namespace mzr::platform {

// `path` made absolute against the working folder and cleaned as Qt cleans a path: no "//",
// "." or "..", no '/' at the end ("/a/./b//../c/" is "/a/c"). Empty when the working folder
// cannot be told.
std::string CleanAbsolutePath(const std::string& path);

// Whether the settings at `path` may be written: an existing file that opens for reading and
// writing, or a missing one whose folder takes a new file. A missing folder is made on the way
// (as QSettings does), so that a key may be created in a fresh account. 0 when it may; else
// the system's error code.
int SettingsWriteError(const std::string& path);

}  // namespace mzr::platform
