#pragma once

namespace mzr::ui {

// The framework's own message boxes (its validation messages, the document's questions)
// carry the application title; the pages show them too, so it lives below every layer.
inline constexpr const char* kApplicationTitle = "SetLXRSeries";

}  // namespace mzr::ui
