// The window program's own costs, offscreen: how long a fresh process takes from its spawn to
// its main window shown, and how much of one core the Status page takes while it polls a relay
// every two seconds. Each is measured in a child process of this program that builds the
// window program as `setmzr` does (same objects, same libraries), with its settings in a
// folder of its own; the relay is `mzr simulate --line-speed` in a process of its own, so that
// its CPU is not counted.
//
//   mzr_gui_bench [SECONDS]    the Status page watched for SECONDS (default 20) after 4 s
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/app/main_frame.h"
#include "gui/app/message_box_ui.h"
#include "gui/app/set_mzr_series_app.h"
#include "gui/pages/relay_view.h"
#include "serial/modbus_lxr.h"
#include "store/registry_keys.h"
#include "store/user_settings_store.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kShowRuns = 15;
constexpr int kWarmUpMs = 4000;
constexpr int kDefaultWatchSeconds = 20;

void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The child: the window program as main.cpp makes it. "show FD": write a byte to FD once the
// main window is on the (offscreen) screen, then end. "status DEVICE SECONDS": connect to the
// relay on DEVICE, enter MZR-A01's Status page, and print the share of one core it takes.
int RunChild(int argc, char** argv) {
    QApplication application(argc, argv);
    const auto settings = mzr::platform::OpenUserSettingsStore();
    mzr::gui::MessageBoxUi ui;
    mzr::platform::CModbusLxr comm;
    mzr::gui::CSetMZRSeriesApp app(*settings, ui, comm);
    if (!app.InitInstance({})) {
        return 1;
    }
    ui.SetParent(app.mainFrame());
    mzr::gui::CMainFrame& frame = *app.mainFrame();
    const std::string mode = argv[2];
    if (mode == "show") {
        const int fd = std::atoi(argv[3]);
        while (frame.windowHandle() == nullptr || !frame.windowHandle()->isExposed()) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        const char shown = 1;
        return ::write(fd, &shown, 1) == 1 ? 0 : 1;
    }
    settings->WriteText(mzr::store::kCommKey, mzr::store::kDeviceValue, argv[3]);
    frame.session().SetRelayType(1);
    frame.connection().OnConnect();
    frame.relayView()->sheet()->setCurrentIndex(1);
    RunEventsFor(kWarmUpMs);
    const double cpuBefore = CpuSeconds();
    const auto wallBefore = Clock::now();
    RunEventsFor(std::atoi(argv[4]) * 1000);
    const double cpu = CpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    std::printf("%.4f\n", 100.0 * cpu / wall);
    return 0;
}

pid_t Spawn(const std::vector<std::string>& argv, const posix_spawn_file_actions_t* actions,
            char** environment) {
    std::vector<std::string> copy = argv;
    std::vector<char*> args;
    for (auto& arg : copy) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, args[0], actions, nullptr, args.data(), environment) == 0 ? pid : -1;
}

// The child's environment: offscreen, and a settings folder of its own so that the user's
// stored port is neither read nor changed.
std::vector<std::string> ChildEnvironment(const std::string& configDir) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("QT_QPA_PLATFORM=", 0) != 0 && text.rfind("XDG_CONFIG_HOME=", 0) != 0) {
            entries.push_back(text);
        }
    }
    entries.push_back("QT_QPA_PLATFORM=offscreen");
    entries.push_back("XDG_CONFIG_HOME=" + configDir);
    return entries;
}

struct Environment {
    explicit Environment(const std::vector<std::string>& entries) : texts(entries) {
        for (auto& text : texts) {
            pointers.push_back(text.data());
        }
        pointers.push_back(nullptr);
    }
    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        return RunChild(argc, argv);
    }
    const int watchSeconds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : kDefaultWatchSeconds;
    char pattern[] = "/tmp/mzr-gui-bench-XXXXXX";
    const char* configDir = mkdtemp(pattern);
    if (configDir == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    Environment environment(ChildEnvironment(configDir));
    const std::string self = "/proc/self/exe";
    char path[4096];
    const ssize_t length = readlink(self.c_str(), path, sizeof path - 1);
    if (length <= 0) {
        return 1;
    }
    const std::string program(path, static_cast<std::size_t>(length));

    // Spawn to the first shown window.
    std::vector<double> showMs;
    for (int run = 0; run < kShowRuns; ++run) {
        int shown[2];
        if (pipe(shown) != 0) {
            return 1;
        }
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const auto start = Clock::now();
        const pid_t child = Spawn({program, "--child", "show", std::to_string(shown[1])}, &quiet,
                                  environment.pointers.data());
        posix_spawn_file_actions_destroy(&quiet);
        close(shown[1]);
        char byte = 0;
        const bool seen = child > 0 && read(shown[0], &byte, 1) == 1;
        const auto end = Clock::now();
        close(shown[0]);
        int status = 0;
        if (child > 0) {
            waitpid(child, &status, 0);
        }
        if (!seen) {
            std::fprintf(stderr, "the window program did not show its window\n");
            return 1;
        }
        showMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::printf("start to the first shown window (offscreen): median %.1f ms of %d runs\n",
                Median(showMs), kShowRuns);

    // The relay in a process of its own; its first line is its device.
    int relayOut[2];
    if (pipe(relayOut) != 0) {
        return 1;
    }
    posix_spawn_file_actions_t relayActions;
    posix_spawn_file_actions_init(&relayActions);
    posix_spawn_file_actions_adddup2(&relayActions, relayOut[1], 1);
    // Its last line says how many requests it answered: the polls that were measured.
    const std::string relayLog = std::string(configDir) + "/relay.log";
    posix_spawn_file_actions_addopen(&relayActions, 2, relayLog.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t relay =
        Spawn({MZR_CLI_PATH, "simulate", "MZR-A01", "--line-speed"}, &relayActions, environ);
    posix_spawn_file_actions_destroy(&relayActions);
    close(relayOut[1]);
    std::string device;
    char c = 0;
    while (relay > 0 && read(relayOut[0], &c, 1) == 1 && c != '\n') {
        device += c;
    }
    if (device.empty()) {
        std::fprintf(stderr, "the virtual relay did not start\n");
        return 1;
    }

    int cpuOut[2];
    if (pipe(cpuOut) != 0) {
        return 1;
    }
    posix_spawn_file_actions_t childActions;
    posix_spawn_file_actions_init(&childActions);
    posix_spawn_file_actions_adddup2(&childActions, cpuOut[1], 1);
    posix_spawn_file_actions_addopen(&childActions, 2, "/dev/null", O_WRONLY, 0);
    const pid_t child = Spawn({program, "--child", "status", device, std::to_string(watchSeconds)},
                              &childActions, environment.pointers.data());
    posix_spawn_file_actions_destroy(&childActions);
    close(cpuOut[1]);
    std::string percent;
    while (child > 0 && read(cpuOut[0], &c, 1) == 1 && c != '\n') {
        percent += c;
    }
    int status = 0;
    if (child > 0) {
        waitpid(child, &status, 0);
    }
    kill(relay, SIGTERM);
    waitpid(relay, &status, 0);
    if (percent.empty()) {
        std::fprintf(stderr, "the Status page run printed nothing\n");
        return 1;
    }
    std::printf("Status page polling every 2 s for %d s: %s %% of one core\n", watchSeconds,
                percent.c_str());
    if (FILE* log = std::fopen(relayLog.c_str(), "r")) {
        char line[256];
        std::string last;
        while (std::fgets(line, sizeof line, log) != nullptr) {
            last = line;
        }
        std::fclose(log);
        std::printf("the relay: %s", last.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(configDir, ignored);
    return 0;
}
