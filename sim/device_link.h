#pragma once

#include <string>

namespace mzr::sim {

// A symbolic link at `linkPath` to a virtual relay's device, so that a master can be pointed
// at a fixed name. It replaces only a dangling link, left by a relay that was killed, never a
// live path. False, with `error` set, otherwise.
bool MakeDeviceLink(const std::string& linkPath, const std::string& devicePath, std::string& error);

// Removes the link, but only while it still points at `devicePath`: something else may have
// taken the path meanwhile.
void RemoveDeviceLink(const std::string& linkPath, const std::string& devicePath);

}  // namespace mzr::sim
