#pragma once

#include <optional>
#include <string>

#include "app/as_left_record.h"

namespace mzr::platform {

// The SHA-256 of a file's bytes as 64 lower-case hex digits; empty, with the reason, when the
// file cannot be read.
std::optional<std::string> FileSha256(const std::string& path, std::string& error);

// Whether a record can be written into `folder`, asked before anything is sent to a relay, so
// that a download is never done only to find its record cannot be kept. The folder must be
// there and be a folder, and a probe file the size of a record is made in it and removed
// again, which is what finds a read-only or full file system. False with the reason ("the
// record folder as-left does not exist"). A disk that fills up after the probe is still
// reported by WriteAsLeftRecord.
bool CheckRecordFolder(const std::string& folder, std::string& error);

// Writes the record into a new file in `folder`, named by AsLeftRecordName. A record is never
// overwritten: the file is created only where no file (or link) of that name exists, and a
// name taken already gets the next sequence number. The path written, or empty with the
// reason.
std::optional<std::string> WriteAsLeftRecord(const std::string& folder,
                                             const app::AsLeftRecord& record, std::string& error);

}  // namespace mzr::platform
