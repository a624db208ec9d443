#pragma once

#include <optional>
#include <string_view>

namespace mzr::app {

// What a relay of each model shows on the line, as far as the shell needs it to serve a
// virtual relay of that model: the identity it answers the device check with, the number C of
// device-check registers the master reads the model string from (7, 8, 9 or 11), and the
// number N of registers in its settings block, as the models' catalogue gives them.
struct RelayLineSizes {
    int type;
    std::string_view identity;
    int modelChars;     // C
    int registerCount;  // N
};

// Empty outside 1..17.
std::optional<RelayLineSizes> FindRelayLineSizes(int type);

}  // namespace mzr::app
