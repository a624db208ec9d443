// The settings file as a hostile environment leaves it: a link to /dev/null, a FIFO or a
// folder in its place, no settings folder at all, a quote left open, a lock held, temporary
// files of killed writers, a file too large to be one. The store is the one both programs keep,
// and `mzr config` says what the store found, with its exit code.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QLockFile>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "app/startup.h"
#include "program_run.h"
#include "settings_folder.h"
#include "store/ini_settings_store.h"
#include "store/registry_keys.h"

namespace mzr::platform {
namespace {

using namespace std::chrono_literals;
using test::SettingsFolder;

constexpr int kExitOk = 0;
constexpr int kExitBadInput = 5;

// `mzr config ARGS` on the settings file of `folder`, which sits where `mzr` looks for it.
test::ProgramRun MzrConfig(const std::string& configHome, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "config");
    return test::RunProgram(MZR_CLI_PATH, arguments, {"XDG_CONFIG_HOME=" + configHome});
}

// A folder laid out as the user's configuration folder, with the settings file's path.
struct ConfigHome {
    SettingsFolder base;
    std::string Home() const { return base.FolderPath().toStdString(); }
    std::string File() const { return Home() + "/Quenwal Co./SetMZRSeries.conf"; }
    ConfigHome() { ::mkdir((Home() + "/Quenwal Co.").c_str(), 0700); }
};

bool IsCharacterDevice(const char* path) {
    struct stat status {};
    return ::stat(path, &status) == 0 && S_ISCHR(status.st_mode);
}

TEST(SettingsFileFaultsTest, ALinkToDevNullKeepsNothingAndIsNeverReplaced) {
    ConfigHome home;
    ASSERT_EQ(::symlink("/dev/null", home.File().c_str()), 0);
    IniSettingsStore store(home.File());
    EXPECT_EQ(store.ReadValue(store::kRelayKey, store::kTypeValue, 10), 10) << "the defaults";
    EXPECT_FALSE(store.ReadText(store::kCommKey, store::kDeviceValue));
    EXPECT_EQ(store.ReadProblem(), "") << "no fault: the user's choice";
    // The window program's first start: the switch is created off, and nothing is saved.
    EXPECT_EQ(app::ReadAutoTestSwitch(store), 0);
    EXPECT_FALSE(store.WriteValue(store::kCommKey, store::kComPortValue, 3));
    EXPECT_TRUE(store.KeepsNothing());
    EXPECT_NE(store.WriteProblem().find("not kept"), std::string::npos) << store.WriteProblem();

    const test::ProgramRun list = MzrConfig(home.Home(), {"Relay/TYPE"});
    EXPECT_EQ(list.exitCode, kExitOk) << list.err;
    EXPECT_EQ(list.out, "10\n");
    const test::ProgramRun write = MzrConfig(home.Home(), {"COMM/ComPort", "3"});
    EXPECT_EQ(write.exitCode, kExitBadInput);
    EXPECT_NE(write.err.find("could not write COMM/ComPort: settings are not kept"),
              std::string::npos)
        << write.err;

    struct stat link {};
    ASSERT_EQ(::lstat(home.File().c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link stays a link";
    EXPECT_TRUE(IsCharacterDevice("/dev/null"));
}

// Reads the store in a thread of its own, so that a read that blocks (a FIFO opened without
// O_NONBLOCK) fails the test instead of hanging it: its writer is then opened to let it go.
int BoundedRead(IniSettingsStore& store, const std::string& fifo) {
    auto read = std::async(std::launch::async, [&store] {
        return store.ReadValue(store::kCommKey, store::kComPortValue, 1);
    });
    if (read.wait_for(5s) != std::future_status::ready) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        read.wait();
        ::close(writer);
        ADD_FAILURE() << "the read waited for a writer of the FIFO";
    }
    return read.get();
}

TEST(SettingsFileFaultsTest, AFifoOrAFolderIsNeverOpenedReadsAsUnopenableAndIsSaid) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a folder");
        ConfigHome home;
        ASSERT_EQ(fifo ? ::mkfifo(home.File().c_str(), 0600) : ::mkdir(home.File().c_str(), 0700),
                  0);
        const std::string kind = fifo ? "it is a FIFO" : "it is a folder";
        IniSettingsStore store(home.File());
        EXPECT_EQ(BoundedRead(store, home.File()), 0) << "a key that cannot be opened reads 0";
        EXPECT_NE(store.ReadProblem().find(kind), std::string::npos) << store.ReadProblem();
        EXPECT_FALSE(store.OpenKey(store::kAutoTestKey));
        EXPECT_FALSE(store.WriteValue(store::kCommKey, store::kComPortValue, 3));
        EXPECT_NE(store.WriteProblem().find(kind), std::string::npos) << store.WriteProblem();

        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{}, {"COMM/ComPort"}, {"COMM/ComPort", "3"}}) {
            const test::ProgramRun run = MzrConfig(home.Home(), arguments);
            EXPECT_EQ(run.exitCode, kExitBadInput) << run.out;
            EXPECT_EQ(run.out, "") << "no listing of zeros";
            EXPECT_NE(run.err.find(kind), std::string::npos) << run.err;
        }
        struct stat status {};
        ASSERT_EQ(::lstat(home.File().c_str(), &status), 0);
        EXPECT_TRUE(fifo ? S_ISFIFO(status.st_mode) : S_ISDIR(status.st_mode));
    }
}

TEST(SettingsFileFaultsTest, AFileLargerThanAnySettingsFileIsRefusedAndLeftAsItIs) {
    ConfigHome home;
    {
        QFile file(QString::fromStdString(home.File()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[COMM]\nComPort=3\n");
        ASSERT_TRUE(file.resize(16 * 1024 * 1024 + 1));
    }
    IniSettingsStore store(home.File());
    EXPECT_EQ(store.ReadValue(store::kCommKey, store::kComPortValue, 1), 0);
    EXPECT_NE(store.ReadProblem().find("larger than any settings file"), std::string::npos)
        << store.ReadProblem();
    EXPECT_FALSE(store.WriteValue(store::kCommKey, store::kComPortValue, 4));
    EXPECT_NE(store.WriteProblem().find("larger than any settings file"), std::string::npos);
    const test::ProgramRun list = MzrConfig(home.Home(), {});
    EXPECT_EQ(list.exitCode, kExitBadInput);
    EXPECT_NE(list.err.find("larger than any settings file"), std::string::npos) << list.err;
    EXPECT_EQ(MzrConfig(home.Home(), {"COMM/ComPort", "4"}).exitCode, kExitBadInput);

    QFile file(QString::fromStdString(home.File()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), 16 * 1024 * 1024 + 1);
    EXPECT_EQ(file.read(17), "[COMM]\nComPort=3\n");
}

TEST(SettingsFileFaultsTest, AFileThatCannotBeReadFailsMzrConfigWithItsReason) {
    // Root reads a file whatever its mode: `mzr` then runs as nobody, in folders it may enter.
    constexpr int kNobody = 65534;
    const bool root = ::geteuid() == 0;
    ConfigHome home;
    ASSERT_EQ(::close(::open(home.File().c_str(), O_CREAT | O_WRONLY, 0000)), 0);
    ASSERT_EQ(::chmod(home.Home().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((home.Home() + "/Quenwal Co.").c_str(), 0755), 0);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"config"}, {"config", "COMM/ComPort"}}) {
        test::StartedProgram started(MZR_CLI_PATH, arguments, {"XDG_CONFIG_HOME=" + home.Home()},
                                     std::string(), root ? kNobody : -1);
        const test::ProgramRun run = started.Wait();
        EXPECT_EQ(run.exitCode, kExitBadInput) << run.err;
        EXPECT_EQ(run.out, "") << "no listing of zeros";
        EXPECT_NE(run.err.find("Permission denied"), std::string::npos) << run.err;
    }
}

// Neither HOME nor XDG_CONFIG_HOME: there is no settings folder, and the working folder is
// not one. A write is refused before anything is made, removed or locked there.
TEST(SettingsFileFaultsTest, WithoutASettingsFolderAWriteIsRefusedAndNothingIsTouched) {
    SettingsFolder work;
    const std::string folder = work.FolderPath().toStdString();
    ASSERT_EQ(::close(::open((folder + "/.lock").c_str(), O_CREAT | O_WRONLY, 0600)), 0);
    const struct timespec longAgo[2] = {{1, 0}, {1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder + "/.lock").c_str(), longAgo, 0), 0);

    const test::ProgramRun write =
        test::RunProgram(MZR_CLI_PATH, {"config", "COMM/ComPort", "3"}, {}, folder);
    EXPECT_EQ(write.exitCode, kExitBadInput);
    EXPECT_NE(write.err.find("neither HOME nor XDG_CONFIG_HOME"), std::string::npos) << write.err;
    const test::ProgramRun list = test::RunProgram(MZR_CLI_PATH, {"config"}, {}, folder);
    EXPECT_EQ(list.exitCode, kExitOk) << "nothing stored yet: the defaults";

    EXPECT_EQ(QDir(work.FolderPath())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral(".lock")});
    struct stat lock {};
    ASSERT_EQ(::stat((folder + "/.lock").c_str(), &lock), 0);
    EXPECT_EQ(lock.st_mtim.tv_sec, 1) << "not even touched";
}

// A value left with its quote open swallows every line after it, so a new line there would
// read as part of it. The write fails, saying so, and the file stays as it was.
TEST(SettingsFileFaultsTest, AWriteThatWouldNotReadBackAsWrittenFailsAndLeavesTheFile) {
    const QByteArray file = "[COMM]\nDevice=\"/dev/ttyUSB0\nSlave%20Address=2\n";
    const struct {
        const char* key;
        const char* keyPath;
        const char* name;
    } cases[] = {
        {"COMM/ComPort", store::kCommKey, store::kComPortValue},  // a line of the same section
        {"Relay/TYPE", store::kRelayKey, store::kTypeValue},      // a new section at the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ConfigHome home;
        QFile settings(QString::fromStdString(home.File()));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(file);
        settings.close();

        IniSettingsStore store(home.File());
        EXPECT_FALSE(store.WriteValue(c.keyPath, c.name, 3));
        EXPECT_NE(store.WriteProblem().find("would not read back as written"), std::string::npos)
            << store.WriteProblem();
        const test::ProgramRun run = MzrConfig(home.Home(), {c.key, "3"});
        EXPECT_EQ(run.exitCode, kExitBadInput);
        EXPECT_NE(run.err.find("would not read back as written"), std::string::npos) << run.err;

        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        EXPECT_EQ(settings.readAll(), file);
    }
}

TEST(SettingsFileFaultsTest, AFailedWriteSaysWhy) {
    ConfigHome home;
    QFile settings(QString::fromStdString(home.File()));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[COMM]\nComPort=1\n");
    settings.close();

    // A lock held by a program that is stuck: who it is.
    QLockFile stuck(QString::fromStdString(home.File() + ".lock"));
    ASSERT_TRUE(stuck.tryLock(0));
    IniSettingsStore store(home.File(), 50ms);
    EXPECT_FALSE(store.WriteValue(store::kCommKey, store::kComPortValue, 3));
    const std::string holder = "held by process " + std::to_string(::getpid());
    EXPECT_NE(store.WriteProblem().find(holder), std::string::npos) << store.WriteProblem();
    EXPECT_EQ(store.ReadValue(store::kCommKey, store::kComPortValue, 9), 1);
    stuck.unlock();

    // A file the user made read-only.
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(home.File().c_str(), 0444), 0);
        EXPECT_FALSE(store.WriteValue(store::kCommKey, store::kComPortValue, 3));
        EXPECT_NE(store.WriteProblem().find("Permission denied"), std::string::npos)
            << store.WriteProblem();
        const test::ProgramRun run = MzrConfig(home.Home(), {"COMM/ComPort", "3"});
        EXPECT_EQ(run.exitCode, kExitBadInput);
        EXPECT_NE(run.err.find("could not write COMM/ComPort: cannot write"), std::string::npos)
            << run.err;
        ASSERT_EQ(::chmod(home.File().c_str(), 0644), 0);
    }
    EXPECT_TRUE(store.WriteValue(store::kCommKey, store::kComPortValue, 3));
    EXPECT_EQ(store.WriteProblem(), "") << "a write that succeeds leaves no reason behind";
}

// Writers killed between making their temporary file and renaming it leave it behind. The
// next write removes those, and only those: of this naming, regular, ours, old, their
// process gone.
TEST(SettingsFileFaultsTest, TemporaryFilesOfKilledWritersAreRemovedAndNothingElse) {
    ConfigHome home;
    const std::string folder = home.Home() + "/Quenwal Co./";
    const std::string gone = "999999999";
    const std::string self = std::to_string(::getpid());
    const struct {
        std::string name;
        bool old;
        bool link;
        bool removed;
    } cases[] = {
        {".SetMZRSeries.conf." + gone + "-0", true, false, true},
        {".SetMZRSeries.conf.lock." + gone + "-3", true, false, true},
        {".SetMZRSeries.conf.lock.rmlock." + gone + "-1", true, false, true},
        {".SetMZRSeries.conf." + gone + "-1", false, false, false},  // too young
        {".SetMZRSeries.conf." + self + "-2", true, false, false},   // its writer lives
        {".SetMZRSeries.conf." + gone + "-4", true, true, false},    // a link
        {".SetMZRSeries.conf.tmp", true, false, false},              // not our naming
        {".SetMZRSeries.conf." + gone + "-x", true, false, false},
        {"SetMZRSeries.conf." + gone + "-5", true, false, false},
        {".other.conf." + gone + "-6", true, false, false},
    };
    const std::string target = folder + "target";
    ASSERT_EQ(::close(::open(target.c_str(), O_CREAT | O_WRONLY, 0600)), 0);
    for (const auto& c : cases) {
        const std::string path = folder + c.name;
        ASSERT_EQ(c.link ? ::symlink(target.c_str(), path.c_str())
                         : ::close(::open(path.c_str(), O_CREAT | O_WRONLY, 0600)),
                  0);
        if (c.old) {
            const struct timespec times[2] = {{::time(nullptr) - 120, 0},
                                              {::time(nullptr) - 120, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
        }
    }
    IniSettingsStore store(home.File());
    ASSERT_TRUE(store.WriteValue(store::kCommKey, store::kComPortValue, 3)) << store.WriteProblem();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct stat status {};
        EXPECT_EQ(::lstat((folder + c.name).c_str(), &status) != 0, c.removed);
    }
    struct stat status {};
    EXPECT_EQ(::stat(target.c_str(), &status), 0) << "a link's target is never touched";
}

}  // namespace
}  // namespace mzr::platform
