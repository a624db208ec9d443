#pragma once

// A temporary folder holding the settings file, and fresh names for that file.
//
// QSettings keeps what it read of a file in a cache of its process, keyed by the file's path,
// and trusts it for as long as the file's size and time stamp (to the millisecond) look the
// same. A test that writes the file one way and reads it the other within a millisecond would
// read that cache, not the file. Every QSettings opened here therefore reaches the file
// through a new symbolic link to its folder, and reads it as a program started afresh would.

#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "store/registry_settings.h"

namespace mzr::test {

class SettingsFolder {
  public:
    QString Path() const { return folder_.filePath(QStringLiteral("SetMZRSeries.conf")); }
    std::string StdPath() const { return Path().toStdString(); }
    QString LockPath() const { return Path() + QStringLiteral(".lock"); }
    QString FolderPath() const { return folder_.path(); }

    // The settings file under a name no QSettings of this process has seen.
    QString FreshPath() {
        const QString link = links_.filePath(QStringLiteral("view-%1").arg(++views_));
        if (::symlink(QFile::encodeName(folder_.path()).constData(),
                      QFile::encodeName(link).constData()) != 0) {
            return {};
        }
        return link + QStringLiteral("/SetMZRSeries.conf");
    }
    std::unique_ptr<QSettings> FreshQSettings() {
        return std::make_unique<QSettings>(FreshPath(), QSettings::IniFormat);
    }
    // The window program's store, reading the file afresh.
    platform::CRegistrySettings FreshWindowStore() {
        return platform::CRegistrySettings(FreshPath());
    }

    QByteArray Bytes() const {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool Write(const QByteArray& bytes) const {
        QFile file(Path());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size();
    }

  private:
    QTemporaryDir folder_;
    QTemporaryDir links_;
    int views_ = 0;
};

}  // namespace mzr::test
