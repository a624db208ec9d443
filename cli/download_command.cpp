/*
 * Writes the settings of one file into a relay, or into several relays on one line. RunDownload
 * loads the file and settles the address and port before it opens the link. A list of addresses
 * goes to DownloadBatch, which makes one SettingRun for each relay it reaches; a single address
 * gets one SettingRun, with a comparison before it and a verification after it on request. These
 * steps share the session, the user interface and the overlay store, which holds the slave address
 * in use.
 */
#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include "address_list.h"
#include "arguments.h"
#include "cli_user_interface.h"
#include "command.h"
#include "files/as_left_record_file.h"
#include "files/settings_document_file.h"
#include "link_options.h"
#include "link_session.h"
#include "overlay_store.h"
#include "pages/transaction_texts.h"
#include "run.h"
#include "setting_run.h"
#include "store/registry_keys.h"
#include "verified_download.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr download: ";

constexpr std::array<OperandHelp, 1> kOperands = {{{"FILE", "the .mzr settings file to write"}}};
constexpr std::array<OptionHelp, 6> kOptions = {{
    kPortOption,
    {"--address", "N|LIST",
     "the relay's slave address 1..254, or a list such as 1-8,12 for several relays on one "
     "line, each in turn after its own device check, one result line each on stdout; without "
     "it the stored COMM/Slave Address"},
    {"--yes", "",
     "answer the question \"정정치를 변경하시겠습니까?\" with yes; without a terminal the download "
     "needs it"},
    {"--before", "",
     "first read the relay's settings and print what the download changes (relay -> file), "
     "then ask as every download does; one relay only"},
    {"--verify", "",
     "read the settings back after the download (at the relay's new address and baud rate, "
     "if the file changes them); exit 7 and the settings that differ (written first) when "
     "the relay holds others; one relay only"},
    {"--record", "DIR",
     "with --verify: write an as-left record of the verified download into DIR, a new file "
     "named by date and time, never over another"},
}};
constexpr std::array<std::string_view, 4> kExamples = {
    "mzr download relay.mzr --port /dev/ttyUSB0 --yes",
    "mzr download relay.mzr --port /dev/ttyUSB0 --address 1-8,12 --yes",
    "mzr download relay.mzr --port /dev/ttyUSB0 --before --verify --yes",
    "mzr download relay.mzr --port /dev/ttyUSB0 --verify --record as-left --yes",
};

// "Download Success!   " as "Download Success!": the message of one relay of a batch.
std::string ResultText(const CliUserInterface& ui, int code) {
    // Asked first, so a refusal is reported as such even when the user interface also holds a
    // message.
    if (ui.Declined()) {
        return "not downloaded (the answer was no)";
    }
    // Without a message the exit code is all there is to go by, and any code other than kExitOk
    // reads as "no reply".
    if (!ui.LastMessage()) {
        return code == kExitOk ? "done" : "no reply";
    }
    // Taken as a copy, so that clearing the caption leaves the message held by ui unchanged.
    ui::Message message = *ui.LastMessage();
    message.caption.clear();
    return OneLineMessage(message);
}

// One relay after the other on one line, each with its own device check; one result line
// each on stdout. The exit code is the highest of them. Only the addressed relay's frames
// count: a late echo of the relay before must not pass for the next one's.
int DownloadBatch(CommandContext& context, LinkSession& session, OverlayStore& store,
                  CliUserInterface& ui, const doc::SettingsDocument& document,
                  const std::vector<int>& addresses) {
    // Both are set once before the loop and so hold for every relay of the list.
    ui.SetQuiet(true);
    ui.SetYesForAll(true);
    int worst = kExitOk;
    for (const int address : addresses) {
        const std::string prefix = "address " + std::to_string(address) + ": ";
        // Replaced on each pass before the run is built, so that the store and the address passed
        // to the run name the same relay.
        store.Override(store::kCommKey, store::kSlaveAddressValue, address);
        ui.SetPrefix(prefix);
        SettingRun run(session, store, ui, *document.model,
                       context.terminals.error ? &context.err : nullptr, prefix,
                       static_cast<std::uint8_t>(address));
        const int code = run.Download(document.record);
        // std::endl flushes, so each result can be seen as soon as its relay is done, even through
        // a pipe.
        context.out << prefix << ResultText(ui, code) << std::endl;
        // A later success does not hide an earlier failure: kExitOk, kExitNoReply, kExitOk in turn
        // end as kExitNoReply.
        worst = std::max(worst, code);
        // The same settings fail the same way for every relay; a "no" is for all of them.
        if (code == kExitBadInput || ui.Declined() || session.LinkLost()) {
            // The relay that caused the stop already has its result line, the ones after it get
            // none: with 1-8, a stop at address 3 leaves three lines.
            break;
        }
    }
    return worst;
}

}  // namespace

extern const CommandHelp kDownloadHelp = {
    .synopsis =
        "download FILE [--port DEV] [--address N|LIST] [--yes] [--before]\n"
        "           [--verify [--record DIR]]",
    .summary =
        "device check, then write FILE's settings into the relay; LIST (1-8,12) downloads "
        "to several relays on one line in turn; --verify reads them back (exit 7 when the "
        "relay holds others)",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

int RunDownload(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, kOptions, error);
    if (!arguments || arguments->Positional().size() != 1) {
        return UsageError(context, kName, arguments ? "expected one FILE" : error);
    }
    const bool verify = arguments->Has("--verify");
    if (arguments->Has("--record") && !verify) {
        return UsageError(context, kName,
                          "--record keeps the record of a verified download; give --verify");
    }
    const bool assumeYes = arguments->Has("--yes");
    // Tested before the file is read or the port is opened, so a script without a terminal fails
    // at once instead of reaching a question that nobody can answer.
    if (!assumeYes && !context.terminals.input) {
        return UsageError(context, kName,
                          "the download asks \"" + std::string(pages::kDownloadQuestion) +
                              "\" and there is no terminal to answer it; give --yes");
    }

    const std::string& path = arguments->Positional()[0];
    std::string fileError;
    const auto document = platform::LoadSettingsDocument(path, fileError);
    if (!document) {
        context.err << kName << fileError << "\n";
        return kExitBadInput;
    }
    // A file can load and still name no known model. Everything below dereferences the model, so
    // the command has to end here.
    if (document->model == nullptr) {
        context.err << kName << path << " holds no relay model (type " << document->type << ")\n";
        return kExitBadInput;
    }

    const auto userStore = OpenUserStore();
    OverlayStore store(*userStore);
    std::vector<int> addresses;
    const auto addressText = arguments->Value("--address");
    // The form of the option text decides between the two ways. AddressOf also serves the case
    // without --address, where the stored address is taken.
    if (addressText && IsAddressList(*addressText)) {
        auto list = ParseAddressList(*addressText, error);
        if (!list) {
            return UsageError(context, kName, error);
        }
        addresses = std::move(*list);
    } else {
        const auto address = AddressOf(*arguments, store, error);
        if (!address) {
            return UsageError(context, kName, error);
        }
        addresses.push_back(*address);
    }
    const auto port = PortOf(*arguments, store, error);
    if (!port) {
        return UsageError(context, kName, error);
    }

    LinkSession session(context.err, context.trace);
    if (!session.Open(*port)) {
        return kExitNoReply;
    }
    // At least one of these two flags is true by now, since the command has already ended when
    // there was neither --yes nor a terminal.
    CliUserInterface ui(context.in, context.err, {assumeYes, context.terminals.input});
    // The text is tested again rather than the size of addresses, so a list that yields just one
    // relay still runs as a batch with its result line.
    if (addressText && IsAddressList(*addressText)) {
        if (verify || arguments->Has("--before")) {
            return UsageError(context, kName, "--verify and --before take one relay at a time");
        }
        return DownloadBatch(context, session, store, ui, *document, addresses);
    }
    // The comparison and the run below are both handed this overlay, so the address must be in it
    // before either starts.
    store.Override(store::kCommKey, store::kSlaveAddressValue, addresses.front());

    // --verify --record: the hash of the bytes that were loaded, taken before anything is sent.
    VerifyRequest request{*port, addresses.front(), path, arguments->Value("--record"), {}};
    // Needed only when a record is to be kept. A file that cannot be hashed ends the command
    // before the download.
    if (request.recordFolder) {
        const auto hash = platform::FileSha256(path, fileError);
        if (!hash) {
            context.err << kName << fileError << "\n";
            return kExitBadInput;
        }
        request.fileSha256 = *hash;
    }
    // Runs on the session that is already open and ahead of the download, so what it reads is the
    // relay's state before the file is written.
    if (arguments->Has("--before")) {
        const int before = ShowDifferencesBeforeDownload(context, session, store, *document);
        // Only these two codes let the download go on; with any other the command ends and the
        // file is not written to the relay. kExitBadInput is let through much as in mzr diff,
        // where settings out of range do not stop the comparison.
        if (before != kExitOk && before != kExitBadInput) {
            return before;
        }
    }
    SettingRun run(session, store, ui, *document->model,
                   context.terminals.error ? &context.err : nullptr);
    const int code = run.Download(document->record);
    if (ui.Declined()) {
        context.err << kName << "not downloaded: the answer was no\n";
    }
    // Reading back is of use only after a download that succeeded, so a failed one returns its own
    // code unverified.
    if (code != kExitOk || !verify) {
        return code;
    }
    // The run that did the download is passed on with the same session, and the result of the
    // verification becomes the exit code.
    return VerifyDownload(context, session, store, run, request);
}

}  // namespace mzr::cli
