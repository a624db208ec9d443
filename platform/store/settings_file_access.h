#pragma once

// Where the settings file is, what stands there and whether it may be written, looked at
// before the file is opened: a FIFO or a device put in its place is never opened at all.

#include <chrono>
#include <string>

namespace mzr::platform {

// `path` made absolute against the working folder and cleaned as Qt cleans a path: no "//",
// "." or "..", no '/' at the end ("/a/./b//../c/" is "/a/c"). Empty when the working folder
// cannot be told.
std::string CleanAbsolutePath(const std::string& path);

// What stands at the settings path, by stat() (a link followed), nothing opened.
struct SettingsFileState {
    enum class Kind {
        kMissing,       // nothing yet: the defaults, and a write makes the file
        kRegular,       // a file to read
        kKeepsNothing,  // the null device (a link to /dev/null): the user keeps no settings
        kUnusable,      // a FIFO, another device, a folder, or a name that cannot be looked at
    };
    Kind kind = Kind::kMissing;
    std::string problem;  // for kUnusable: "cannot read /x: it is a FIFO, not a regular file"
};
SettingsFileState ExamineSettingsFile(const std::string& path);

// Why the settings at `path` may not be written; empty when they may: an existing regular file
// that opens for reading and writing, or a missing one whose folder takes a new file. A missing
// folder is made on the way (as QSettings does), so that a key may be created in a fresh
// account. Anything but a regular file is refused without being opened.
std::string SettingsWriteProblem(const std::string& path);

// Removes what writers of the settings file at `path` left when they were killed: their
// temporary files beside it (".SetMZRSeries.conf.<pid>-<n>", and those of the lock,
// ".SetMZRSeries.conf.lock.<pid>-<n>"). Only files of exactly that naming, regular, not links,
// with one name, of this user, and older than `age` with their process gone (or older than a
// day, whatever the process), so that a live writer's file is never taken from it.
void RemoveStaleTemporaries(const std::string& path, std::chrono::seconds age);

}  // namespace mzr::platform
