#include "models/model_catalogue.h"

#include <array>
#include <vector>

namespace mzr::models {
namespace {

// Left column x = 7, right column x = 80; the buttons as the dialog template places them. OK
// tests them in the order 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 9, 7, 8, 17.
constexpr std::array<CatalogueRow, kCatalogueSize> kCatalogue = {{
    {1, "MZR-A01", {1003, "MZR-A01", 7, 7, 1}, &MzrA01Description},
    {2, "MZR-B01", {1004, "MZR-B01", 7, 19, 2}, &MzrB01Description},
    {3, "MZR-C01", {1008, "MZR-C01", 7, 31, 3}, &MzrC01Description},
    {4, "MZR-D01", {1009, "MZR-D01", 7, 43, 4}, &MzrD01Description},
    {5, "MZR-E01", {1010, "MZR-E01", 7, 55, 5}, &MzrE01Description},
    {6, "MZR-F01", {1011, "MZR-F01", 7, 67, 6}, &MzrF01Description},
    {7, "MZR-HG01", {1016, "MZR-HG01", 80, 91, 15}, &MzrHg01Description},
    {8, "MZR-AB02", {1017, "MZR-AB02", 7, 90, 16}, &MzrAb02Description},
    {9, "MZR-F02", {1014, "MZR-F02", 7, 79, 14}, &MzrF02Description},
    {10, "MZR-AB01", {1001, "MZR-AB01", 80, 7, 7}, &MzrAb01Description},
    {11, "MZR-CD01", {1015, "MZR-CD01", 80, 19, 8}, &MzrCd01Description},
    {12, "MZR-JD01", {1012, "MZR-JD01", 80, 31, 9}, &MzrJd01Description},
    {13, "MZR-ACD01", {1006, "MZR-ACD01", 80, 43, 10}, &MzrAcd01Description},
    {14, "MZR-AEF01", {1005, "MZR-AEF01", 80, 55, 11}, &MzrAef01Description},
    {15, "MZR-CDE01", {1007, "MZR-CDE01", 80, 67, 12}, &MzrCde01Description},
    {16, "MZR-P01", {1013, "MZR-P01", 80, 79, 13}, &MzrP01Description},
    // The status bar shows "MZR-TH00" until a relay has told which variant it is.
    {17, "MZR-TH00", {1018, "MZR-TH03/05/07/09", 7, 101, 17}, &MzrThDescription},
}};

// The type number is the key everywhere: row i holds type i + 1. (That every row has exactly
// one source of its facts is checked by the catalogue's tests: the address of a function is
// not a constant to every compiler, the sanitizer builds' among them.)
constexpr bool RowsFollowTheTypeNumbers() {
    for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
        if (kCatalogue[i].type != static_cast<int>(i) + 1) {
            return false;
        }
    }
    return true;
}
static_assert(RowsFollowTheTypeNumbers());

// OK tests every button once.
constexpr bool OkOrderTakesEveryRowOnce() {
    for (std::size_t place = 1; place <= kCatalogue.size(); ++place) {
        int rows = 0;
        for (const CatalogueRow& row : kCatalogue) {
            rows += row.button.okOrder == static_cast<int>(place) ? 1 : 0;
        }
        if (rows != 1) {
            return false;
        }
    }
    return true;
}
static_assert(OkOrderTakesEveryRowOnce());

}  // namespace

std::span<const CatalogueRow, kCatalogueSize> Catalogue() {
    return kCatalogue;
}

const CatalogueRow* FindCatalogueRow(int type) {
    if (type < 1 || type > static_cast<int>(kCatalogue.size())) {
        return nullptr;
    }
    return &kCatalogue[static_cast<std::size_t>(type - 1)];
}

std::span<const ModelDescription* const> ModelDescriptions() {
    static const std::vector<const ModelDescription*> kDescriptions = [] {
        std::vector<const ModelDescription*> described;
        for (const CatalogueRow& row : kCatalogue) {
            described.push_back(&row.describe());
        }
        return described;
    }();
    return kDescriptions;
}

const ModelDescription* FindModelDescription(int type) {
    const CatalogueRow* row = FindCatalogueRow(type);
    return row != nullptr ? &row->describe() : nullptr;
}

}  // namespace mzr::models
