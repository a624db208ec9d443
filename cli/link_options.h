#pragma once

#include <memory>
#include <optional>
#include <string>

#include "arguments.h"
#include "models/model_description.h"
#include "store/settings_store.h"

namespace mzr::cli {

// The user's own settings store (the registry on Windows, the INI file elsewhere).
std::unique_ptr<store::SettingsStore> OpenUserStore();

// MODEL as a model string in any case ("mzr-a01") or a type number ("1"). Empty, with the
// reason in `error`, for a name the family does not have or a model not described yet.
const models::ModelDescription* ResolveModel(const std::string& text, std::string& error);
// The description of a type read from a file; empty, with the reason, when there is none.
const models::ModelDescription* DescriptionOfType(int type, std::string& error);

// --port, else the stored port: the stored device path, else COMn of the stored "ComPort".
// Empty, with the reason, when the stored port is the window program's built-in relay, when
// --port is given empty, or when a numbered port (given or stored) is outside COM1..COM15.
std::optional<std::string> PortOf(const Arguments& arguments, store::SettingsStore& store,
                                  std::string& error);

// --address as one slave address 1..254, else the stored "Slave Address" if it is one. Empty,
// with the reason (naming a stored value and its key), for anything else.
std::optional<int> AddressOf(const Arguments& arguments, store::SettingsStore& store,
                             std::string& error);

}  // namespace mzr::cli
