#pragma once

#include <QString>
#include <optional>
#include <string>

#include "store/settings_store.h"

namespace mzr::platform {

// The program's settings store on QSettings in the platform's native format: on Windows the
// registry under HKEY_CURRENT_USER\Software\Quenwal Co.\SetMZRSeries, with the keys AutoTest,
// COMM and Relay and their values as REG_DWORD; elsewhere an INI file under the user's
// configuration folder ("Quenwal Co./SetMZRSeries.conf"), one section per key.
//
// Key paths are given as the registry names them ("Software\Quenwal Co.\SetMZRSeries\COMM");
// below the program's own key they become groups of the file. Every operation opens the
// settings afresh, as the registry store opens and closes its key each time, so that several
// stores in one program (the dialogs keep their own) always see each other's writes.
//
// One difference from the registry: an INI file holds no key without values, so a key that is
// created and left empty does not exist the next time. Every caller that creates a key writes
// a value into it at once.
class CRegistrySettings final : public store::SettingsStore {
  public:
    // The user's own settings.
    CRegistrySettings();
    // An INI file at `iniPath`, whatever the platform: for tests and for tools that work on a
    // copy of the settings.
    explicit CRegistrySettings(QString iniPath);

    std::optional<bool> OpenKey(const std::string& keyPath) override;
    int ReadValue(const std::string& keyPath, const std::string& name, int fallback) override;
    bool WriteValue(const std::string& keyPath, const std::string& name, int value) override;
    std::optional<std::string> ReadText(const std::string& keyPath,
                                        const std::string& name) override;
    bool WriteText(const std::string& keyPath, const std::string& name,
                   const std::string& value) override;

    // "Auto" as start-up read it; the production mode once it has begun (never cleared).
    void SetAutoTestEnabled(int enabled) { autoTestEnabled = enabled; }
    int IsAutoTestEnabled() const { return autoTestEnabled; }
    void SetAutoDownloadStarted(int started) { autoDownloadStarted = started; }
    int IsAutoDownloadStarted() const { return autoDownloadStarted; }

    // Where the settings live: the file, or the registry path on Windows.
    QString Location() const;

  private:
    int autoTestEnabled = 0;
    int autoDownloadStarted = 0;
    QString iniPath_;  // empty: the native store
};

}  // namespace mzr::platform
