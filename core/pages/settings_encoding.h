#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "models/model_description.h"
#include "pages/settings_record.h"

namespace mzr::pages {

// The download block: N words in register order. A real (a float widened to double first)
// goes out as the integer part of ((value + 0.0005) x factor), so 0.29 x 100 gives 29;
// lists and integers without a factor go out as they are, cut to 16 bits.
std::vector<std::uint16_t> EncodeSettings(const models::ModelDescription& model,
                                          const SettingsRecord& record);

// Decodes an upload block (N words, register order) into `record`. A double takes the register
// x 0.1, 0.01 or 0.001 in double precision, a float the same product computed in single
// precision, an integer with a factor the register divided by it in integer arithmetic, the
// rest the register's unsigned value (a 16-bit field its signed value). A list index outside
// its list refuses the whole block: the returned text says which field and what came, and the
// record is left as it was.
std::optional<std::string> DecodeUpload(const models::ModelDescription& model,
                                        std::span<const std::uint16_t> words,
                                        SettingsRecord& record);

}  // namespace mzr::pages
