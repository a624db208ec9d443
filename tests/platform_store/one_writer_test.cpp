// The window program's store and `mzr config` at the same moment on one settings file: the
// window program's store as it makes it, writing its own keys, while fifty `mzr config`
// processes write theirs. Every write of either is a read, a change and a replacement of the
// whole file; without one lock between them a write would put back a file that lacks another
// writer's key.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "program_run.h"
#include "settings_folder.h"
#include "store/ini_settings_store.h"
#include "store/registry_keys.h"
#include "store/user_settings_store.h"

namespace mzr::platform {
namespace {

constexpr const char* kWindowKey = "Software\\Quenwal Co.\\SetMZRSeries\\Window";
constexpr int kWriters = 50;
constexpr int kWindowWrites = 100;

struct MzrWrite {
    std::string key;
    std::string value;
};

MzrWrite WriteOf(int writer) {
    switch (writer % 5) {
        case 0:
            return {"COMM/ComPort", std::to_string(1 + writer % 15)};
        case 1:
            return {"COMM/Slave Address", std::to_string(1 + writer)};
        case 2:
            return {"COMM/Device", "/dev/ttyW" + std::to_string(writer)};
        case 3:
            return {"AutoTest/Auto", std::to_string(writer / 5 % 2)};
        default:
            return {"Relay/TYPE", std::to_string(1 + writer % 17)};
    }
}

TEST(OneWriterTest, TheWindowProgramsStoreAndFiftyMzrConfigWritersLoseNoKey) {
    test::SettingsFolder home;
    const std::string configHome = home.FolderPath().toStdString();
    const char* oldConfigHome = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldConfigHome != nullptr ? oldConfigHome : "";
    ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    const auto window = OpenUserSettingsStore();
    if (oldConfigHome != nullptr) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    const std::string file = configHome + "/Quenwal Co./SetMZRSeries.conf";

    std::vector<std::unique_ptr<test::StartedProgram>> writers;
    int windowWrites = 0;
    const auto windowWrite = [&] {
        const std::string name = "Key" + std::to_string(windowWrites);
        const bool written =
            windowWrites % 2 == 0
                ? window->WriteValue(kWindowKey, name, windowWrites)
                : window->WriteText(kWindowKey, name, "text " + std::to_string(windowWrites));
        EXPECT_TRUE(written) << name << ": " << window->WriteProblem();
        ++windowWrites;
    };
    for (int writer = 0; writer < kWriters; ++writer) {
        const MzrWrite write = WriteOf(writer);
        writers.push_back(std::make_unique<test::StartedProgram>(
            MZR_CLI_PATH, std::vector<std::string>{"config", write.key, write.value},
            std::vector<std::string>{"XDG_CONFIG_HOME=" + configHome}, std::string()));
        windowWrite();
    }
    while (windowWrites < kWindowWrites) {
        windowWrite();
    }
    std::map<std::string, std::set<std::string>> written;
    for (int writer = 0; writer < kWriters; ++writer) {
        const test::ProgramRun run = writers[static_cast<std::size_t>(writer)]->Wait();
        EXPECT_EQ(run.exitCode, 0) << "writer " << writer << ": " << run.err;
        const MzrWrite write = WriteOf(writer);
        written[write.key].insert(write.value);
    }

    // Read back by this store afresh, and by QSettings, which must read the same file.
    IniSettingsStore fresh(file);
    QSettings qt(QString::fromStdString(file), QSettings::IniFormat);
    for (int key = 0; key < kWindowWrites; ++key) {
        SCOPED_TRACE("window key " + std::to_string(key));
        const std::string name = "Key" + std::to_string(key);
        const std::string expected =
            key % 2 == 0 ? std::to_string(key) : "text " + std::to_string(key);
        EXPECT_EQ(fresh.ReadText(kWindowKey, name), expected);
        EXPECT_EQ(qt.value(QStringLiteral("Window/") + QString::fromStdString(name)).toString(),
                  QString::fromStdString(expected));
    }
    for (const auto& [key, values] : written) {
        SCOPED_TRACE(key);
        const QString value = qt.value(QString::fromStdString(key)).toString();
        EXPECT_EQ(values.count(value.toStdString()), 1U) << value.toStdString();
    }
    EXPECT_EQ(QDir(QString::fromStdString(configHome + "/Quenwal Co."))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("SetMZRSeries.conf")})
        << "no lock and no temporary file left";
}

}  // namespace
}  // namespace mzr::platform
