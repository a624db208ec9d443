#pragma once

// The lock file QSettings takes while it writes the settings ("<file>.lock", made by
// QLockFile), taken here the same way so that the window program and the command-line tool
// never write the file at the same time and so lose each other's change:
// - the lock is the file's existence: it is created exclusively (O_CREAT | O_EXCL) and removed
//   on release; while held it is also flock()ed, so that no one removes a live lock as stale;
// - it holds five lines: the process id, the program's name (the base name of
//   /proc/<pid>/exe), the host name, the machine id and the boot id;
// - a lock is stale, and is removed under "<file>.lock.rmlock", when its host is this one and
//   its boot is another, or its process is gone (or is another program by now); or, whoever
//   made it, when its time stamp is more than 30 seconds away from now.
// Where QLockFile waits for ever, this waits only as long as it is told to.

#include <chrono>
#include <string>

namespace mzr::platform {

class SettingsLockFile {
  public:
    explicit SettingsLockFile(std::string path);
    ~SettingsLockFile();
    SettingsLockFile(const SettingsLockFile&) = delete;
    SettingsLockFile& operator=(const SettingsLockFile&) = delete;

    // Takes the lock, waiting at most `wait` for whoever holds it. False, with the reason in
    // `error`, when the wait runs out or the lock file cannot be made at all (no permission).
    bool Lock(std::chrono::milliseconds wait, std::string& error);
    void Unlock();

    bool IsLocked() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
};

// The lines a lock file of this process holds, as QLockFile writes them.
std::string LockFileContents();

}  // namespace mzr::platform
