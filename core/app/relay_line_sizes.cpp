/*
 * Turns a catalogue row into the few sizes the shell needs, passing a failed row lookup on as an
 * empty optional before any facts are derived.
 */
#include "app/relay_line_sizes.h"

#include "models/model_catalogue.h"

namespace mzr::app {

std::optional<RelayLineSizes> FindRelayLineSizes(int type) {
    const models::CatalogueRow* row = models::FindCatalogueRow(type);
    if (row == nullptr) {
        return std::nullopt;
    }
    const models::ModelFacts facts = models::FactsOf(*row);
    return RelayLineSizes{row->type, facts.identity, static_cast<int>(facts.modelChars),
                          static_cast<int>(facts.registerCount)};
}

}  // namespace mzr::app
