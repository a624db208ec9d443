/*
 * Picks from a model's description the few values needed to serve a virtual relay of that type.
 */
#include "app/relay_line_sizes.h"

#include "models/model_catalogue.h"

namespace mzr::app {

std::optional<RelayLineSizes> FindRelayLineSizes(int type) {
    const models::CatalogueRow* row = models::FindCatalogueRow(type);
    if (row == nullptr) {
        return std::nullopt;
    }
    const models::ModelDescription& model = row->describe();
    // The first accepted model string serves as the identity, so that list must not be empty.
    return RelayLineSizes{row->type, model.acceptedModels.front(),
                          static_cast<int>(model.modelChars),
                          static_cast<int>(model.RegisterCount())};
}

}  // namespace mzr::app
