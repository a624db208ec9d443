#include "verified_download.h"

#include <ctime>
#include <ostream>

#include "app/as_left_record.h"
#include "app/verify_plan.h"
#include "difference_output.h"
#include "files/as_left_record_file.h"
#include "pages/relay_link_settings.h"
#include "pages/settings_compare.h"
#include "run.h"
#include "runtime/local_time.h"
#include "store/registry_keys.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr download: ";

std::ostream* ProgressOf(CommandContext& context) {
    return context.terminals.error ? &context.err : nullptr;
}

bool WriteRecord(CommandContext& context, SettingRun& run, const VerifyRequest& request,
                 int readBackAddress, int baud) {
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
    record.reportText = run.ReportText();
    std::string error;
    const auto written = platform::WriteAsLeftRecord(*request.recordFolder, record, error);
    if (!written) {
        context.err << kName << "verified, but the record was not written: " << error << "\n";
        return false;
    }
    context.err << kName << "as-left record written to " << *written << "\n";
    return true;
}

}  // namespace

int VerifyDownload(CommandContext& context, LinkSession& session, OverlayStore& store,
                   SettingRun& run, const VerifyRequest& request) {
    const models::ModelDescription& model = run.Page().Model();
    // What went to the relay: the download read the page back snapped to the steps.
    const pages::SettingsRecord sent = run.Page().Record();

    const app::VerifyPlan plan =
        app::PlanVerify(pages::LinkSettingsOf(model, sent), request.address, session.Baud(), true);
    if (plan.kind == app::VerifyPlan::Kind::kSkip) {
        context.err << kName << "verify skipped: " << plan.skipReason << "\n";
        return kExitOk;
    }
    const int address = plan.address;
    if (plan.addressChanged) {
        context.err << kName << "the relay now answers to address " << address
                    << ": reading back there\n";
    }
    if (plan.baudChanged) {
        context.err << kName << "the relay now talks at " << plan.baud
                    << " baud: reading back at that rate\n";
        if (!session.Open(request.port, plan.baud)) {
            context.err << kName << "verify skipped: the port does not open at " << plan.baud
                        << " baud\n";
            return kExitOk;
        }
    }
    store.Override(store::kCommKey, store::kSlaveAddressValue, address);

    const int code = run.Upload();
    if (code != kExitOk && code != kExitBadInput) {
        context.err << kName << "the download was echoed, but its read-back failed\n";
        return code;
    }
    const auto differences = pages::CompareSettings(
        model, pages::ToSend(sent), pages::HeldByRelay(run.Page().UploadedRecord()));
    if (!differences.empty()) {
        context.err << kName << "the relay reads back " << differences.size()
                    << (differences.size() == 1 ? " setting" : " settings")
                    << " other than written (written -> read back):\n";
        PrintDifferences(differences, context.out);
        return kExitVerifyFailed;
    }
    context.err << kName << "verified: the relay reads back the settings written\n";
    if (request.recordFolder && !WriteRecord(context, run, request, address, session.Baud())) {
        return kExitBadInput;
    }
    return kExitOk;
}

int ShowDifferencesBeforeDownload(CommandContext& context, LinkSession& session,
                                  OverlayStore& store, const doc::SettingsDocument& document) {
    CliUserInterface ui(context.in, context.err, {});
    SettingRun run(session, store, ui, *document.model, ProgressOf(context));
    const int code = run.Upload();
    if (code != kExitOk && code != kExitBadInput) {
        return code;
    }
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
    return code;
}

}  // namespace mzr::cli
