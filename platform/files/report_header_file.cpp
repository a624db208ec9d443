/*
 * Loads and saves the report header whose path pages::ReportHeaderPath derives from the settings
 * file's path. Both directions ask NothingNamed first, so a header file that is absent reads as an
 * empty header, and saving an empty header does not create one.
 */
#include "files/report_header_file.h"

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "files/new_file.h"
#include "files/whole_file.h"
#include "pages/report_header_format.h"

namespace mzr::platform {
namespace {

// A header is a few lines; a larger file is not one.
constexpr std::int64_t kMaxHeaderBytes = 64 * 1024;

std::string FileNameOf(const std::string& path) {
    // Either separator ends the folder part: "/data/feeder3.mzr" gives "feeder3.mzr", and a name
    // without one comes back whole.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<pages::ReportHeader> LoadReportHeader(const std::string& settingsPath,
                                                    std::string& error) {
    const std::string path = pages::ReportHeaderPath(settingsPath);
    // On POSIX a dangling link is not "nothing": it goes on to the read, which fails with a reason
    // instead of passing for an empty header.
    if (NothingNamed(path)) {
        return pages::ReportHeader{};
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadFileLimited(path, bytes, error, kMaxHeaderBytes)) {
        return std::nullopt;
    }
    const auto parsed = pages::ParseReportHeader(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (const auto* fault = std::get_if<pages::ReportHeaderError>(&parsed)) {
        error = path + ":" + std::to_string(fault->line) + ": " + fault->what;
        return std::nullopt;
    }
    return std::get<pages::ReportHeader>(parsed);
}

bool SaveReportHeader(const std::string& settingsPath, const pages::ReportHeader& header,
                      std::string& error) {
    const std::string path = pages::ReportHeaderPath(settingsPath);
    // An empty header is still written over an existing file; skipping it there would bring the
    // old header back at the next load.
    if (header.IsEmpty() && NothingNamed(path)) {
        return true;
    }
    const std::string text = pages::FormatReportHeader(header, FileNameOf(settingsPath));
    return SaveFileAtomically(path,
                              std::span<const std::uint8_t>(
                                  reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                              error);
}

}  // namespace mzr::platform
