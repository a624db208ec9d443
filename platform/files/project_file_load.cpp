/*
 * Reads a project file, has app::ReadProject parse it, and then checks where the settings files of
 * its relays really lie. ReadProject is given a callback that turns a device path into a key, so
 * that different links to one device give the same key. The link check runs only on a project that
 * parsed, and gathers a fault for each offending relay before it returns.
 */
#include "files/project_file_load.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "files/whole_file.h"

namespace mzr::platform {
namespace {

// Where `file` really lies is inside where `folder` really lies. A file that does not exist
// passes: the load that follows names what is wrong with it.
bool StaysInFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code error;
    // weakly_canonical resolves the links in the part of the path that exists and keeps the rest
    // as written, so a missing file alone is no error here.
    const auto realFile = std::filesystem::weakly_canonical(file, error);
    if (error) {
        return true;
    }
    const auto realFolder = std::filesystem::weakly_canonical(folder, error);
    if (error) {
        return true;
    }
    // Whole path components are compared, not text. With the folder /p/a, the file /p/a/x.mzr
    // gives "x.mzr" and passes, while /p/ab/x.mzr gives "../ab/x.mzr" and is refused. The result
    // is empty when no relative path exists, as between two drives.
    const auto relative = realFile.lexically_relative(realFolder);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::variant<app::Project, std::vector<app::ProjectError>> LoadProjectFile(
    const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadFileLimited(path, bytes, error)) {
        return std::vector<app::ProjectError>{{0, error}};
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent; "." makes it the current folder.
    const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
    auto read = app::ReadProject(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        folder.string(), [](const std::string& link) {
            // A device and a symbolic link to it (/dev/serial/by-id/...) are one line.
            std::string key = app::LexicalLineKey(link);
            // With an error code given, these calls report a failure there instead of throwing,
            // and the lexical key then stands.
            std::error_code missing;
            if (!key.empty() && key.front() == '/' &&
                std::filesystem::exists(std::filesystem::path(key), missing)) {
                const auto real = std::filesystem::canonical(std::filesystem::path(key), missing);
                if (!missing) {
                    key = real.string();
                }
            }
            return key;
        });
    auto* project = std::get_if<app::Project>(&read);
    if (project == nullptr) {
        return read;
    }
    std::vector<app::ProjectError> errors;
    for (const app::ProjectRelay& relay : project->relays) {
        if (!std::filesystem::path(relay.settingsName).is_absolute() &&
            !StaysInFolder(relay.settingsPath, folder)) {
            errors.push_back(
                {relay.settingsLine, "settings \"" + relay.settingsName +
                                         "\" leads out of the project's folder by a link; a file "
                                         "elsewhere is named by its absolute path"});
        }
    }
    if (!errors.empty()) {
        return errors;
    }
    return read;
}

}  // namespace mzr::platform
