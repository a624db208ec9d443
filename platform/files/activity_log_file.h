#pragma once

#include <cstdint>
#include <string>

#include "app/activity_log.h"

namespace mzr::platform {

// The activity log's file in the user's data folder, beside where the settings are kept:
// "$XDG_DATA_HOME/Quenwal Co./SetMZRSeries/activity.log", or under "$HOME/.local/share" when
// XDG_DATA_HOME is unset or empty (a relative folder taken from the working folder, as for the
// settings file); on Windows under "%LOCALAPPDATA%". Empty when no variable names a folder.
std::string ActivityLogPath();

// The log file as the activity log's sink: each record one line (ActivityLogLine), appended;
// the file begins with the header line. Past kMaxBytes the file becomes "activity.log.1" (the
// one before it goes) and a new one is begun, so two files of at most 1 MiB hold the newest
// records, some ten thousand of them. Without a path nothing is kept, and it says so.
class ActivityLogFile final : public app::ActivitySink {
  public:
    static constexpr std::int64_t kMaxBytes = 1024 * 1024;

    explicit ActivityLogFile(std::string path, std::int64_t maxBytes = kMaxBytes)
        : path_(std::move(path)), maxBytes_(maxBytes) {}

    const std::string& Path() const { return path_; }
    bool Append(const app::ActivityRecord& record) override;
    std::string Problem() const override { return problem_; }

  private:
    std::string path_;
    std::int64_t maxBytes_;
    std::string problem_;
};

}  // namespace mzr::platform
