#include "matrix_cells.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <sstream>

#include "app/relay_line_sizes.h"
#include "cli_user_interface.h"
#include "gui/app/main_frame.h"
#include "gui/app/set_mzr_series_app.h"
#include "run.h"
#include "serial/modbus_lxr.h"
#include "sim/pty_relay.h"
#include "store/ini_settings_store.h"
#include "store/registry_keys.h"
#include "support/event_wait.h"
#include "support/modal_user_interface.h"
#include "ui/scripted_user_interface.h"

namespace mzr::test {
namespace {

using namespace std::chrono_literals;

// The program is watched until it ends or the line has gone quiet: the relay has finished
// with every request it got, and nothing new has come for longer than the master's longest
// guard period (3000 ms for a download), so no re-send of the program's is still due. A
// message alone does not end the watch, because a reply that comes after a give-up is still
// taken. The slowest story has a relay that answers each request 5 s late working off a
// queue of five: 25 s; the limit leaves room for a slow machine.
constexpr auto kQuietAfter = 3500ms;
constexpr auto kProductionLimit = 45s;
// How long the user of a click reads each box: a modal box lets frames and timers in while it
// is up, and a reply that comes meanwhile must not start its step again.
constexpr auto kReadingTime = 2000ms;
constexpr std::uint8_t kWriteMultipleRegisters = 16;

sim::RelayProfile A01Profile() {
    const auto sizes = *app::FindRelayLineSizes(1);
    sim::RelayProfile profile;
    profile.model = std::string(sizes.identity);
    profile.modelChars = static_cast<std::size_t>(sizes.modelChars);
    profile.registerCount = static_cast<std::uint16_t>(sizes.registerCount);
    return profile;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string MessagesText(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages) {
        text += (text.empty() ? "`" : ", `") + message + "`";
    }
    return text;
}

// The window's messages as the command-line tool words them. The detail names the relay's
// pseudo-terminal, which differs from run to run, and breaks its line: the table shows it as
// DEVICE, on one line.
std::vector<std::string> WindowMessages(const std::vector<ui::Message>& messages,
                                        const std::string& devicePath) {
    std::vector<std::string> lines;
    for (const ui::Message& message : messages) {
        std::string line = cli::OneLineMessage(message);
        for (std::size_t at = line.find(devicePath); at != std::string::npos;
             at = line.find(devicePath, at)) {
            line.replace(at, devicePath.size(), "DEVICE");
        }
        std::replace(line.begin(), line.end(), '\n', ' ');
        lines.push_back(line);
    }
    return lines;
}

// Runs the event loop until `ended` or until the program has shown a message and the line has
// gone quiet (see kQuietAfter), at most kProductionLimit.
template <typename Ended>
void WatchUntilQuiet(const sim::PtyRelay& relay, const std::vector<ui::Message>& messages,
                     Ended ended) {
    std::size_t requestsSeen = 0;
    auto lastRequestAt = std::chrono::steady_clock::now();
    const auto settled = [&] {
        const auto now = std::chrono::steady_clock::now();
        if (relay.RequestsReceived() != requestsSeen) {
            requestsSeen = relay.RequestsReceived();
            lastRequestAt = now;
        }
        const bool relayIdle = relay.RequestsDone() == requestsSeen;
        return ended() || (!messages.empty() && relayIdle && now - lastRequestAt > kQuietAfter);
    };
    WaitUntil(settled, kProductionLimit);
}

std::string Counted(std::size_t count, const char* what) {
    if (count == 0) {
        return std::string("no ") + what;
    }
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

CellOutcome RunMzr(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::Run(args, in, out, err);
    return {Lines(err.str()), Lines(out.str()).size(), code, {}};
}

}  // namespace

CellOutcome RunCliCell(const sim::FaultPlan& plan, std::vector<std::string> args,
                       const std::string& settingsFile) {
    sim::PtyRelay relay(A01Profile());
    if (!relay.Start()) {
        return {{"virtual relay: " + relay.Error()}, 0, std::nullopt, {}};
    }
    if (!settingsFile.empty()) {
        const CellOutcome download =
            RunMzr({"download", settingsFile, "--yes", "--port", relay.DevicePath()});
        if (download.exitCode != 0) {
            return {
                {"preparing the relay: " + MessagesText(download.messages)}, 0, std::nullopt, {}};
        }
    }
    // A plan for the first K requests counts them from here.
    relay.SetFaultPlan(plan);
    args.insert(args.end(), {"--port", relay.DevicePath()});
    CellOutcome outcome = RunMzr(args);
    outcome.relayBlock = relay.DownloadBlock();
    return outcome;
}

CellOutcome RunProductionCell(const sim::FaultPlan& plan, const std::string& settingsFile) {
    sim::PtyRelay relay(A01Profile(), plan);
    if (!relay.Start()) {
        return {{"virtual relay: " + relay.Error()}, 0, std::nullopt, {}};
    }
    QTemporaryDir folder;
    platform::IniSettingsStore settings(
        folder.filePath(QStringLiteral("SetMZRSeries.conf")).toStdString());
    settings.WriteText(store::kCommKey, store::kDeviceValue, relay.DevicePath());
    settings.WriteValue(store::kAutoTestKey, store::kAutoValue, 1);
    // The production mode takes a bare file name, in the working folder.
    const QString fileName = QStringLiteral("plant.mzr");
    QFile::copy(QString::fromStdString(settingsFile), folder.filePath(fileName));
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(folder.path());

    ui::ScriptedUserInterface ui;
    platform::CModbusLxr comm;
    CellOutcome outcome;
    {
        gui::CSetMZRSeriesApp program(settings, ui, comm);
        program.SetQuit([&outcome](int exitCode) {
            if (!outcome.exitCode) {
                outcome.exitCode = exitCode;
            }
        });
        if (program.InitInstance({fileName.toStdString()})) {
            WatchUntilQuiet(relay, ui.messages(), [&] { return outcome.exitCode.has_value(); });
        } else {
            outcome.messages.push_back("setmzr did not start");
        }
    }
    const std::vector<std::string> lines = WindowMessages(ui.messages(), relay.DevicePath());
    outcome.messages.insert(outcome.messages.end(), lines.begin(), lines.end());
    outcome.relayBlock = relay.DownloadBlock();
    QDir::setCurrent(previousFolder);
    return outcome;
}

CellOutcome RunClickCell(const sim::FaultPlan& plan, const std::string& settingsFile) {
    std::atomic<std::size_t> writes{0};
    sim::PtyRelay relay(A01Profile(), plan);
    relay.SetObserver([&writes](const sim::PtyRelay::Exchange& exchange) {
        if (exchange.request.size() > 1 && exchange.request[1] == kWriteMultipleRegisters) {
            ++writes;
        }
    });
    if (!relay.Start()) {
        return {{"virtual relay: " + relay.Error()}, 0, std::nullopt, {}};
    }
    QTemporaryDir folder;
    platform::IniSettingsStore settings(
        folder.filePath(QStringLiteral("SetMZRSeries.conf")).toStdString());
    settings.WriteText(store::kCommKey, store::kDeviceValue, relay.DevicePath());

    ModalUserInterface ui(kReadingTime);
    // A second question, were one asked, would be answered too.
    for (int i = 0; i < 8; ++i) {
        ui.QueueAnswer(true);
    }
    platform::CModbusLxr comm;
    CellOutcome outcome;
    {
        gui::CSetMZRSeriesApp program(settings, ui, comm);
        // A path, not a bare name: the file only opens.
        if (program.InitInstance({settingsFile})) {
            gui::CMainFrame& frame = *program.mainFrame();
            frame.action(app::CommandId::kConnect)->trigger();
            frame.action(app::CommandId::kDownload)->trigger();
            WatchUntilQuiet(relay, ui.messages(), [] { return false; });
        } else {
            outcome.messages.push_back("setmzr did not start");
        }
    }
    const std::vector<std::string> lines = WindowMessages(ui.messages(), relay.DevicePath());
    outcome.messages.insert(outcome.messages.end(), lines.begin(), lines.end());
    outcome.questions = ui.questions().size();
    outcome.writes = writes;
    outcome.relayBlock = relay.DownloadBlock();
    return outcome;
}

std::string CliCellText(const CellOutcome& outcome) {
    std::string text = outcome.messages.empty() ? "no message" : MessagesText(outcome.messages);
    if (outcome.outputLines > 0) {
        text += ", " + std::to_string(outcome.outputLines) + " lines on stdout";
    }
    return text + ", exit " + (outcome.exitCode ? std::to_string(*outcome.exitCode) : "?");
}

std::string ClickCellText(const CellOutcome& outcome) {
    std::string text = Counted(outcome.questions, "question");
    if (!outcome.messages.empty()) {
        text += ", " + MessagesText(outcome.messages);
    }
    return text + ", " + Counted(outcome.writes, "write");
}

std::string ProductionCellText(const CellOutcome& outcome) {
    std::string text = MessagesText(outcome.messages);
    if (outcome.exitCode) {
        return text + (text.empty() ? "" : ", then ") + "exit " + std::to_string(*outcome.exitCode);
    }
    return (text.empty() ? "no message" : text) + ", stays open";
}

}  // namespace mzr::test
