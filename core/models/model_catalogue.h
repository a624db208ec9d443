#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "models/model_description.h"
#include "models/report_layout_rows.h"

namespace mzr::models {

// The selection dialog's radio button of a model, in dialog units.
struct SelectionButton {
    int id;
    std::string_view label;
    int x;
    int y;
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

// The row of a type number; nullptr outside the catalogue.
const CatalogueRow* FindCatalogueRow(int type);

// What the shell and the line need of a row, from its description.
struct ModelFacts {
    std::string_view classPrefix;
    bool selectionSetsTitle;
    std::string_view identity;  // the first model string the device check accepts
    std::size_t modelChars;     // C
    std::size_t registerCount;  // N
    const ReportLayout* report;
};
ModelFacts FactsOf(const CatalogueRow& row);

// The description of a relay type; nullptr outside 1..17.
const ModelDescription* FindModelDescription(int type);

// Every description there is, in type order.
std::span<const ModelDescription* const> ModelDescriptions();

// The report layout of a type; nullptr outside the catalogue.
const ReportLayout* FindReportLayout(int type);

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
