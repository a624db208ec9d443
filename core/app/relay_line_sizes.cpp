#include "app/relay_line_sizes.h"

#include <array>

namespace mzr::app {

std::optional<RelayLineSizes> FindRelayLineSizes(int type) {
    // C: the seven-character names are read from seven registers; HG01 and TH from eight;
    // AB01, AB02, CD01 and JD01 from nine, so their relays send a zero in register 9; ACD01,
    // AEF01 and CDE01 from eleven, a zero in register 10. MZR-TH answers with its variant
    // (TH03/05/07/09); the shell's "MZR-TH00" is only what the status bar shows until then.
    static constexpr std::array<RelayLineSizes, 17> kSizes = {{
        {1, "MZR-A01", 7, 26},
        {2, "MZR-B01", 7, 26},
        {3, "MZR-C01", 7, 23},
        {4, "MZR-D01", 7, 26},
        {5, "MZR-E01", 7, 26},
        {6, "MZR-F01", 7, 25},
        {7, "MZR-HG01", 8, 21},
        {8, "MZR-AB02", 9, 34},
        {9, "MZR-F02", 7, 31},
        {10, "MZR-AB01", 9, 40},
        {11, "MZR-CD01", 9, 37},
        {12, "MZR-JD01", 9, 39},
        {13, "MZR-ACD01", 11, 44},
        {14, "MZR-AEF01", 11, 46},
        {15, "MZR-CDE01", 11, 45},
        {16, "MZR-P01", 7, 44},
        {17, "MZR-TH03", 8, 26},
    }};
    if (type < 1 || type > static_cast<int>(kSizes.size())) {
        return std::nullopt;
    }
    return kSizes[static_cast<std::size_t>(type - 1)];
}

}  // namespace mzr::app
