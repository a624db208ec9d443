#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace mzr::test {

// One row of the fault matrix: the relay's fault as `mzr simulate --fault` takes it, and
// `--fault-count` where the fault hits only the first requests.
struct FaultRow {
    std::string_view fault;
    std::optional<std::size_t> faultCount = std::nullopt;
};

// The parameters are chosen far from the master's thresholds, so that every run gives the
// same cells:
// - delay:500 is half the shortest guard period (1000 ms), so nothing is ever re-sent;
// - delay:1200 outlasts the 1000 ms device check once: the re-send goes out at 1000 ms, the
//   first reply comes at 1200 ms, and the relay, which answers one request after the other,
//   then spends 1200 ms on the needless re-send before it reads the write. The echo comes at
//   3 x 1200 = 3600 ms, 600 ms before the download's guard (1200 + 3000 ms) would re-send;
// - delay:3000 is three device-check periods and one download period: the first reply comes
//   with the third re-send (whichever of the two is first, the check is answered before its
//   give-up), the relay then works off the re-sent checks before it reads the write, and the
//   echo comes after the download's 6 s give-up, which every cell shows as it is;
// - delay:5000 outlasts the device check's whole 4 s, so no reply ever comes in time;
// - one request of silence or refusal is what a single re-send must cover.
inline constexpr std::array kFaultRows = {
    FaultRow{"none"},        FaultRow{"silent"},       FaultRow{"silent", 1},
    FaultRow{"delay:500"},   FaultRow{"delay:1200"},   FaultRow{"delay:3000"},
    FaultRow{"delay:5000"},  FaultRow{"exception:6"},  FaultRow{"exception:6", 1},
    FaultRow{"noise"},       FaultRow{"split"},        FaultRow{"gap"},
    FaultRow{"wrong-model"}, FaultRow{"stray-before"}, FaultRow{"stray-after"},
    FaultRow{"late-echo"},
};

}  // namespace mzr::test
