#include "store/ini_settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "files/whole_file.h"
#include "store/ini_document.h"
#include "store/ini_escape.h"
#include "store/ini_value.h"
#include "store/settings_file_access.h"
#include "store/settings_lock_file.h"
#include "store/utf16_text.h"

namespace mzr::platform {
namespace {

// The registry path of the program's own key, as CRegistrySettings strips it.
constexpr std::u16string_view kProgramKey = u"Software\\Quenwal Co.\\SetMZRSeries";
constexpr std::string_view kFileBelowConfigFolder = "/Quenwal Co./SetMZRSeries.conf";

// "Software\Quenwal Co.\SetMZRSeries\COMM" -> u"COMM"; a path outside the program's key keeps
// all its parts, as nested groups.
std::u16string GroupOf(const std::string& keyPath) {
    const std::u16string whole = ini::FromUtf8(keyPath);
    std::u16string_view path = whole;
    if (ini::AsciiLowered(path.substr(0, kProgramKey.size())) == ini::AsciiLowered(kProgramKey)) {
        path.remove_prefix(kProgramKey.size());
    }
    std::u16string group;
    while (!path.empty()) {
        const std::size_t backslash = path.find(u'\\');
        const std::u16string_view part = path.substr(0, backslash);
        path = backslash == std::u16string_view::npos ? std::u16string_view()
                                                      : path.substr(backslash + 1);
        if (!part.empty()) {
            group.append(group.empty() ? u"" : u"/").append(part);
        }
    }
    return group;
}

// The key QSettings is asked for: the group and the value's name, "COMM/Slave Address".
std::u16string KeyOf(const std::string& keyPath, const std::string& name) {
    const std::u16string group = GroupOf(keyPath);
    return ini::NormalizedKey(group.empty() ? ini::FromUtf8(name)
                                            : group + u"/" + ini::FromUtf8(name));
}

// The file as it is now; a missing or unreadable one reads as empty, as QSettings reads it.
ini::IniDocument ReadDocument(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadFileLimited(path, bytes, error)) {
        bytes.clear();
    }
    return ini::IniDocument(std::string(bytes.begin(), bytes.end()));
}

std::int64_t Milliseconds(const struct timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// QSettings in a running program re-reads the file only when its size or its time stamp, to
// the millisecond, has changed. A write of the same length within the same tick of the file
// system's clock would leave both as they were, and the program would later write its stale
// copy back over ours: so the new file is dated a millisecond past the old one.
void KeepChangeVisible(const std::string& path, const struct stat& before) {
    struct stat after {};
    if (::stat(path.c_str(), &after) != 0 || after.st_size != before.st_size ||
        Milliseconds(after.st_mtim) != Milliseconds(before.st_mtim)) {
        return;
    }
    const std::int64_t later = Milliseconds(before.st_mtim) + 1;
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(later / 1000);
    times[1].tv_nsec = static_cast<long>(later % 1000) * 1000000;
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

IniSettingsStore::IniSettingsStore(std::string path)
    : IniSettingsStore(std::move(path), kDefaultLockWait) {}

IniSettingsStore::IniSettingsStore(std::string path, std::chrono::milliseconds lockWait)
    : path_(std::move(path)), lockWait_(lockWait) {}

std::string IniSettingsStore::UserSettingsPath() {
    std::string folder;
    if (const char* configHome = std::getenv("XDG_CONFIG_HOME");
        configHome != nullptr && *configHome != '\0') {
        folder = configHome;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        folder = std::string(home) + "/.config";
    } else {
        return {};
    }
    return CleanAbsolutePath(folder + std::string(kFileBelowConfigFolder));
}

std::optional<bool> IniSettingsStore::OpenKey(const std::string& keyPath) {
    if (ReadDocument(path_).HasGroup(GroupOf(keyPath))) {
        return false;
    }
    if (SettingsWriteError(path_) != 0) {
        return std::nullopt;
    }
    return true;  // an INI file holds no empty key: it exists once a value is written
}

int IniSettingsStore::ReadValue(const std::string& keyPath, const std::string& name, int fallback) {
    const ini::IniDocument document = ReadDocument(path_);
    if (!document.HasGroup(GroupOf(keyPath)) && SettingsWriteError(path_) != 0) {
        return 0;  // as the registry store: an unopenable key reads 0, not the fallback
    }
    const std::optional<std::string_view> spelled = document.Find(KeyOf(keyPath, name));
    if (!spelled) {
        return fallback;
    }
    const ini::StoredValue value = ini::ReadStoredValue(*spelled);
    if (value.kind != ini::StoredValue::Kind::kText) {
        return fallback;
    }
    // A text that is not a 32-bit integer is a value of another type, which reads as missing.
    return ini::ParseInt(value.text).value_or(fallback);
}

bool IniSettingsStore::WriteValue(const std::string& keyPath, const std::string& name, int value) {
    return Write(keyPath, name, std::to_string(value));
}

std::optional<std::string> IniSettingsStore::ReadText(const std::string& keyPath,
                                                      const std::string& name) {
    const ini::IniDocument document = ReadDocument(path_);
    if (!document.HasGroup(GroupOf(keyPath)) && SettingsWriteError(path_) != 0) {
        return std::nullopt;
    }
    const std::optional<std::string_view> spelled = document.Find(KeyOf(keyPath, name));
    if (!spelled) {
        return std::nullopt;
    }
    const ini::StoredValue value = ini::ReadStoredValue(*spelled);
    if (value.kind == ini::StoredValue::Kind::kMissing) {
        return std::nullopt;
    }
    // A list or another type has no text: it reads as an empty one, as QVariant gives it.
    return ini::ToUtf8(value.text);
}

bool IniSettingsStore::WriteText(const std::string& keyPath, const std::string& name,
                                 const std::string& value) {
    return Write(keyPath, name, ini::EscapedText(ini::FromUtf8(value)));
}

bool IniSettingsStore::Write(const std::string& keyPath, const std::string& name,
                             const std::string& spelled) {
    lastError_.clear();
    if (const int error = SettingsWriteError(path_); error != 0) {
        lastError_ = "cannot write " + path_ + ": " + SystemErrorText(error);
        return false;
    }
    SettingsLockFile lock(path_ + ".lock");
    std::string lockError;
    if (!lock.Lock(lockWait_, lockError)) {
        lastError_ = "cannot write " + path_ + ": " + lockError;
        return false;
    }

    // Under the lock, the file as the last writer left it.
    struct stat before {};
    const bool existed = ::stat(path_.c_str(), &before) == 0;
    std::vector<std::uint8_t> old;
    std::string error;
    if (existed && !ReadFileLimited(path_, old, error)) {
        lastError_ = error;
        return false;
    }
    const ini::IniDocument document(std::string(old.begin(), old.end()));
    const std::string edited = document.With(KeyOf(keyPath, name), spelled);
    if (existed && edited == document.bytes()) {
        return true;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(edited.data());
    if (!SaveFileAtomically(path_, std::span(data, edited.size()), error)) {
        lastError_ = error;
        return false;
    }
    if (existed) {
        KeepChangeVisible(path_, before);
    } else if (struct stat made{}; ::stat(path_.c_str(), &made) == 0) {
        // A file QSettings creates is always its owner's to read and write, whatever the umask.
        ::chmod(path_.c_str(), (made.st_mode & 07777) | S_IRUSR | S_IWUSR);
    }
    return true;
}

}  // namespace mzr::platform
