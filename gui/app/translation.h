#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace mzr::gui {

// The one context of the program's texts in the translation files: the core words them, so
// every text is looked up as it stands, the program's own texts being the source language.
inline constexpr const char* kTranslationContext = "setmzr";

// The text in the language the window speaks; the text itself while no translation is
// installed (or the translation has none for it).
QString Tr(std::string_view text);
std::string TrUtf8(std::string_view text);

// Installs the translation of `code` ("en") for the whole application, or none for the empty
// code; every widget is then told of the change (QEvent::LanguageChange). False, and the
// program's own texts, when the code has no translation.
bool SpeakLanguage(const std::string& code);
// The code installed last ("" for the program's own texts).
const std::string& SpokenLanguage();

}  // namespace mzr::gui
