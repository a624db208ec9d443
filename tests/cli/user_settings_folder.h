#pragma once

#include <QSettings>
#include <QString>
#include <cstdlib>
#include <optional>
#include <string>

namespace mzr::cli {

// Points the user's settings store at an INI file under `folder` for as long as it lives,
// never the user's own: QSettings' folder (the window program's store, and the one `mzr` keeps
// on Windows) and the configuration folder that `mzr` reads itself on POSIX systems. Both name
// the same file, "FOLDER/Quenwal Co./SetMZRSeries.conf".
class UserSettingsFolder {
  public:
    explicit UserSettingsFolder(const QString& folder) {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            old_ = old;
        }
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        ::setenv("XDG_CONFIG_HOME", folder.toLocal8Bit().constData(), 1);
    }
    ~UserSettingsFolder() {
        if (old_) {
            ::setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
    }
    UserSettingsFolder(const UserSettingsFolder&) = delete;
    UserSettingsFolder& operator=(const UserSettingsFolder&) = delete;

  private:
    std::optional<std::string> old_;
};

}  // namespace mzr::cli
