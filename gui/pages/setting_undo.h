#pragma once

#include <QUndoCommand>
#include <functional>

#include "pages/setting_page_model.h"

namespace mzr::gui {

// One step of the Setting page on its undo stack (a field left with a new value, a list item
// picked, an upload, a revert): the page as it was before and after, put back whole. `alongside`
// puts back what the step changed outside the page (a revert's report text): false for the
// step, true for its undo.
class PageStepCommand : public QUndoCommand {
  public:
    PageStepCommand(pages::SettingPageModel& page, pages::PageContent before,
                    pages::PageContent after, std::function<void(bool undo)> alongside = {});

    void undo() override;
    // The step has been taken when it is pushed: only a redo after an undo puts it back.
    void redo() override;

  private:
    pages::SettingPageModel& page_;
    pages::PageContent before_;
    pages::PageContent after_;
    std::function<void(bool undo)> alongside_;
    bool taken_ = true;
};

}  // namespace mzr::gui
