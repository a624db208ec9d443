/*
 * Keeps the selected type and the button marks of the relay selection dialog. Click and
 * SetSelection change both in memory; only Accept writes the type to the store. At most one button
 * is marked at a time, and a type outside the catalogue marks none.
 */
#include "app/relay_selection.h"

#include "models/model_catalogue.h"
#include "store/registry_keys.h"
#include "store/settings_store.h"

namespace mzr::app {
namespace {

// The order in which OK looks for the marked button, as the catalogue gives it.
const std::array<int, kModelCount>& AcceptOrder() {
    static const std::array<int, kModelCount> kOrder = [] {
        std::array<int, kModelCount> order{};
        for (const models::CatalogueRow& row : models::Catalogue()) {
            // okOrder counts from 1 and must differ between rows: a repeated value would leave
            // another slot at 0, which IsMarked rejects, and one button would never be found by
            // OK.
            order[static_cast<std::size_t>(row.button.okOrder - 1)] = row.type;
        }
        return order;
    }();
    return kOrder;
}

bool IsType(int type) {
    return type >= 1 && type <= kModelCount;
}

}  // namespace

RelaySelection::RelaySelection(store::SettingsStore& store) : store_(store) {
    selectedType_ = store_.ReadValue(store::kRelayKey, store::kTypeValue, store::kDefaultType);
    // A stored type outside the range marks nothing but stays in selectedType_, so an Accept
    // without a click writes it back unchanged.
    if (IsType(selectedType_)) {
        selectedFlags_[static_cast<std::size_t>(selectedType_ - 1)] = 1;
    }
}

void RelaySelection::MarkOnly(int type) {
    // Cleared before the range test, so that an unknown type also removes the old mark.
    selectedFlags_.fill(0);
    if (IsType(type)) {
        selectedFlags_[static_cast<std::size_t>(type - 1)] = 1;
    }
}

void RelaySelection::Click(int type) {
    selectedType_ = type;
    MarkOnly(type);
}

int RelaySelection::Accept() {
    for (const int type : AcceptOrder()) {
        if (IsMarked(type)) {
            selectedType_ = type;
            break;
        }
    }
    store_.WriteValue(store::kRelayKey, store::kTypeValue, selectedType_);
    return selectedType_;
}

void RelaySelection::SetSelection(int type) {
    selectedType_ = type;
    MarkOnly(type);
}

bool RelaySelection::IsMarked(int type) const {
    // The range test comes first because it guards the index.
    return IsType(type) && selectedFlags_[static_cast<std::size_t>(type - 1)] != 0;
}

}  // namespace mzr::app
