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

constexpr const char* kNoFolderText =
    "settings are not kept: no folder for them (neither HOME nor XDG_CONFIG_HOME is set)";

// Temporary files of a killed writer older than this, whose process is gone, are removed.
constexpr std::chrono::seconds kStaleTemporaryAge{60};

// The file as it is now, looked at before it is opened: a missing file or the null device
// reads as empty; anything else that cannot be read (a FIFO, a device, a folder, no
// permission, larger than any settings file) leaves `problem` saying why, and is not read.
struct Loaded {
    ini::IniDocument document{std::string()};
    std::string problem;
    bool keepsNothing = false;
};

Loaded ReadDocument(const std::string& path) {
    Loaded loaded;
    if (path.empty()) {
        return loaded;
    }
    const SettingsFileState state = ExamineSettingsFile(path);
    switch (state.kind) {
        case SettingsFileState::Kind::kMissing:
            return loaded;
        case SettingsFileState::Kind::kKeepsNothing:
            loaded.keepsNothing = true;
            return loaded;
        case SettingsFileState::Kind::kUnusable:
            loaded.problem = state.problem;
            return loaded;
        case SettingsFileState::Kind::kRegular:
            break;
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadFileLimited(path, bytes, loaded.problem)) {
        return loaded;
    }
    loaded.document = ini::IniDocument(std::string(bytes.begin(), bytes.end()));
    return loaded;
}

// What `key` reads as in `document`, in the form a comparison needs.
std::optional<ini::StoredValue> ValueIn(const ini::IniDocument& document, std::u16string_view key) {
    const std::optional<std::string_view> spelled = document.Find(key);
    if (!spelled) {
        return std::nullopt;
    }
    return ini::ReadStoredValue(*spelled);
}

bool SameValue(const std::optional<ini::StoredValue>& a, const std::optional<ini::StoredValue>& b) {
    return a.has_value() == b.has_value() && (!a || (a->kind == b->kind && a->text == b->text));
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

ini::IniDocument IniSettingsStore::Load() {
    Loaded loaded = ReadDocument(path_);
    readProblem_ = std::move(loaded.problem);
    keepsNothing_ = loaded.keepsNothing;
    return std::move(loaded.document);
}

bool IniSettingsStore::CanCreateKeys() const {
    if (path_.empty()) {
        return false;
    }
    return keepsNothing_ || SettingsWriteProblem(path_).empty();
}

std::optional<bool> IniSettingsStore::OpenKey(const std::string& keyPath) {
    const ini::IniDocument document = Load();
    if (!readProblem_.empty()) {
        return std::nullopt;
    }
    if (document.HasGroup(GroupOf(keyPath))) {
        return false;
    }
    if (!CanCreateKeys()) {
        return std::nullopt;
    }
    return true;  // an INI file holds no empty key: it exists once a value is written
}

std::optional<ini::StoredValue> IniSettingsStore::Read(const std::string& keyPath,
                                                       const std::string& name, bool& openable) {
    const ini::IniDocument document = Load();
    // As the registry store: a key that cannot be opened reads 0, not the fallback. With no
    // settings folder at all there is simply no file yet, and the defaults hold.
    openable = readProblem_.empty() &&
               (document.HasGroup(GroupOf(keyPath)) || path_.empty() || CanCreateKeys());
    if (!openable) {
        return std::nullopt;
    }
    return ValueIn(document, KeyOf(keyPath, name));
}

int IniSettingsStore::ReadValue(const std::string& keyPath, const std::string& name, int fallback) {
    bool openable = false;
    const std::optional<ini::StoredValue> value = Read(keyPath, name, openable);
    if (!openable) {
        return 0;
    }
    if (!value || value->kind != ini::StoredValue::Kind::kText) {
        return fallback;
    }
    // A text that is not a 32-bit integer is a value of another type, which reads as missing.
    return ini::ParseInt(value->text).value_or(fallback);
}

bool IniSettingsStore::WriteValue(const std::string& keyPath, const std::string& name, int value) {
    return Write(keyPath, name, std::to_string(value));
}

std::optional<std::string> IniSettingsStore::ReadText(const std::string& keyPath,
                                                      const std::string& name) {
    bool openable = false;
    const std::optional<ini::StoredValue> value = Read(keyPath, name, openable);
    if (!value || value->kind == ini::StoredValue::Kind::kMissing) {
        return std::nullopt;
    }
    // A list or another type has no text: it reads as an empty one, as QVariant gives it.
    return ini::ToUtf8(value->text);
}

bool IniSettingsStore::WriteText(const std::string& keyPath, const std::string& name,
                                 const std::string& value) {
    return Write(keyPath, name, ini::EscapedText(ini::FromUtf8(value)));
}

bool IniSettingsStore::Write(const std::string& keyPath, const std::string& name,
                             const std::string& spelled) {
    lastError_.clear();
    if (path_.empty()) {
        lastError_ = kNoFolderText;
        return false;
    }
    // Refused before the lock is taken or anything is made: the null device (nothing is kept,
    // as the user asked), a FIFO, a device, a folder, a file that may not be written.
    if (std::string problem = SettingsWriteProblem(path_); !problem.empty()) {
        keepsNothing_ = ExamineSettingsFile(path_).kind == SettingsFileState::Kind::kKeepsNothing;
        lastError_ = std::move(problem);
        return false;
    }
    SettingsLockFile lock(path_ + ".lock");
    std::string lockError;
    if (!lock.Lock(lockWait_, lockError)) {
        lastError_ = "cannot write " + path_ + ": " + lockError;
        return false;
    }
    // Under the lock no live writer has a temporary file open: any left is a killed one's.
    RemoveStaleTemporaries(path_, kStaleTemporaryAge);

    // Under the lock, the file as the last writer left it.
    struct stat before {};
    const bool existed = ::stat(path_.c_str(), &before) == 0;
    Loaded current = ReadDocument(path_);
    if (!current.problem.empty()) {
        lastError_ = current.problem;
        return false;
    }
    const std::u16string key = KeyOf(keyPath, name);
    const std::string keyName = ini::ToUtf8(key);
    const std::string edited = current.document.With(key, spelled);
    if (existed && edited == current.document.bytes()) {
        return true;
    }
    // What the value must read as: what it reads as alone in a file. A line before it that
    // leaves a quote open (or goes on over its line break) would swallow the new line.
    const std::optional<ini::StoredValue> intended =
        ValueIn(ini::IniDocument(ini::IniDocument(std::string()).With(key, spelled)), key);
    if (!SameValue(ValueIn(ini::IniDocument(edited), key), intended)) {
        lastError_ = keyName + " would not read back as written from " + path_ +
                     ": a value before it leaves a quote open or goes on over its line break; "
                     "the file is left as it was";
        return false;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(edited.data());
    std::string error;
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
    // Read back from the disk: what is there now is what the user will get.
    const Loaded written = ReadDocument(path_);
    if (!written.problem.empty() || !SameValue(ValueIn(written.document, key), intended)) {
        lastError_ = path_ + " does not read back " + keyName + " as written" +
                     (written.problem.empty() ? "" : ": " + written.problem);
        return false;
    }
    return true;
}

}  // namespace mzr::platform
