#include "models/model_catalogue.h"

#include <array>

namespace mzr::models {

std::span<const ModelDescription* const> ModelDescriptions() {
    static const std::array<const ModelDescription*, 1> kDescriptions = {
        &MzrA01Description(),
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
