/*
 * Groups a project's relays by bay for the tree and turns a link into the choice the port dialog
 * works with.
 */
#include "app/project_tree.h"

#include <algorithm>

#include "text/parse_int.h"

namespace mzr::app {

std::vector<ProjectBay> BaysOf(const Project& project) {
    std::vector<ProjectBay> bays;
    for (std::size_t index = 0; index < project.relays.size(); ++index) {
        const std::string& name = project.relays[index].bay;
        // A linear search over the bays found so far keeps them in order of first appearance,
        // which a sorted map would lose.
        auto bay = std::find_if(bays.begin(), bays.end(),
                                [&](const ProjectBay& held) { return held.name == name; });
        if (bay == bays.end()) {
            bays.push_back({name, {}});
            // push_back may move the elements and invalidate the iterator, so it is taken again.
            bay = std::prev(bays.end());
        }
        bay->relays.push_back(index);
    }
    return bays;
}

PortChoice LinkChoice(const std::string& link) {
    PortChoice choice;
    if (comm::IsNumberedPortName(link)) {
        choice.kind = PortChoice::Kind::kNumbered;
        // Reads the digits after "COM", so COM7 gives 7; a number that is refused becomes 0,
        // nothing selected.
        choice.portNumber =
            text::ParseBoundedInt(std::string_view(link).substr(3), 1, kPortCount).value_or(0);
        return choice;
    }
    choice.kind = PortChoice::Kind::kDevice;
    choice.devicePath = link;
    return choice;
}

}  // namespace mzr::app
