#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "models/model_description.h"

namespace mzr::app {

// The settings document's own state, apart from the settings (which live in the pages) and
// from its file format: whether the first New has run, whether the current view came from
// opening a file, the title to go back to when a relay selection is cancelled, and the
// modified mark with the question asked before it is thrown away.
class DocumentState {
  public:
    explicit DocumentState(std::string untitledTitle);

    // New: after the first time, asks for a relay model through `selectRelay` (true when one
    // was chosen; the view has then been switched and titled). Cancel restores the saved
    // title and returns false, and the current view and settings stay.
    bool OnNewDocument(const std::function<bool()>& selectRelay);

    // A document was read: the view about to be created belongs to a file.
    void OnOpened(const std::string& pathTitle, bool fromCommandLine);

    // The document took the file's path after it was read or saved: the title is the file's.
    // The start-up open also keeps it as the title to restore, whatever the new view's title
    // rule did with the saved title meanwhile.
    void OnPathNameSet(const std::string& pathTitle, bool fromCommandLine);

    // The new Relay view's first update settles the title by its model's rule.
    void ApplyTitleRule(models::TitleRule rule, std::string_view modelName);

    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& title() const { return title_; }
    const std::string& savedTitle() const { return savedTitle_; }
    bool openedMark() const { return openedMark_; }

    void SetModified(bool modified) { modified_ = modified; }
    bool IsModified() const { return modified_; }
    // "Save changes to settings.mzr?", asked before New, Open and closing while modified.
    std::string SaveChangesQuestion() const;

  private:
    bool initialized_ = false;
    bool openedMark_ = false;
    std::string savedTitle_ = "Untitled";
    std::string title_;
    bool modified_ = false;
};

}  // namespace mzr::app
