#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/port_settings.h"
#include "app/project_file.h"

namespace mzr::app {

// A bay of the project tree with its relays (indexes into Project::relays), in the order the
// project lists them; bays in the order of their first relay. Relays without a bay form one
// group of an empty name, which the tree shows right under the substation.
struct ProjectBay {
    std::string name;
    std::vector<std::size_t> relays;
};
std::vector<ProjectBay> BaysOf(const Project& project);

// A project's link as the port dialog chooses one: COMn as a numbered port, anything else as
// the device at that path.
PortChoice LinkChoice(const std::string& link);

}  // namespace mzr::app
