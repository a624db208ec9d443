#include "models/model_catalogue.h"

#include <array>

namespace mzr::models {

std::span<const ModelDescription* const> ModelDescriptions() {
    // In type order; the size follows from the entries.
    static const std::array kDescriptions = {
        &MzrA01Description(), &MzrE01Description(), &MzrHg01Description(),
        &MzrF02Description(), &MzrP01Description(), &MzrThDescription(),
    };
    return kDescriptions;
}

const ModelDescription* FindModelDescription(int type) {
    for (const ModelDescription* description : ModelDescriptions()) {
        if (description->type == type) {
            return description;
        }
    }
    return nullptr;
}

}  // namespace mzr::models
