/*
 * Keeps the document's title, its modified mark and the hashes of its saved file. Opening sets a
 * mark that the next ApplyTitleRule call consumes, so a file's title survives the creation of its
 * view. SetSavedFile supplies the hash that later content changes are compared with; without a
 * saved file, each reported change counts as a modification.
 */
#include "app/document_state.h"

#include "text/sha256.h"

namespace mzr::app {

DocumentState::DocumentState(std::string untitledTitle) : title_(std::move(untitledTitle)) {}

bool DocumentState::OnNewDocument(const std::function<bool()>& selectRelay) {
    modified_ = false;
    // As the framework's new document, also when the selection is cancelled: no file.
    savedFileSha256_.clear();
    savedDocumentSha256_.clear();
    // The first call skips the selection and leaves both titles alone.
    if (initialized_) {
        if (!selectRelay()) {
            title_ = savedTitle_;
            return false;
        }
        // selectRelay has titled the new view by now, so this is the title a later cancel returns
        // to.
        savedTitle_ = title_;
    }
    initialized_ = true;
    return true;
}

void DocumentState::OnOpened(const std::string& pathTitle, bool fromCommandLine) {
    openedMark_ = true;
    modified_ = false;
    title_ = pathTitle;
    // The start-up open goes around the framework's open path, so it takes the file's title
    // as the one to restore itself.
    if (fromCommandLine) {
        savedTitle_ = pathTitle;
    }
}

void DocumentState::SetSavedFile(std::span<const std::uint8_t> fileBytes,
                                 std::span<const std::uint8_t> documentBytes) {
    savedFileSha256_ = text::Sha256Hex(fileBytes);
    savedDocumentSha256_ = text::Sha256Hex(documentBytes);
    modified_ = false;
}

bool DocumentState::HoldsSavedFile(const std::optional<std::vector<std::uint8_t>>& bytesNow) const {
    // Compared with the hash of what the document writes, not of the file on disk, so a file of an
    // older layout does not count as modified while its content is unchanged.
    return HasSavedFile() && bytesNow && text::Sha256Hex(*bytesNow) == savedDocumentSha256_;
}

void DocumentState::OnContentChanged(const std::optional<std::vector<std::uint8_t>>& bytesNow) {
    modified_ = !HoldsSavedFile(bytesNow);
}

void DocumentState::OnPathNameSet(const std::string& pathTitle, bool fromCommandLine) {
    title_ = pathTitle;
    if (fromCommandLine) {
        savedTitle_ = pathTitle;
    }
}

void DocumentState::ApplyTitleRule(models::TitleRule rule, std::string_view modelName) {
    switch (rule) {
        case models::TitleRule::kKeepTitle:
            openedMark_ = false;
            savedTitle_ = title_;
            break;
        case models::TitleRule::kRestoreSavedTitle:
            // An opened file keeps its own title; only a view made without one goes back to the
            // saved title.
            if (!openedMark_) {
                title_ = savedTitle_;
            }
            openedMark_ = false;
            break;
        case models::TitleRule::kModelNameTitle:
            if (!openedMark_) {
                title_ = std::string(modelName);
            }
            openedMark_ = false;
            break;
    }
}

std::string DocumentState::SaveChangesQuestion() const {
    return "Save changes to " + title_ + "?";
}

}  // namespace mzr::app
