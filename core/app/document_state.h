#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "models/model_description.h"

namespace mzr::app {

// The settings document's own state, apart from the settings (which live in the pages) and
// from its file format: whether the first New has run, whether the current view came from
// opening a file, the title to go back to when a relay selection is cancelled, and the
// modified mark with the question asked before it is thrown away.
//
// The mark is judged by bytes, not by notices: the pages report every control they rewrite,
// also with the text it had (the redisplay of snapped values on entering a page does), so a
// notice only says that something may have changed. A document whose bytes, as it would write
// them now, are its saved file's is not modified.
class DocumentState {
  public:
    explicit DocumentState(std::string untitledTitle);

    // New: after the first time, asks for a relay model through `selectRelay` (true when one
    // was chosen; the view has then been switched and titled). Cancel restores the saved
    // title and returns false, and the current view and settings stay.
    bool OnNewDocument(const std::function<bool()>& selectRelay);

    // A document was read: the view about to be created belongs to a file.
    void OnOpened(const std::string& pathTitle, bool fromCommandLine);

    // The file the document now stands for: its bytes on disk, and the bytes the document
    // writes for what it read from them (the same but for a file of an older layout, which
    // lacks fields the document writes with their initial values). At open and at save; the
    // document is then not modified. New forgets the file.
    void SetSavedFile(std::span<const std::uint8_t> fileBytes,
                      std::span<const std::uint8_t> documentBytes);
    // Whether `bytesNow`, the bytes the document would write now, are those of its saved
    // file. None (the document cannot be written as it stands: a field that does not read)
    // and no saved file are not.
    bool HoldsSavedFile(const std::optional<std::vector<std::uint8_t>>& bytesNow) const;
    // A page told of a change: modified unless the document holds its saved file.
    void OnContentChanged(const std::optional<std::vector<std::uint8_t>>& bytesNow);
    bool HasSavedFile() const { return !savedDocumentSha256_.empty(); }
    // The SHA-256 of the saved file's bytes on disk; empty without one.
    const std::string& savedFileSha256() const { return savedFileSha256_; }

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
    // 64 hex digits each; empty without a saved file.
    std::string savedFileSha256_;
    std::string savedDocumentSha256_;
};

}  // namespace mzr::app
