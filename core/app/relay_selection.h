#pragma once

#include <array>

#include "app/relay_catalogue.h"

namespace mzr::store {
class SettingsStore;
}

namespace mzr::app {

// What the relay selection dialog decides: which button is marked and which type OK takes.
// One instance lives as long as the main window, so a choice (or a click before Cancel) is
// what the next showing starts from.
class RelaySelection {
  public:
    // Marks the stored "TYPE" (10 when missing; nothing when the key cannot be read).
    explicit RelaySelection(store::SettingsStore& store);

    // A click on a button: that type becomes the selection and the only marked button.
    void Click(int type);

    // OK: the first marked button in the dialog's fixed test order gives the type, which is
    // stored as "TYPE" and returned. With nothing marked the selection keeps its value.
    int Accept();

    // After a document was loaded: the document's type is marked.
    void SetSelection(int type);

    bool IsMarked(int type) const;
    int selectedType() const { return selectedType_; }

  private:
    void MarkOnly(int type);

    store::SettingsStore& store_;
    std::array<int, kModelCount> selectedFlags_{};  // index type - 1
    int selectedType_ = 0;
};

}  // namespace mzr::app
