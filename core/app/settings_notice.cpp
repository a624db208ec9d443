/*
 * Forwards each settings call to the store below and looks at the result of the writes. Both write
 * methods pass their result through Noticed, which shares one flag with the start-up check in
 * NoticeReadProblem, so a read problem already shown also silences a later failed write.
 */
#include "app/settings_notice.h"

#include "ui/user_interface.h"

namespace mzr::app {

NoticedSettingsStore::NoticedSettingsStore(store::SettingsStore& below, ui::UserInterface& ui)
    : below_(below), ui_(ui) {}

std::optional<bool> NoticedSettingsStore::OpenKey(const std::string& keyPath) {
    return below_.OpenKey(keyPath);
}

int NoticedSettingsStore::ReadValue(const std::string& keyPath, const std::string& name,
                                    int fallback) {
    return below_.ReadValue(keyPath, name, fallback);
}

bool NoticedSettingsStore::WriteValue(const std::string& keyPath, const std::string& name,
                                      int value) {
    return Noticed(below_.WriteValue(keyPath, name, value));
}

std::optional<std::string> NoticedSettingsStore::ReadText(const std::string& keyPath,
                                                          const std::string& name) {
    return below_.ReadText(keyPath, name);
}

bool NoticedSettingsStore::WriteText(const std::string& keyPath, const std::string& name,
                                     const std::string& value) {
    return Noticed(below_.WriteText(keyPath, name, value));
}

void NoticedSettingsStore::NoticeReadProblem() {
    if (const std::string problem = below_.ReadProblem(); !problem.empty()) {
        Say(kSettingsNotReadText, problem);
    }
}

bool NoticedSettingsStore::Noticed(bool written) {
    if (written) {
        // One successful write, whatever its key, lets the next failure be shown again.
        said_ = false;
    } else if (!below_.KeepsNothing()) {
        // A failed write the store was never meant to keep leaves the flag alone; the caller still
        // gets false.
        Say(kSettingsNotSavedText, below_.WriteProblem());
    }
    return written;
}

void NoticedSettingsStore::Say(const char* text, const std::string& problem) {
    if (said_) {
        return;
    }
    // Set before the message, so that a write failing while ShowMessage still runs adds no second
    // one.
    said_ = true;
    ui_.ShowMessage(ui::Message{text, kSettingsCaption, ui::MessageIcon::kExclamation, problem});
}

}  // namespace mzr::app
