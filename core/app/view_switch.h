#pragma once

#include <string>
#include <string_view>

#include "app/document_state.h"

namespace mzr::app {

// What the switch to a type's view does to the document, once the view is made: a selection
// of types 1..16 titles it by the model (a file being read keeps its own title, which the
// rule starts from), then the model's title rule settles it as the view's first update
// would. Types outside 1..17 change nothing.
void RetitleForView(DocumentState& state, int type, bool documentLoading);

// Pane 1 of the status bar: the model of the current view. MZR-TH shows "MZR-TH00" until a
// relay has told which variant it is: from the Setting page's device check on, the variant
// that check found, and whenever the Status page's own check matches, the variant stored in
// the report fields. The other models keep their names whatever a check finds.
class ModelPane {
  public:
    // A switch to the type's view; types outside 1..17 change nothing.
    void OnViewSwitched(int type);
    // The Setting page's device check found `variant`; true when the pane shows it.
    bool OnDeviceIdentified(std::string_view variant);
    // The Status page's check matched; `storedModelName` is the report fields' model name.
    bool OnDeviceMatched(std::string_view storedModelName);

    const std::string& text() const { return text_; }

  private:
    std::string text_;
    bool showsVariant_ = false;
};

}  // namespace mzr::app
