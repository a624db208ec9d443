#include "project_run.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

#include "cli_user_interface.h"
#include "command_link.h"
#include "difference_output.h"
#include "link_options.h"
#include "link_session.h"
#include "pages/download_question.h"
#include "pages/relay_link_settings.h"
#include "pages/settings_compare.h"
#include "run.h"
#include "setting_run.h"
#include "status_run.h"
#include "verified_download.h"

namespace mzr::cli {
namespace {

std::string SettingsDiffer(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " setting differs" : " settings differ");
}

// One relay over the link's open port, as the single command does it: its own device check,
// its own address (only its frames are replies). Nothing is read from or written to the
// user's store.
ProjectResult RunRelay(LinkSession& session, const ProjectTarget& target, ProjectAction action,
                       const std::optional<std::string>& recordFolder, std::ostream& log) {
    const app::ProjectRelay& relay = target.relay;
    const models::ModelDescription& model = *relay.model;
    // Nothing is asked: the command asked once for the whole project before it sent anything.
    std::istringstream noInput;
    CliUserInterface ui(noInput, log, {true, false});
    SettingRun run(session, relay.address, ui, model, nullptr, {}, true);
    ProjectResult result;
    switch (action) {
        case ProjectAction::kDownload:
        case ProjectAction::kVerify: {
            // The relay keeps the address it answers at, whatever its file says.
            result.code =
                run.Download(pages::WithRelayAddress(model, target.document.record, relay.address));
            result.result = ResultText(ui, result.code);
            if (result.code != kExitOk) {
                break;
            }
            result.result += " (address setting " + std::to_string(relay.address) + ")";
            if (action == ProjectAction::kVerify) {
                const VerifyRequest request{relay.link,   relay.address,         relay.settingsPath,
                                            recordFolder, target.settingsSha256, relay.name};
                const VerifyResult verified = VerifyRelay(session, run, request, &log, "");
                result.code = verified.code;
                result.result = verified.outcome;
                result.differences = DifferenceLines(verified.differences);
                result.record = verified.recordPath;
            }
            break;
        }
        case ProjectAction::kDiff: {
            result.code = run.Upload();
            // A relay holding values outside the form's ranges is compared as it holds them.
            if (result.code != kExitOk && result.code != kExitBadInput) {
                result.result = ResultText(ui, result.code);
                break;
            }
            // Against what a project's download sends: the file with the relay's own address.
            const auto differences =
                pages::CompareSettings(model,
                                       pages::ToSend(pages::WithRelayAddress(
                                           model, target.document.record, relay.address)),
                                       pages::HeldByRelay(run.Page().UploadedRecord()));
            result.differences = DifferenceLines(differences);
            result.code = differences.empty() ? kExitOk : kExitSettingsDiffer;
            result.result =
                differences.empty() ? "agrees with the file" : SettingsDiffer(differences.size());
            break;
        }
        case ProjectAction::kStatus: {
            StatusRun status(session, relay.address, ui, model);
            result.code = status.Run(StatusAction::kPollOnce);
            result.result = result.code == kExitOk ? "state and measurements read"
                                                   : ResultText(ui, result.code);
            break;
        }
    }
    return result;
}

// The relays of one line, in turn, over one port opened once: a port that does not open, or
// a line that goes away, fails every relay that was still to come, with the reason.
void RunLink(const std::vector<ProjectTarget>& targets, const std::vector<std::size_t>& indexes,
             ProjectAction action, const std::optional<std::string>& recordFolder, bool trace,
             const std::function<const char*()>& stopped, std::vector<ProjectResult>& results,
             const std::function<void(std::size_t, const std::string&)>& done) {
    // The link's messages and trace, handed on with each relay's result so that lines of two
    // links never run into each other.
    std::ostringstream log;
    const auto take = [&log] {
        std::string text = log.str();
        log.str({});
        return text;
    };
    LinkSession session(log, trace);
    const std::string& port = targets[indexes.front()].relay.link;
    std::optional<std::string> lineFailure;
    if (!session.Open(port)) {
        lineFailure = "the port did not open";
    }
    const int lineBaud = session.Baud();
    for (const std::size_t index : indexes) {
        const auto started = std::chrono::steady_clock::now();
        ProjectResult& result = results[index];
        if (const char* stop = stopped(); stop != nullptr) {
            result.result = std::string("not started: stopped by ") + stop;
            result.code = kExitInterrupted;
        } else if (lineFailure) {
            result.result = *lineFailure;
            result.code = kExitNoReply;
        } else {
            result = RunRelay(session, targets[index], action, recordFolder, log);
            // A verify may have followed the relay to another rate; the next is at the line's.
            if (session.LinkLost()) {
                lineFailure = "the line went away";
            } else if (session.Baud() != lineBaud && !session.Open(port, lineBaud)) {
                lineFailure =
                    "the port did not open again at " + std::to_string(lineBaud) + " baud";
            }
        }
        result.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        done(index, take());
    }
}

}  // namespace

std::vector<ProjectResult> RunProjectRelays(
    const std::vector<ProjectTarget>& targets, ProjectAction action,
    const std::optional<std::string>& recordFolder, bool trace,
    const std::function<const char*()>& stopped,
    const std::function<void(std::size_t index, const ProjectResult& result,
                             const std::string& messages)>& onDone) {
    std::vector<ProjectResult> results(targets.size());
    // The lines in the order they first appear, each with its relays in the project's order.
    std::vector<std::vector<std::size_t>> lines;
    std::map<std::string, std::size_t> lineOf;
    for (std::size_t index = 0; index < targets.size(); ++index) {
        const auto [found, fresh] = lineOf.emplace(targets[index].relay.linkKey, lines.size());
        if (fresh) {
            lines.emplace_back();
        }
        lines[found->second].push_back(index);
    }
    std::mutex doneMutex;
    const auto done = [&](std::size_t index, const std::string& messages) {
        const std::lock_guard lock(doneMutex);
        onDone(index, results[index], messages);
    };
    // Each line has its own port, event loop and timers (a CommandLink each), so the lines
    // share nothing but the report of results; one thread each where the link allows it.
    if (!CommandLinksRunOnThreads()) {
        for (const std::vector<std::size_t>& indexes : lines) {
            RunLink(targets, indexes, action, recordFolder, trace, stopped, results, done);
        }
        return results;
    }
    std::vector<std::thread> threads;
    threads.reserve(lines.size());
    for (const std::vector<std::size_t>& indexes : lines) {
        threads.emplace_back([&, indexes] {
            RunLink(targets, indexes, action, recordFolder, trace, stopped, results, done);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return results;
}

}  // namespace mzr::cli
