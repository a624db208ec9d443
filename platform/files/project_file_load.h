#pragma once

#include <string>
#include <variant>
#include <vector>

#include "app/project_file.h"

namespace mzr::platform {

// The project file at `path` (the system's bytes of its name) read whole and checked as the
// core reads a project, a device path's line known by where its links lead, and one rule more that
// only the file system can tell: a settings name under the project's folder that a symbolic link
// there leads out of it is refused as a name with "../" is. A file that cannot be read is one fault
// without a line.
std::variant<app::Project, std::vector<app::ProjectError>> LoadProjectFile(const std::string& path);

}  // namespace mzr::platform
