#include "matrix_cells.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>

#include "app/relay_line_sizes.h"
#include "cli_user_interface.h"
#include "gui/app/set_mzr_series_app.h"
#include "run.h"
#include "serial/modbus_lxr.h"
#include "sim/pty_relay.h"
#include "store/ini_settings_store.h"
#include "store/registry_keys.h"
#include "support/event_wait.h"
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
            std::size_t requestsSeen = 0;
            auto lastRequestAt = std::chrono::steady_clock::now();
            const auto settled = [&] {
                const auto now = std::chrono::steady_clock::now();
                if (relay.RequestsReceived() != requestsSeen) {
                    requestsSeen = relay.RequestsReceived();
                    lastRequestAt = now;
                }
                const bool relayIdle = relay.RequestsDone() == requestsSeen;
                return outcome.exitCode.has_value() ||
                       (!ui.messages().empty() && relayIdle && now - lastRequestAt > kQuietAfter);
            };
            WaitUntil(settled, kProductionLimit);
        } else {
            outcome.messages.push_back("setmzr did not start");
        }
    }
    // The window's detail names the relay's pseudo-terminal, which differs from run to run,
    // and breaks its line: the table shows it as DEVICE, on one line.
    for (const ui::Message& message : ui.messages()) {
        std::string line = cli::OneLineMessage(message);
        for (std::size_t at = line.find(relay.DevicePath()); at != std::string::npos;
             at = line.find(relay.DevicePath(), at)) {
            line.replace(at, relay.DevicePath().size(), "DEVICE");
        }
        std::replace(line.begin(), line.end(), '\n', ' ');
        outcome.messages.push_back(line);
    }
    outcome.relayBlock = relay.DownloadBlock();
    QDir::setCurrent(previousFolder);
    return outcome;
}

std::string CliCellText(const CellOutcome& outcome) {
    std::string text = outcome.messages.empty() ? "no message" : MessagesText(outcome.messages);
    if (outcome.outputLines > 0) {
        text += ", " + std::to_string(outcome.outputLines) + " lines on stdout";
    }
    return text + ", exit " + (outcome.exitCode ? std::to_string(*outcome.exitCode) : "?");
}

std::string ProductionCellText(const CellOutcome& outcome) {
    std::string text = MessagesText(outcome.messages);
    if (outcome.exitCode) {
        return text + (text.empty() ? "" : ", then ") + "exit " + std::to_string(*outcome.exitCode);
    }
    return (text.empty() ? "no message" : text) + ", stays open";
}

}  // namespace mzr::test
