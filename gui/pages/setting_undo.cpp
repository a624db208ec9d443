/*
 * Puts the page back whole for one step of the undo stack, then has `alongside` do the same for
 * what lies outside the page.
 */
#include "gui/pages/setting_undo.h"

namespace mzr::gui {

PageStepCommand::PageStepCommand(pages::SettingPageModel& page, pages::PageContent before,
                                 pages::PageContent after, std::function<void(bool undo)> alongside)
    : page_(page),
      before_(std::move(before)),
      after_(std::move(after)),
      alongside_(std::move(alongside)) {}

void PageStepCommand::undo() {
    page_.Restore(before_);
    if (alongside_) {
        alongside_(true);
    }
}

void PageStepCommand::redo() {
    // QUndoStack::push calls redo() at once, when the page already shows the step, so that first
    // call only clears the flag.
    if (taken_) {
        taken_ = false;
        return;
    }
    page_.Restore(after_);
    if (alongside_) {
        alongside_(false);
    }
}

}  // namespace mzr::gui
