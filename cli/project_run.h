#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/project_file.h"
#include "doc/settings_file.h"

namespace mzr::cli {

// What a project command does to each relay over its link.
enum class ProjectAction { kDownload, kVerify, kDiff, kStatus };

// A relay of the project with its settings file loaded, ready to be sent.
struct ProjectTarget {
    app::ProjectRelay relay;
    doc::SettingsDocument document;
    std::string settingsSha256;  // of the file's bytes as loaded, for an as-left record
};

// How one relay ended: its row of the results table.
struct ProjectResult {
    std::string result;  // "Download Success!", "verified", "2 settings differ", ...
    int code = 0;        // the exit code the single command would have ended with
    double seconds = 0;
    // For diff and verify: the settings that differ ("Time OCR / Pickup: 7.3 A -> 9.9 A").
    std::vector<std::string> differences;
    // For verify with a record folder: the as-left record written, when one was.
    std::optional<std::string> record;
};

// Runs `action` on every target: the relays of one link one after the other over one open
// port, the links at the same time, each on a thread of its own with its own port, event loop
// and timers. `onDone` is called (one call at a time, from the link's thread) as each relay
// ends, with the messages it showed (each line "Caption: text"). `stopped` names a stop that
// has come (Ctrl+C, SIGTERM), else gives null: a relay being written is finished, since a
// transaction ends by its own timers, and the relays still to come are not started. The
// results, in the order of `targets`. With `recordFolder`, a verify writes an as-left record
// of each relay verified into it, the relay's name in the record's.
std::vector<ProjectResult> RunProjectRelays(
    const std::vector<ProjectTarget>& targets, ProjectAction action,
    const std::optional<std::string>& recordFolder, bool trace,
    const std::function<const char*()>& stopped,
    const std::function<void(std::size_t index, const ProjectResult& result,
                             const std::string& messages)>& onDone);

}  // namespace mzr::cli
