#pragma once

namespace mzr::app {

// The settings document's file type: the one filter of the open and save dialogs and the
// suffix a bare name gets.
inline constexpr const char* kDocumentFilter = "Set MZR Series Files (*.mzr)";
inline constexpr const char* kDocumentSuffix = "mzr";

// The framework's message when a file cannot be opened; the detail names the file and what
// is wrong with it. The save failure's text is the platform's kSaveFailedText.
inline constexpr const char* kOpenFailedText = "Failed to open document.";

}  // namespace mzr::app
