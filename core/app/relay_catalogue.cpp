#include "app/relay_catalogue.h"

#include <algorithm>
#include <cctype>

namespace mzr::app {

const std::array<RelayModelEntry, kModelCount>& RelayCatalogue() {
    // Left column x = 7, right column x = 80; the rows as the dialog template places them.
    static constexpr std::array<RelayModelEntry, kModelCount> kCatalogue = {{
        {1, "MZR-A01", 1003, "MZR-A01", "A", 7, 7},
        {2, "MZR-B01", 1004, "MZR-B01", "B", 7, 19},
        {3, "MZR-C01", 1008, "MZR-C01", "C", 7, 31},
        {4, "MZR-D01", 1009, "MZR-D01", "D", 7, 43},
        {5, "MZR-E01", 1010, "MZR-E01", "E", 7, 55},
        {6, "MZR-F01", 1011, "MZR-F01", "F", 7, 67},
        {7, "MZR-HG01", 1016, "MZR-HG01", "HG", 80, 91},
        {8, "MZR-AB02", 1017, "MZR-AB02", "OLTC", 7, 90},
        {9, "MZR-F02", 1014, "MZR-F02", "DGR", 7, 79},
        {10, "MZR-AB01", 1001, "MZR-AB01", "AB", 80, 7},
        {11, "MZR-CD01", 1015, "MZR-CD01", "CD", 80, 19},
        {12, "MZR-JD01", 1012, "MZR-JD01", "JD", 80, 31},
        {13, "MZR-ACD01", 1006, "MZR-ACD01", "ACD", 80, 43},
        {14, "MZR-AEF01", 1005, "MZR-AEF01", "AEF", 80, 55},
        {15, "MZR-CDE01", 1007, "MZR-CDE01", "CDE", 80, 67},
        {16, "MZR-P01", 1013, "MZR-P01", "P", 80, 79},
        {17, "MZR-TH00", 1018, "MZR-TH03/05/07/09", "TH", 7, 101},
    }};
    return kCatalogue;
}

std::optional<RelayModelEntry> FindRelayModel(int type) {
    if (type < 1 || type > kModelCount) {
        return std::nullopt;
    }
    return RelayCatalogue()[static_cast<std::size_t>(type - 1)];
}

std::optional<RelayModelEntry> FindRelayModelByName(std::string_view name) {
    const auto sameIgnoringCase = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::toupper(static_cast<unsigned char>(x)) ==
                          std::toupper(static_cast<unsigned char>(y));
               });
    };
    for (const auto& entry : RelayCatalogue()) {
        if (sameIgnoringCase(entry.modelName, name)) {
            return entry;
        }
    }
    return std::nullopt;
}

std::string_view StatusBarModelText(int type) {
    const auto entry = FindRelayModel(type);
    return entry ? entry->modelName : std::string_view{};
}

bool SelectionSetsTitle(int type) {
    return type >= 1 && type <= 16;
}

}  // namespace mzr::app
