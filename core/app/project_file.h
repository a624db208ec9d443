#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "models/model_description.h"

namespace mzr::app {

// One relay of a substation project: where it sits, what it is, the file of its settings and
// where it answers.
struct ProjectRelay {
    std::string name;
    std::string bay;  // empty: the relay sits right under the substation
    const models::ModelDescription* model = nullptr;
    // The settings file as the project names it, and as it is opened: a relative name under
    // the project's folder, an absolute one as it stands.
    std::string settingsName;
    std::string settingsPath;
    // The port as `--port` takes it, and the line's key: two relays with one key share a line.
    std::string link;
    std::string linkKey;
    int address = 0;
    std::size_t line = 0;  // of its [[relay]] header, for messages
    std::size_t settingsLine = 0;
};

struct Project {
    std::string substation;
    std::vector<ProjectRelay> relays;
};

// What is wrong with a project, at its line (1 is the first; 0 when no line is to blame).
struct ProjectError {
    std::size_t line = 0;
    std::string what;
};

// A project as TOML text:
//
//   substation = "North 154 kV"
//   [[relay]]
//   name = "F1"
//   bay = "Feeder 1"
//   model = "MZR-A01"
//   settings = "f1.mzr"
//   link = "/dev/ttyUSB0"
//   address = 1
//
// Everything it names is checked before anything may be sent: an unknown key or model, a
// link that `--port` would refuse, an address outside 1..254, two relays of one name, and two
// relays at one address on one line are each refused at their line, all of them at once.
// A settings file is named relative to `folder`, the project file's own; a relative name that
// climbs out of it ("../x.mzr") is refused, since a project from someone else must not reach
// the user's other files by it: a file elsewhere is named by its absolute path, in the open.
//
// `lineKey` names the line a link reaches, so that two names of one device (COM3 and com3, a
// device and a symbolic link to it) are one line; without it the names are compared as they
// read (COMn in any case, a device path in its lexical form).
using LineKey = std::function<std::string(const std::string& link)>;
std::variant<Project, std::vector<ProjectError>> ReadProject(std::string_view text,
                                                             std::string_view folder,
                                                             const LineKey& lineKey = {});

// The line key of a link from its text alone.
std::string LexicalLineKey(const std::string& link);

// "file.toml:12: what", or "file.toml: what" without a line.
std::string DescribeProjectError(std::string_view projectName, const ProjectError& error);

}  // namespace mzr::app
