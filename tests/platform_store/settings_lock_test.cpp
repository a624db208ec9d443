// The lock that keeps the two programs from writing the settings file at the same time: ours is
// the lock QLockFile makes and judges, each waits for the other's, and a lock left behind by a
// process that died is taken over rather than waited on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "settings_folder.h"
#include "settings_peer.h"
#include "store/ini_settings_store.h"
#include "store/registry_keys.h"
#include "store/settings_lock_file.h"

namespace mzr::platform {
namespace {

using namespace std::chrono_literals;
using test::SettingsFolder;

// Yields an empty array when the file can't be opened, so a missing file and an empty one compare
// equal; a caller has to establish by other means that the file is there.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The name QLockFile gives this process in its lock files.
QString OwnProgramName() {
    // Linux's /proc/self/exe links to the running executable; only the last part of its target is
    // kept, without the folder.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
}

TEST(SettingsLockTest, OurLockIsTheOneQLockFileMakesAndQLockFileRespectsIt) {
    SettingsFolder folder;
    SettingsLockFile ours(folder.LockPath().toStdString());
    std::string error;
    ASSERT_TRUE(ours.Lock(0ms, error)) << error;

    // A second lock in the same folder, taken by this same process, gives a reference made by Qt
    // itself: process, program and host are equal, so the two files must match byte for byte and
    // the format need not be spelled out here.
    QLockFile theirsElsewhere(folder.FolderPath() + QStringLiteral("/other.lock"));
    ASSERT_TRUE(theirsElsewhere.tryLock(0));
    EXPECT_EQ(FileBytes(folder.LockPath()),
              FileBytes(folder.FolderPath() + QStringLiteral("/other.lock")));

    QLockFile theirs(folder.LockPath());
    EXPECT_FALSE(theirs.tryLock(0)) << "a live lock of ours is not stale to Qt";
    qint64 pid = 0;
    QString host;
    QString program;
    ASSERT_TRUE(theirs.getLockInfo(&pid, &host, &program));
    EXPECT_EQ(pid, ::getpid());
    EXPECT_EQ(program, OwnProgramName());
    EXPECT_EQ(host, QSysInfo::machineHostName());

    // Releasing has to remove the file too, since QLockFile takes an existing lock file as a sign
    // of a holder; the same `theirs` that was refused above then succeeds.
    ours.Unlock();
    EXPECT_FALSE(QFileInfo::exists(folder.LockPath()));
    EXPECT_TRUE(theirs.tryLock(0));
}

// The window program holds the lock while it writes; our write waits, then goes on from the
// file as the window program left it.
TEST(SettingsLockTest, AWriteWaitsForTheWindowProgramsLockAndThenSucceeds) {
    SettingsFolder folder;
    ASSERT_TRUE(folder.Write("[View]\nLanguage=ko\n"));
    // Guards `held` only. `seenWhileHeld` needs no lock, because the test reads it after join().
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    QByteArray seenWhileHeld;
    std::thread window([&] {
        // Declared first in the thread and released by its destructor at the end, so the final
        // folder.Write still happens under the lock. If the lock can't be had, `held` stays false
        // and the test's wait below times out.
        QLockFile lock(folder.LockPath());
        if (!lock.tryLock(5000)) {
            return;
        }
        {
            const std::lock_guard guard(mutex);
            held = true;
        }
        changed.notify_all();
        // Gives the test's own write time to start and run into the lock. A write that ignored the
        // lock would show up as a [COMM] section in the bytes read next.
        std::this_thread::sleep_for(150ms);
        seenWhileHeld = folder.Bytes();
        // What the window program writes under its lock, as QSettings would.
        folder.Write("[View]\nLanguage=en\n");
    });
    bool ready = false;
    {
        std::unique_lock guard(mutex);
        // The predicate covers a notification sent before this wait began, as well as spurious
        // wake-ups.
        ready = changed.wait_for(guard, 5s, [&] { return held; });
    }
    if (!ready) {
        // FAIL() returns from the test, and destroying a std::thread that is still joinable ends
        // the whole process, so the join comes first.
        window.join();
        FAIL() << "the window program's lock was not taken";
    }
    IniSettingsStore ours(folder.StdPath());
    const bool written = ours.WriteValue(store::kCommKey, store::kComPortValue, 3);
    window.join();
    EXPECT_TRUE(written) << ours.LastError();
    EXPECT_EQ(seenWhileHeld, "[View]\nLanguage=ko\n") << "our write waited for the lock";
    // Language=en shows that the file was read after the wait: a store that had read it before
    // waiting would have put back Language=ko.
    EXPECT_EQ(folder.Bytes(), "[View]\nLanguage=en\n\n[COMM]\nComPort=3\n")
        << "and started from the file the window program left";
    EXPECT_FALSE(QFileInfo::exists(folder.LockPath()));
}

TEST(SettingsLockTest, AWriteGivesUpOnALockThatIsNotReleasedAndSaysWhoHoldsIt) {
    SettingsFolder folder;
    ASSERT_TRUE(folder.Write("[COMM]\nComPort=1\n"));
    QLockFile window(folder.LockPath());
    ASSERT_TRUE(window.tryLock(0));

    IniSettingsStore ours(folder.StdPath(), 50ms);
    EXPECT_FALSE(ours.WriteValue(store::kCommKey, store::kComPortValue, 3));
    // The lock's holder is this very test process, so its own id is the one the message must name.
    EXPECT_NE(ours.LastError().find("held by process " + std::to_string(::getpid())),
              std::string::npos)
        << ours.LastError();
    EXPECT_EQ(folder.Bytes(), "[COMM]\nComPort=1\n");
    EXPECT_TRUE(QFileInfo::exists(folder.LockPath())) << "the window program's lock stays";

    window.unlock();
    // The same store object is used again, so a write that timed out must leave nothing behind
    // that blocks the next one.
    EXPECT_TRUE(ours.WriteValue(store::kCommKey, store::kComPortValue, 3)) << ours.LastError();
    EXPECT_EQ(folder.Bytes(), "[COMM]\nComPort=3\n");
}

TEST(SettingsLockTest, ALockLeftByAWindowProgramThatDiedIsTakenOver) {
    SettingsFolder folder;
    // The peer leaves through _exit, which runs no destructors, so its lock file remains; the
    // existence check below makes sure there really is something to take over.
    ASSERT_EQ(test::RunSettingsPeer({"qt-lock-and-exit", folder.LockPath().toStdString()}).exitCode,
              0);
    ASSERT_TRUE(QFileInfo::exists(folder.LockPath()));

    IniSettingsStore ours(folder.StdPath());
    EXPECT_TRUE(ours.WriteValue(store::kCommKey, store::kComPortValue, 3)) << ours.LastError();
    EXPECT_EQ(folder.Bytes(), "[COMM]\nComPort=3\n");
    EXPECT_FALSE(QFileInfo::exists(folder.LockPath()));
}

TEST(SettingsLockTest, QtTakesOverALockLeftByAToolThatDied) {
    SettingsFolder folder;
    ASSERT_EQ(
        test::RunSettingsPeer({"own-lock-and-exit", folder.LockPath().toStdString()}).exitCode, 0);
    ASSERT_TRUE(QFileInfo::exists(folder.LockPath()));
    QLockFile window(folder.LockPath());
    EXPECT_TRUE(window.tryLock(0));
}

// Sets access and modification time to `age` before now, in whole seconds. The ASSERT returns from
// this helper only: the calling test is marked failed but runs on.
void Age(const QString& path, std::chrono::seconds age) {
    const auto when = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() - age);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A lock older than 30 seconds counts as stale, but a holder that is still there keeps it
// flock()ed, and a flock()ed lock is never removed: the holder's write would be lost.
TEST(SettingsLockTest, AHeldLockIsNeverTakenOverHoweverOld) {
    SettingsFolder folder;
    {
        SettingsLockFile ours(folder.LockPath().toStdString());
        std::string error;
        ASSERT_TRUE(ours.Lock(0ms, error)) << error;
        Age(folder.LockPath(), 40s);
        QLockFile theirs(folder.LockPath());
        EXPECT_FALSE(theirs.tryLock(0));
    }
    // The roles are swapped: the scope above has ended and released our lock, and now Qt's aged
    // lock must be respected by ours.
    QLockFile theirs(folder.LockPath());
    ASSERT_TRUE(theirs.tryLock(0));
    Age(folder.LockPath(), 40s);
    SettingsLockFile ours(folder.LockPath().toStdString());
    std::string error;
    EXPECT_FALSE(ours.Lock(0ms, error));
}

// Lock files as a holder may have left them, none flock()ed, judged by both. Where the lines
// name no holder, QLockFile waits 30 seconds for the file to age; nobody holds such a file, so
// ours takes it over at once (an empty one after a second, which a QLockFile takes between
// making its file and locking it). Everywhere else the two judge alike.
struct LeftLock {
    const char* label;
    QByteArray contents;
    int ageSeconds;
    bool oursTakesOver;
    bool qtTakesOver;
};

TEST(SettingsLockTest, ALeftLockIsJudgedAsQLockFileJudgesItUnlessItNamesNoHolder) {
    const QByteArray self = QByteArray::number(::getpid());
    const QByteArray name = OwnProgramName().toUtf8();
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QByteArray machine = QSysInfo::machineUniqueId();
    const QByteArray boot = QSysInfo::bootUniqueId();
    const QByteArray gone = "999999999";  // past the largest process id Linux gives
    const LeftLock cases[] = {
        {"a live holder", self + "\n" + name + "\n" + host + "\n" + machine + "\n" + boot + "\n", 0,
         false, false},
        {"a holder that is gone",
         gone + "\n" + name + "\n" + host + "\n" + machine + "\n" + boot + "\n", 0, true, true},
        {"its id given to another program",
         self + "\nanother-program\n" + host + "\n" + machine + "\n" + boot + "\n", 0, true, true},
        {"a holder of an earlier boot",
         self + "\n" + name + "\n" + host + "\n" + machine +
             "\n00000000-0000-0000-0000-000000000000\n",
         0, true, true},
        {"a holder on another machine",
         gone + "\n" + name + "\nother-host\nffffffffffffffffffffffffffffffff\n" + boot + "\n", 0,
         false, false},
        {"another machine's, long ago",
         gone + "\n" + name + "\nother-host\nffffffffffffffffffffffffffffffff\n" + boot + "\n", 40,
         true, true},
        {"a live holder, long ago",
         self + "\n" + name + "\n" + host + "\n" + machine + "\n" + boot + "\n", 40, true, true},
        {"the older form of three lines", gone + "\n" + name + "\n" + host + "\n", 0, true, true},
        // The last line loses its last letter, as QLockFile reads it: the boot is another.
        {"no final line break", self + "\n" + name + "\n" + host + "\n" + machine + "\n" + boot, 0,
         true, true},
        {"no process id", "\n" + name + "\n", 0, true, false},
        {"nothing, just made", "", 0, false, false},
        {"nothing, made two seconds ago", "", 2, true, false},
        {"nothing, long ago", "", 40, true, true},
    };
    for (const LeftLock& c : cases) {
        SCOPED_TRACE(c.label);
        SettingsFolder folder;
        const QString theirsPath = folder.FolderPath() + QStringLiteral("/theirs.lock");
        const QString oursPath = folder.FolderPath() + QStringLiteral("/ours.lock");
        for (const QString& path : {theirsPath, oursPath}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
            file.close();
            Age(path, std::chrono::seconds(c.ageSeconds));
        }
        QLockFile theirs(theirsPath);
        SettingsLockFile ours(oursPath.toStdString());
        std::string error;
        EXPECT_EQ(ours.Lock(0ms, error), c.oursTakesOver);
        EXPECT_EQ(theirs.tryLock(0), c.qtTakesOver);
    }
}

// A writer killed right after making its lock file, before a line of it was written: the next
// writer goes on within the second QLockFile's own moment takes, not after 30 seconds.
TEST(SettingsLockTest, AnEmptyLockNobodyHoldsStallsAWriteNoMoreThanASecond) {
    SettingsFolder folder;
    ASSERT_TRUE(folder.Write("[COMM]\nComPort=1\n"));
    {
        QFile lock(folder.LockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    }
    // The store gives a held lock 5 s: a write that had to wait out QLockFile's 30 seconds
    // would fail.
    IniSettingsStore ours(folder.StdPath(), 5s);
    EXPECT_TRUE(ours.WriteValue(store::kCommKey, store::kComPortValue, 3)) << ours.LastError();
    EXPECT_EQ(folder.Bytes(), "[COMM]\nComPort=3\n");
    EXPECT_FALSE(QFileInfo::exists(folder.LockPath()));
}

// Something that is no lock file where the lock goes: refused at once, never opened so that
// it could block, never removed.
TEST(SettingsLockTest, AFifoOrALinkInPlaceOfTheLockIsRefusedAtOnce) {
    SettingsFolder folder;
    ASSERT_TRUE(folder.Write("[COMM]\nComPort=1\n"));
    const QByteArray lockPath = QFile::encodeName(folder.LockPath());
    const QByteArray target = QFile::encodeName(folder.FolderPath() + QStringLiteral("/target"));
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a symbolic link");
        ::unlink(lockPath.constData());
        ASSERT_EQ(fifo ? ::mkfifo(lockPath.constData(), 0600)
                       : ::symlink(target.constData(), lockPath.constData()),
                  0);
        // Refused for what it is, not after waiting for a holder (that failure names one).
        IniSettingsStore ours(folder.StdPath(), 5s);
        EXPECT_FALSE(ours.WriteValue(store::kCommKey, store::kComPortValue, 3));
        EXPECT_NE(ours.LastError().find(fifo ? "it is a FIFO" : "it is a symbolic link"),
                  std::string::npos)
            << ours.LastError();
        struct stat status {};
        EXPECT_EQ(::lstat(lockPath.constData(), &status), 0) << "left where it is";
        EXPECT_EQ(folder.Bytes(), "[COMM]\nComPort=1\n");
    }
}

}  // namespace
}  // namespace mzr::platform
