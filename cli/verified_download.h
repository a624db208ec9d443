#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli_user_interface.h"
#include "command.h"
#include "doc/settings_file.h"
#include "link_session.h"
#include "pages/settings_compare.h"
#include "setting_run.h"

namespace mzr::cli {

// What `download --verify [--record DIR]` needs besides the run that downloaded.
struct VerifyRequest {
    std::string port;
    int address = 0;
    std::string filePath;
    std::optional<std::string> recordFolder;  // --record
    std::string fileSha256;                   // of the file's bytes, for the record
    std::string relayName;                    // a project's name of the relay, for the record
};

// How the read-back of one relay ended.
struct VerifyResult {
    // 0 verified (or skipped, with the reason in `outcome`), 7 read back otherwise, 5 verified
    // but the record not written, or the upload's own code when the read-back failed.
    int code = 0;
    // "verified", "reads back 2 settings otherwise", "verify skipped: ...": the result of one
    // relay as a batch's table shows it.
    std::string outcome;
    // For 7: the settings that differ, written -> read back.
    std::vector<pages::SettingDifference> differences;
    // The as-left record, when one was written.
    std::optional<std::string> recordPath;
};

// After a download the relay echoed: reads the settings back with an upload (at the address
// and baud rate the download gave the relay) and compares them with what was sent, then
// writes the record when asked for. What it does goes to `messages` (each line after `prefix`),
// or nowhere. The port is left at the rate of the read-back.
VerifyResult VerifyRelay(LinkSession& session, SettingRun& run, const VerifyRequest& request,
                         std::ostream* messages, const std::string& prefix);

// VerifyRelay for one relay: its messages on stderr and, when it reads back otherwise, the
// settings that differ (written first) on stdout. The exit code.
int VerifyDownload(CommandContext& context, LinkSession& session, SettingRun& run,
                   const VerifyRequest& request);

// --before: the relay's settings read by an upload and the differences from the file printed
// on stdout, before the download asks its question; the relay is at `address`. The upload's
// code; 0 or 5 (the relay holds values outside their ranges, which the download will replace)
// let the download go on.
int ShowDifferencesBeforeDownload(CommandContext& context, LinkSession& session, int address,
                                  const doc::SettingsDocument& document);

}  // namespace mzr::cli
