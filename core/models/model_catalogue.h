#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "models/model_description.h"

namespace mzr::models {

// The selection dialog's radio button of a model, in dialog units, and its place (1 first) in
// the fixed order in which OK looks for the marked button.
struct SelectionButton {
    int id;
    std::string_view label;
    int x;
    int y;
    int okOrder;
};

// One row per relay type: the relay type number, its model string (status bar, document
// title), its selection button and its description.
struct CatalogueRow {
    int type;
    std::string_view modelName;
    SelectionButton button;
    const ModelDescription& (*describe)();
};

inline constexpr std::size_t kCatalogueSize = 17;

// Seventeen rows in type order.
std::span<const CatalogueRow, kCatalogueSize> Catalogue();

// The row of a type number; nullptr outside the catalogue. The one look-up of a relay type:
// everything else a type has (its description, its report layout, the shell's entry) is read
// from its row.
const CatalogueRow* FindCatalogueRow(int type);

// The description of a relay type (its row's); nullptr outside 1..17.
const ModelDescription* FindModelDescription(int type);

// Every description there is, in type order.
std::span<const ModelDescription* const> ModelDescriptions();

// One function per model file.
const ModelDescription& MzrA01Description();
const ModelDescription& MzrB01Description();
const ModelDescription& MzrAb02Description();
const ModelDescription& MzrAb01Description();
const ModelDescription& MzrE01Description();
const ModelDescription& MzrHg01Description();
const ModelDescription& MzrF02Description();
const ModelDescription& MzrThDescription();
const ModelDescription& MzrP01Description();
const ModelDescription& MzrF01Description();
const ModelDescription& MzrAef01Description();
const ModelDescription& MzrCde01Description();
const ModelDescription& MzrAcd01Description();
const ModelDescription& MzrC01Description();
const ModelDescription& MzrD01Description();
const ModelDescription& MzrCd01Description();
const ModelDescription& MzrJd01Description();

}  // namespace mzr::models
