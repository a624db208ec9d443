/*
 * Presents the models' catalogue in the form the shell needs: a table of entries built once, and
 * lookups over it by type or by name. Lookups by type ask models::FindCatalogueRow first, so an
 * unknown type ends in an empty or false result instead of an index out of range. Texts about
 * protection functions are put together from the model's description at each call.
 */
#include "app/relay_catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "models/model_catalogue.h"

namespace mzr::app {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::array<RelayModelEntry, kModelCount>& RelayCatalogue() {
    static const std::array<RelayModelEntry, kModelCount> kEntries = [] {
        std::array<RelayModelEntry, kModelCount> entries{};
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const models::CatalogueRow& row = models::Catalogue()[i];
            entries[i] = {row.type,
                          row.modelName,
                          row.button.id,
                          row.button.label,
                          row.describe().classPrefix,
                          row.button.x,
                          row.button.y};
        }
        return entries;
    }();
    return kEntries;
}

std::optional<RelayModelEntry> FindRelayModel(int type) {
    const models::CatalogueRow* row = models::FindCatalogueRow(type);
    if (row == nullptr) {
        return std::nullopt;
    }
    // Relies on the catalogue being in type order: type 10 is taken from index 9.
    return RelayCatalogue()[static_cast<std::size_t>(row->type - 1)];
}

std::optional<RelayModelEntry> FindRelayModelByName(std::string_view name) {
    const auto sameIgnoringCase = [](std::string_view a, std::string_view b) {
        // The lengths are compared first, because this form of std::equal reads as many characters
        // from b as a has.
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

std::string ProtectionFunctionsText(int type) {
    const models::CatalogueRow* row = models::FindCatalogueRow(type);
    if (row == nullptr) {
        return {};
    }
    std::string text;
    for (const models::SettingBlock& block : row->describe().reportLayout.settingBlocks) {
        std::string code;
        for (const char c : block.heading.title) {
            if (c != ' ') {
                code += c;
            }
        }
        // A block whose title is blank is left out, so it leaves no stray comma.
        if (code.empty()) {
            continue;
        }
        // The separator goes before every code but the first: "OCR" and then "OCGR" give "OCR,
        // OCGR".
        text += (text.empty() ? "" : ", ") + code;
    }
    return text;
}

bool SelectionSetsTitle(int type) {
    const models::CatalogueRow* row = models::FindCatalogueRow(type);
    return row != nullptr && row->describe().selectionSetsTitle;
}

}  // namespace mzr::app
