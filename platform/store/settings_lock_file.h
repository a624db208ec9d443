#pragma once

// The lock file QSettings takes while it writes the settings ("<file>.lock", made by
// QLockFile), taken here the same way so that the window program and the command-line tool
// never write the file at the same time and so lose each other's change:
// - the lock is the file's existence, and it is flock()ed for as long as it is held: it is made
//   whole and locked under a temporary name and then linked to its own, which fails when the
//   name is taken, and on release its name goes before its flock();
// - it holds five lines, as QLockFile writes them, so that a Qt program that still takes this
//   lock (an earlier version of the window program) judges ours as its own: the process id,
//   the program's name (the base name of /proc/<pid>/exe), the host name, the machine id and
//   the boot id;
// - a lock that nobody holds flock()ed is stale at once and is removed under
//   "<file>.lock.rmlock", so that a writer killed while holding it stalls no one. The only
//   pauses are QLockFile's moments between making its file and locking it (an empty file is
//   left a second) and between unlocking it and removing it (its lines name a live holder);
//   where flock() cannot tell, a lock is stale when its holder is gone or it is older than 30
//   seconds, as QLockFile judges.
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
    // `error`, when the wait runs out or the lock file cannot be made at all (no permission,
    // a FIFO or a link in its place).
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
