#pragma once

#include <optional>
#include <string>

#include "store/settings_store.h"

namespace mzr::ui {
class UserInterface;
}

namespace mzr::app {

inline constexpr const char* kSettingsCaption = "Settings";
inline constexpr const char* kSettingsNotSavedText = "The settings could not be saved.";
inline constexpr const char* kSettingsNotReadText =
    "The settings could not be read; the defaults are used.";

// The window program's settings store as its user meets it. Every call goes to the store
// below; a write that fails (a full disk, a lock held by a stuck program, a file that may not
// be written) is said through the user interface with the store's reason, and so, when
// start-up asks, is a settings file that cannot be read. Once something has been said, nothing
// more is until a write succeeds again: a dialog that stores four values on a full disk shows
// one message, not four, and the language, verify and port choices that fail after it add
// none. Settings the user asked not to keep (a link to /dev/null) are no fault, and are not
// said.
class NoticedSettingsStore final : public store::SettingsStore {
  public:
    NoticedSettingsStore(store::SettingsStore& below, ui::UserInterface& ui);

    std::optional<bool> OpenKey(const std::string& keyPath) override;
    int ReadValue(const std::string& keyPath, const std::string& name, int fallback) override;
    bool WriteValue(const std::string& keyPath, const std::string& name, int value) override;
    std::optional<std::string> ReadText(const std::string& keyPath,
                                        const std::string& name) override;
    bool WriteText(const std::string& keyPath, const std::string& name,
                   const std::string& value) override;
    std::string ReadProblem() const override { return below_.ReadProblem(); }
    std::string WriteProblem() const override { return below_.WriteProblem(); }
    bool KeepsNothing() const override { return below_.KeepsNothing(); }

    // Says why the settings could not be read at the last read, if they could not.
    void NoticeReadProblem();

  private:
    bool Noticed(bool written);
    void Say(const char* text, const std::string& problem);

    store::SettingsStore& below_;
    ui::UserInterface& ui_;
    bool said_ = false;
};

}  // namespace mzr::app
