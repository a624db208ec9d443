#include "app/view_switch.h"

#include "app/relay_catalogue.h"
#include "models/model_catalogue.h"

namespace mzr::app {

void RetitleForView(DocumentState& state, int type, bool documentLoading) {
    const auto entry = FindRelayModel(type);
    const models::ModelDescription* model = models::FindModelDescription(type);
    if (!entry || model == nullptr) {
        return;
    }
    if (SelectionSetsTitle(type) && !documentLoading) {
        state.SetTitle(std::string(entry->modelName));
    }
    state.ApplyTitleRule(model->titleRule, model->modelName);
}

void ModelPane::OnViewSwitched(int type) {
    const models::ModelDescription* model = models::FindModelDescription(type);
    if (model == nullptr) {
        return;
    }
    text_ = std::string(StatusBarModelText(type));
    showsVariant_ = model->switches.identifiedVariantIsModelName;
}

bool ModelPane::OnDeviceIdentified(std::string_view variant) {
    if (!showsVariant_) {
        return false;
    }
    text_ = std::string(variant);
    return true;
}

bool ModelPane::OnDeviceMatched(std::string_view storedModelName) {
    return OnDeviceIdentified(storedModelName);
}

}  // namespace mzr::app
