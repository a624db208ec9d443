/*
 * Writes a record into a file of its own and tests beforehand whether a folder will take one. Both
 * jobs go the same way: refuse what is not a folder, then let CreateNewFile try numbered names
 * until one is free, stopping at once on any other failure. The hash of a file stands apart from
 * these.
 */
#include "files/as_left_record_file.h"

#include <vector>

#include "files/new_file.h"
#include "files/whole_file.h"
#include "text/sha256.h"

namespace mzr::platform {
namespace {

// More downloads to one relay within one second than any line could carry.
constexpr int kMostPerSecond = 100;

// A record is its header lines and a report of a few kilobytes; the probe takes as much room.
constexpr std::size_t kProbeBytes = 8 * 1024;
constexpr const char* kProbeName = ".mzr-record-probe-";

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// Adds a separator only where one is missing: "as-left" and "a.txt" give "as-left/a.txt" outside
// Windows. An empty folder gives the bare name, which means the working folder.
std::string PathIn(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/' || folder.back() == kSeparator) {
        return folder + name;
    }
    return folder + kSeparator + name;
}

}  // namespace

std::optional<std::string> FileSha256(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileLimited(path, bytes, error)) {
        return std::nullopt;
    }
    return text::Sha256Hex(bytes);
}

bool CheckRecordFolder(const std::string& folder, std::string& error) {
    if (const auto reason = NotAFolderReason(folder)) {
        error = "the record folder " + folder + " " + *reason;
        return false;
    }
    // Real bytes rather than an empty file, because a full disk can still let an empty file be
    // created.
    const std::vector<std::uint8_t> probe(kProbeBytes, std::uint8_t{' '});
    // Another download checking the same folder at the same moment has its own probe name.
    for (int sequence = 1; sequence <= kMostPerSecond; ++sequence) {
        const std::string path = PathIn(folder, kProbeName + std::to_string(sequence));
        std::string reason;
        switch (CreateNewFile(path, probe, reason)) {
            case NewFileResult::kCreated:
                // A probe left behind fails the check, since it would stay among the records and
                // keep its name from later checks.
                if (!RemoveNewFile(path)) {
                    error = "the record folder " + folder + " keeps its test file " + path +
                            ": it cannot be removed";
                    return false;
                }
                return true;
            case NewFileResult::kNameTaken:
                continue;
            case NewFileResult::kFailed:
                error = "no record can be written into " + folder + ": " + reason;
                return false;
        }
    }
    error = "no record can be written into " + folder + ": every test file name is taken";
    return false;
}

std::optional<std::string> WriteAsLeftRecord(const std::string& folder,
                                             const app::AsLeftRecord& record, std::string& error) {
    if (const auto reason = NotAFolderReason(folder)) {
        error = "the record folder " + folder + " " + *reason;
        return std::nullopt;
    }
    const std::string text = app::AsLeftRecordText(record);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    // Numbering starts at 1 for every record: if 1 and 2 are taken, the third try gets 3. After
    // 100 taken names it gives up with a reason of its own; on another failure the reason from
    // CreateNewFile is passed on.
    for (int sequence = 1; sequence <= kMostPerSecond; ++sequence) {
        const std::string path = PathIn(folder, app::AsLeftRecordName(record, sequence));
        switch (CreateNewFile(path, bytes, error)) {
            case NewFileResult::kCreated:
                return path;
            case NewFileResult::kNameTaken:
                continue;
            case NewFileResult::kFailed:
                return std::nullopt;
        }
    }
    error = "too many records of this second in " + folder;
    return std::nullopt;
}

}  // namespace mzr::platform
