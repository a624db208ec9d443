#pragma once

#include <optional>
#include <string>

#include "cli_user_interface.h"
#include "command.h"
#include "doc/settings_file.h"
#include "link_session.h"
#include "overlay_store.h"
#include "setting_run.h"

namespace mzr::cli {

// What `download --verify [--record DIR]` needs besides the run that downloaded.
struct VerifyRequest {
    std::string port;
    int address = 0;
    std::string filePath;
    std::optional<std::string> recordFolder;  // --record
    std::string fileSha256;                   // of the file's bytes, for the record
};

// After a download the relay echoed: reads the settings back with an upload (at the address
// and baud rate the download gave the relay) and compares them with what was sent. Exit 0
// when they agree (and the record written, when asked for), 7 with the settings that differ
// on stdout when they do, or the upload's own code when the read-back fails.
int VerifyDownload(CommandContext& context, LinkSession& session, OverlayStore& store,
                   SettingRun& run, const VerifyRequest& request);

// --before: the relay's settings read by an upload and the differences from the file printed
// on stdout, before the download asks its question. The upload's code; 0 or 5 (the relay holds
// values outside their ranges, which the download will replace) let the download go on.
int ShowDifferencesBeforeDownload(CommandContext& context, LinkSession& session,
                                  OverlayStore& store, const doc::SettingsDocument& document);

}  // namespace mzr::cli
