/*
 * Checks a download by uploading the settings again and comparing them with what was sent, and can
 * also show beforehand what a download would change. VerifyRelay does the check: it plans where
 * and at what rate the relay now answers, moves the session and run there, uploads, compares, and
 * writes the as-left record only after a match. Its early returns each leave an outcome text and
 * an exit code in the result. The session and run are shared with the caller and keep the new rate
 * and address.
 */
#include "verified_download.h"

#include <ctime>
#include <ostream>
#include <sstream>

#include "app/as_left_record.h"
#include "app/verify_plan.h"
#include "difference_output.h"
#include "files/as_left_record_file.h"
#include "pages/relay_link_settings.h"
#include "pages/settings_compare.h"
#include "run.h"
#include "runtime/local_time.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr download: ";

// Null unless stderr is a terminal, so a run whose stderr is redirected gets no progress stream.
std::ostream* ProgressOf(CommandContext& context) {
    return context.terminals.error ? &context.err : nullptr;
}

// The caller must have checked that recordFolder is set, since it is dereferenced here. The record
// holds both the address the download went to and the one read back, which differ when the
// download changed it.
std::optional<std::string> WriteRecord(SettingRun& run, const VerifyRequest& request,
                                       int readBackAddress, int baud, std::string& error) {
    app::AsLeftRecord record;
    record.localTime = LocalTimeNow();
    record.port = request.port;
    record.address = request.address;
    record.readBackAddress = readBackAddress;
    record.baud = baud;
    record.model = run.IdentifiedModel();
    record.firmware = run.FirmwareVersion();
    record.catalogueModel = std::string(run.Page().Model().modelName);
    record.settingsFile = request.filePath;
    record.settingsSha256 = request.fileSha256;
    record.relayName = request.relayName;
    record.reportText = run.ReportText();
    return platform::WriteAsLeftRecord(*request.recordFolder, record, error);
}

std::string SettingsCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " setting" : " settings");
}

}  // namespace

VerifyResult VerifyRelay(LinkSession& session, SettingRun& run, const VerifyRequest& request,
                         std::ostream* messages, const std::string& prefix) {
    // With no `messages` the text goes into this local stream and is dropped, so the steps below
    // can write without testing for null.
    std::ostringstream quiet;
    std::ostream& say = messages != nullptr ? *messages : quiet;
    const models::ModelDescription& model = run.Page().Model();
    // What went to the relay: the download read the page back snapped to the steps.
    const pages::SettingsRecord sent = run.Page().Record();
    VerifyResult result;

    // Planned from the settings just sent, not from the request alone: a download that sets
    // another address or baud rate moves the relay away from where it was reached.
    const app::VerifyPlan plan =
        app::PlanVerify(pages::LinkSettingsOf(model, sent), request.address, session.Baud(), true);
    if (plan.kind == app::VerifyPlan::Kind::kSkip) {
        result.outcome = "verify skipped: " + plan.skipReason;
        say << prefix << result.outcome << "\n";
        return result;
    }
    const int address = plan.address;
    if (plan.addressChanged) {
        say << prefix << "the relay now answers to address " << address << ": reading back there\n";
    }
    if (plan.baudChanged) {
        say << prefix << "the relay now talks at " << plan.baud
            << " baud: reading back at that rate\n";
        // A port that does not open counts as a skip: the code stays 0 and only the outcome tells
        // it from a verified relay.
        if (!session.Open(request.port, plan.baud)) {
            result.outcome =
                "verify skipped: the port does not open at " + std::to_string(plan.baud) + " baud";
            say << prefix << result.outcome << "\n";
            return result;
        }
    }
    run.SetAddress(address);

    // The upload replaces the page's record, which is why `sent` was copied before it.
    const int code = run.Upload();
    // Values outside their ranges were still read, so kExitBadInput goes on to the compare, which
    // alone decides the result from here.
    if (code != kExitOk && code != kExitBadInput) {
        result.code = code;
        result.outcome = "the download was echoed, but its read-back failed";
        say << prefix << result.outcome << "\n";
        return result;
    }
    // Written first, read back second: a setting sent as 5 and read as 7 shows as 5 -> 7.
    result.differences = pages::CompareSettings(model, pages::ToSend(sent),
                                                pages::HeldByRelay(run.Page().UploadedRecord()));
    if (!result.differences.empty()) {
        result.code = kExitVerifyFailed;
        result.outcome = "reads back " + SettingsCount(result.differences.size()) + " otherwise";
        say << prefix << "the relay reads back " << SettingsCount(result.differences.size())
            << " other than written (written -> read back):\n";
        return result;
    }
    result.outcome = "verified";
    say << prefix << "verified: the relay reads back the settings written\n";
    if (request.recordFolder) {
        std::string error;
        // The session's baud is read after any reopening, so the record holds the rate of the
        // read-back.
        result.recordPath = WriteRecord(run, request, address, session.Baud(), error);
        if (!result.recordPath) {
            result.code = kExitBadInput;
            result.outcome = "verified, but the record was not written: " + error;
            say << prefix << result.outcome << "\n";
            return result;
        }
        say << prefix << "as-left record written to " << *result.recordPath << "\n";
    }
    return result;
}

int VerifyDownload(CommandContext& context, LinkSession& session, SettingRun& run,
                   const VerifyRequest& request) {
    const VerifyResult result = VerifyRelay(session, run, request, &context.err, kName);
    PrintDifferences(result.differences, context.out);
    return result.code;
}

// Uses a run of its own, so the upload does not overwrite the settings held by another run. The
// document's model must not be null.
int ShowDifferencesBeforeDownload(CommandContext& context, LinkSession& session, int address,
                                  const doc::SettingsDocument& document) {
    CliUserInterface ui(context.in, context.err, {});
    SettingRun run(session, address, ui, *document.model, ProgressOf(context));
    const int code = run.Upload();
    if (code != kExitOk && code != kExitBadInput) {
        return code;
    }
    // The relay's side comes first here, the reverse of VerifyRelay, because the file's values are
    // the ones to come.
    const auto differences =
        pages::CompareSettings(*document.model, pages::HeldByRelay(run.Page().UploadedRecord()),
                               pages::ToSend(document.record));
    if (differences.empty()) {
        context.err << kName << "the relay holds these settings already\n";
    } else {
        context.err << kName << "the download changes " << differences.size()
                    << (differences.size() == 1 ? " setting" : " settings")
                    << " (relay -> file):\n";
        PrintDifferences(differences, context.out);
    }
    // The upload's code, whether or not settings differ; a caller can't tell from it that there is
    // nothing to change.
    return code;
}

}  // namespace mzr::cli
