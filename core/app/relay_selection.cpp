/*
 * Keeps the chosen relay type beside an array of button marks and changes both together. The
 * constructor seeds them from the settings store, clicks and loaded documents replace them in
 * memory, and only Accept writes back.
 */
#include "app/relay_selection.h"

#include "store/registry_keys.h"
#include "store/settings_store.h"

namespace mzr::app {
namespace {

// The order in which OK looks for the marked button.
constexpr std::array<int, kModelCount> kAcceptOrder = {1,  2,  3,  4,  5, 6, 10, 11, 12,
                                                       13, 14, 15, 16, 9, 7, 8,  17};

bool IsType(int type) {
    return type >= 1 && type <= kModelCount;
}

}  // namespace

RelaySelection::RelaySelection(store::SettingsStore& store) : store_(store) {
    selectedType_ = store_.ReadValue(store::kRelayKey, store::kTypeValue, store::kDefaultType);
    // A stored number outside the range stays the selection but marks no button: 17 sets index 16,
    // while 20 sets nothing.
    if (IsType(selectedType_)) {
        selectedFlags_[static_cast<std::size_t>(selectedType_ - 1)] = 1;
    }
}

void RelaySelection::MarkOnly(int type) {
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
    for (const int type : kAcceptOrder) {
        if (IsMarked(type)) {
            selectedType_ = type;
            break;
        }
    }
    // Without a mark the loop changes nothing, and the value already held is written.
    store_.WriteValue(store::kRelayKey, store::kTypeValue, selectedType_);
    return selectedType_;
}

void RelaySelection::SetSelection(int type) {
    selectedType_ = type;
    MarkOnly(type);
}

bool RelaySelection::IsMarked(int type) const {
    return IsType(type) && selectedFlags_[static_cast<std::size_t>(type - 1)] != 0;
}

}  // namespace mzr::app
