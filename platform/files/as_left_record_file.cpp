/*
 * Computes a file's digest and stores a record under the first numbered name that is still free,
 * composing the record's text once for all attempts.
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

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

std::string PathIn(const std::string& folder, const std::string& name) {
    // No second separator is added: "out/" and "a.txt" give "out/a.txt", and an empty folder gives
    // the bare name. A forward slash counts on Windows too.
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

std::optional<std::string> WriteAsLeftRecord(const std::string& folder,
                                             const app::AsLeftRecord& record, std::string& error) {
    if (!IsFolder(folder)) {
        error = "the record folder " + folder + " is not a folder";
        return std::nullopt;
    }
    const std::string text = app::AsLeftRecordText(record);
    // A view of the text's bytes, not a copy: `text` must stay unchanged until the loop is done.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    for (int sequence = 1; sequence <= kMostPerSecond; ++sequence) {
        const std::string path = PathIn(folder, app::AsLeftRecordName(record, sequence));
        switch (CreateNewFile(path, bytes, error)) {
            case NewFileResult::kCreated:
                return path;
            case NewFileResult::kNameTaken:
                // Continues the loop with the next number. Only a taken name earns another try; a
                // failure ends the search.
                continue;
            case NewFileResult::kFailed:
                return std::nullopt;
        }
    }
    // Reached when the names for 1 to 100 were all taken.
    error = "too many records of this second in " + folder;
    return std::nullopt;
}

}  // namespace mzr::platform
