#include "store/registry_settings.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>

namespace mzr::platform {
namespace {

constexpr const char* kOrganization = "Quenwal Co.";
constexpr const char* kApplication = "SetMZRSeries";
// The registry path of the program's own key; QSettings adds "Software\" and the root itself.
constexpr const char* kProgramKey = "Software\\Quenwal Co.\\SetMZRSeries";

// "Software\Quenwal Co.\SetMZRSeries\COMM" -> "COMM"; a path outside the program's key keeps
// all its parts, as nested groups.
QString GroupOf(const std::string& keyPath) {
    QString path = QString::fromStdString(keyPath);
    const QString programKey = QString::fromLatin1(kProgramKey);
    if (path.startsWith(programKey, Qt::CaseInsensitive)) {
        path = path.mid(programKey.size());
    }
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

class Section {
  public:
    Section(const QString& iniPath, const std::string& keyPath)
        : settings_(iniPath.isEmpty()
                        ? std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                      kOrganization, kApplication)
                        : std::make_unique<QSettings>(iniPath, QSettings::IniFormat)),
          group_(GroupOf(keyPath)) {}

    // Whether the key exists: it holds values or sub-keys.
    bool Exists() {
        QSettings& s = *settings_;
        bool found = true;
        int entered = 0;
        for (const QString& part : group_.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (!s.childGroups().contains(part)) {
                found = false;
                break;
            }
            s.beginGroup(part);
            ++entered;
        }
        for (; entered > 0; --entered) {
            s.endGroup();
        }
        return found;
    }

    // A key that is missing can be created only where the store may be written.
    bool CanOpen() { return Exists() || settings_->isWritable(); }

    QSettings& settings() { return *settings_; }
    QString Name(const std::string& name) const {
        return group_.isEmpty() ? QString::fromStdString(name)
                                : group_ + QLatin1Char('/') + QString::fromStdString(name);
    }

    bool Store(const QString& name, const QVariant& value) {
        if (!settings_->isWritable()) {
            return false;
        }
        settings_->setValue(name, value);
        settings_->sync();
        // A line QSettings does not understand leaves FormatError from the read, and the write
        // goes through all the same (the file is rewritten from what it did understand). Only
        // the first error is kept, so a failed write shows as AccessError only in a file
        // without such a line.
        return settings_->status() != QSettings::AccessError;
    }

  private:
    std::unique_ptr<QSettings> settings_;
    QString group_;
};

}  // namespace

CRegistrySettings::CRegistrySettings() = default;

CRegistrySettings::CRegistrySettings(QString iniPath) : iniPath_(std::move(iniPath)) {}

QString CRegistrySettings::Location() const {
    if (!iniPath_.isEmpty()) {
        return iniPath_;
    }
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication)
        .fileName();
}

std::optional<bool> CRegistrySettings::OpenKey(const std::string& keyPath) {
    Section section(iniPath_, keyPath);
    if (section.Exists()) {
        return false;
    }
    if (!section.settings().isWritable()) {
        return std::nullopt;
    }
    return true;
}

int CRegistrySettings::ReadValue(const std::string& keyPath, const std::string& name,
                                 int fallback) {
    Section section(iniPath_, keyPath);
    if (!section.CanOpen()) {
        return 0;  // as the registry store: an unopenable key reads 0, not the fallback
    }
    const QVariant value = section.settings().value(section.Name(name));
    if (!value.isValid()) {
        return fallback;
    }
    // The registry keeps a DWORD; an INI file keeps its digits. A text that is not a 32-bit
    // integer is a value of another type, which reads as missing. QString::toInt checks the
    // range; QVariant::toInt would take "4294967297" as 1.
    bool ok = false;
    const int number = value.toString().toInt(&ok);
    return ok ? number : fallback;
}

bool CRegistrySettings::Written(bool written) {
    lastError_ = written ? std::string() : "cannot write " + Location().toStdString();
    return written;
}

bool CRegistrySettings::WriteValue(const std::string& keyPath, const std::string& name, int value) {
    Section section(iniPath_, keyPath);
    return Written(section.Store(section.Name(name), QVariant(value)));
}

std::optional<std::string> CRegistrySettings::ReadText(const std::string& keyPath,
                                                       const std::string& name) {
    Section section(iniPath_, keyPath);
    if (!section.CanOpen()) {
        return std::nullopt;
    }
    const QVariant value = section.settings().value(section.Name(name));
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

bool CRegistrySettings::WriteText(const std::string& keyPath, const std::string& name,
                                  const std::string& value) {
    Section section(iniPath_, keyPath);
    return Written(section.Store(section.Name(name), QVariant(QString::fromStdString(value))));
}

}  // namespace mzr::platform
