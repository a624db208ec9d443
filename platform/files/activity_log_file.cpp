/*
 * Works out from the environment where the activity log belongs and appends each record to it as
 * one line. An empty path from ActivityLogPath means that no folder was named, and Append answers
 * it with a refusal and a reason. Otherwise AppendLogLine does the writing, given the header line
 * and the size limit.
 */
#include "files/activity_log_file.h"

#include <cstdlib>

#include "files/log_file.h"

#ifdef _WIN32
#include "files/wide_name.h"
#else
#include "store/settings_file_access.h"
#endif

namespace mzr::platform {
namespace {

constexpr const char* kBelowDataFolder = "/Quenwal Co./SetMZRSeries/activity.log";

}  // namespace

std::string ActivityLogPath() {
#ifdef _WIN32
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local == nullptr || *local == L'\0') {
        return {};
    }
    std::string path = Utf8Of(local) + kBelowDataFolder;
    // The shared tail is written with forward slashes, so the joined path is turned to the Windows
    // form.
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
#else
    std::string folder;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME");
        dataHome != nullptr && *dataHome != '\0') {
        folder = dataHome;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        folder = std::string(home) + "/.local/share";
    } else {
        return {};
    }
    return CleanAbsolutePath(folder + kBelowDataFolder);
#endif
}

bool ActivityLogFile::Append(const app::ActivityRecord& record) {
    if (path_.empty()) {
        problem_ =
            "the activity log is not kept: no folder for it (neither HOME nor "
            "XDG_DATA_HOME is set)";
        return false;
    }
    // Cleared before each try, so an earlier failure is not still reported after a later success.
    problem_.clear();
    return AppendLogLine(path_, app::kActivityLogHeader, app::ActivityLogLine(record), maxBytes_,
                         problem_);
}

}  // namespace mzr::platform
