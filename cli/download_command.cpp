#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "address_list.h"
#include "arguments.h"
#include "cli_user_interface.h"
#include "command.h"
#include "difference_output.h"
#include "files/as_left_record_file.h"
#include "files/settings_document_file.h"
#include "link_options.h"
#include "link_setup.h"
#include "pages/download_question.h"
#include "pages/relay_link_settings.h"
#include "pages/settings_compare.h"
#include "pages/transaction_texts.h"
#include "run.h"
#include "setting_run.h"
#include "verified_download.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr download: ";

constexpr std::array<OperandHelp, 1> kOperands = {{{"FILE", "the .mzr settings file to write"}}};
constexpr std::array<OptionHelp, 6> kOptions = {{
    kPortOption,
    {"--address", "N|LIST",
     "the relay's slave address 1..254, or a list such as 1-8,12 for several relays on one "
     "line, each in turn after its own device check, one result line each on stdout and the "
     "run's time at the end; each relay is written with its own address in its address "
     "setting, so it keeps answering where it did; without it the stored COMM/Slave Address"},
    {"--yes", "",
     "answer the question \"정정치를 변경하시겠습니까?\" with yes (and what it says when the "
     "download moves the relay to another address or baud rate); without a terminal the "
     "download needs it"},
    {"--before", "",
     "first read the relay's settings and print what the download changes (relay -> file) "
     "and whether it moves the relay to another address or baud rate, then ask as every "
     "download does; one relay only"},
    {"--verify", "",
     "read the settings back after the download (at the relay's new address and baud rate, "
     "if the file changes them); exit 7 and the settings that differ (written first) when "
     "the relay holds others; with a LIST each relay is read back at its own address and a "
     "table (address, result, what differs) ends the run"},
    {"--record", "DIR",
     "with --verify: write an as-left record of each verified download into DIR, a new file "
     "named by date and time, never over another; DIR is checked before anything is sent"},
}};
constexpr std::array<std::string_view, 5> kExamples = {
    "mzr download relay.mzr --port /dev/ttyUSB0 --yes",
    "mzr download relay.mzr --port /dev/ttyUSB0 --address 1-8,12 --yes",
    "mzr download relay.mzr --port /dev/ttyUSB0 --address 1-8 --verify --yes",
    "mzr download relay.mzr --port /dev/ttyUSB0 --before --verify --yes",
    "mzr download relay.mzr --port /dev/ttyUSB0 --verify --record as-left --yes",
};

std::string Seconds(std::chrono::steady_clock::duration elapsed) {
    const auto tenths =
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

// One relay's row of a verified batch's table.
struct BatchRow {
    int address = 0;
    std::string result;
    std::vector<std::string> differences;  // "Time OCR / Pickup: 7.3 A -> 9.9 A"
};

// address  result  differs (written -> read back): a row per relay, and one more per setting
// after the first that reads back otherwise.
void PrintBatchTable(const std::vector<BatchRow>& rows, std::ostream& out) {
    constexpr std::string_view kAddress = "address";
    constexpr std::string_view kResult = "result";
    std::size_t resultWidth = kResult.size();
    for (const BatchRow& row : rows) {
        resultWidth = std::max(resultWidth, row.result.size());
    }
    const auto line = [&](std::string_view address, std::string_view result,
                          std::string_view differs) {
        std::string text(address);
        text.resize(kAddress.size() + 2, ' ');
        text += result;
        if (!differs.empty()) {
            text.resize(kAddress.size() + 2 + resultWidth + 2, ' ');
            text += differs;
        }
        out << text << "\n";
    };
    line(kAddress, kResult, "differs (written -> read back)");
    for (const BatchRow& row : rows) {
        line(std::to_string(row.address), row.result,
             row.differences.empty() ? std::string_view() : row.differences.front());
        for (std::size_t k = 1; k < row.differences.size(); ++k) {
            line("", "", row.differences[k]);
        }
    }
    out.flush();
}

// What a batch needs besides the relays' addresses.
struct BatchRequest {
    std::string port;
    bool verify = false;
    VerifyRequest verifyRequest;  // the file and the record folder; the address is each relay's
};

// One relay after the other on one line, each with its own device check; one result line
// each on stdout as it ends, and on a terminal one progress line for the relay being written.
// Each relay gets the file's settings with its own address in the address setting, so that it
// answers where it did before. The exit code is the highest of them. Only the addressed
// relay's frames count: a late echo of the relay before must not pass for the next one's.
int DownloadBatch(CommandContext& context, LinkSession& session, CliUserInterface& ui,
                  const doc::SettingsDocument& document, const std::vector<int>& addresses,
                  const BatchRequest& request) {
    const auto started = std::chrono::steady_clock::now();
    const models::ModelDescription& model = *document.model;
    const int lineBaud = session.Baud();
    const pages::RelayLinkSettings fileLink = pages::LinkSettingsOf(model, document.record);
    if (fileLink.address) {
        context.err << kName << "each relay keeps its own address: the file's address setting ("
                    << *fileLink.address << ") is written as the relay's own\n";
    }
    if (fileLink.baud && *fileLink.baud != lineBaud) {
        context.err << kName << "every relay will talk at " << *fileLink.baud
                    << " bps after its download; this line stays at " << lineBaud << " bps\n";
    }
    const bool inPlace = context.terminals.error;
    ui.SetQuiet(true);
    ui.SetYesForAll(true);
    int worst = kExitOk;
    std::size_t downloaded = 0;
    std::size_t verified = 0;
    std::vector<BatchRow> rows;
    for (const int address : addresses) {
        const std::string prefix = "address " + std::to_string(address) + ": ";
        // The question, when it is asked, takes the progress line's place.
        ui.SetPrefix(inPlace ? "\r\033[K" + prefix : prefix);
        SettingRun run(session, address, ui, model, inPlace ? &context.err : nullptr, prefix, true);
        run.SetProgressInPlace(inPlace);
        int code = run.Download(pages::WithRelayAddress(model, document.record, address));
        BatchRow row{address, ResultText(ui, code), {}};
        std::string result = row.result;
        if (code == kExitOk) {
            ++downloaded;
            result += " (address setting " + std::to_string(address) + ")";
        }
        std::optional<VerifyResult> verifiedResult;
        if (code == kExitOk && request.verify) {
            VerifyRequest verifyRequest = request.verifyRequest;
            verifyRequest.address = address;
            verifiedResult = VerifyRelay(session, run, verifyRequest, nullptr, prefix);
            code = verifiedResult->code;
            row.result = verifiedResult->outcome;
            row.differences = DifferenceLines(verifiedResult->differences);
            result += ", " + verifiedResult->outcome;
            if (code == kExitOk) {
                ++verified;
            }
        }
        run.ClearProgress();
        context.out << prefix << result << std::endl;
        if (verifiedResult && verifiedResult->recordPath) {
            context.err << kName << prefix << "as-left record written to "
                        << *verifiedResult->recordPath << "\n";
        }
        rows.push_back(std::move(row));
        worst = std::max(worst, code);
        // The read-back may have followed the relay to another rate; the next relay is still
        // at the line's.
        if (session.Baud() != lineBaud && !session.Open(request.port, lineBaud)) {
            worst = std::max(worst, static_cast<int>(kExitNoReply));
            break;
        }
        // The same settings fail the same way for every relay; a "no" is for all of them.
        if (code == kExitBadInput || ui.Declined() || session.LinkLost()) {
            break;
        }
    }
    if (request.verify) {
        PrintBatchTable(rows, context.out);
    }
    context.err << kName << rows.size() << (rows.size() == 1 ? " relay" : " relays") << " in "
                << Seconds(std::chrono::steady_clock::now() - started) << ": " << downloaded
                << " downloaded";
    if (request.verify) {
        context.err << ", " << verified << " verified";
    }
    context.err << "\n";
    return worst;
}

}  // namespace

extern const CommandHelp kDownloadHelp = {
    .synopsis =
        "download FILE [--port DEV] [--address N|LIST] [--yes] [--before]\n"
        "           [--verify [--record DIR]]",
    .summary =
        "device check, then write FILE's settings into the relay; LIST (1-8,12) downloads "
        "to several relays on one line in turn, each keeping its own address; --verify reads "
        "them back (exit 7 when a relay holds others)",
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
    if (document->model == nullptr) {
        context.err << kName << path << " holds no relay model (type " << document->type << ")\n";
        return kExitBadInput;
    }

    // --verify --record: the record must be writable, and the hash of the bytes that were
    // loaded taken, before anything is sent; a relay written to whose record cannot be kept
    // would have to be written again.
    VerifyRequest request;
    int code = kExitOk;
    const auto setup = SetUpLink(context, *arguments, kName, code, [&](const LinkSetup& target) {
        if (target.addressList && arguments->Has("--before")) {
            return UsageError(context, kName, "--before takes one relay at a time");
        }
        request = {target.port, target.Address(), path, arguments->Value("--record"), {}, {}};
        if (request.recordFolder) {
            std::string folderError;
            if (!platform::CheckRecordFolder(*request.recordFolder, folderError)) {
                context.err << kName << folderError << "; nothing was sent\n";
                return static_cast<int>(kExitBadInput);
            }
            const auto hash = platform::FileSha256(path, fileError);
            if (!hash) {
                context.err << kName << fileError << "\n";
                return static_cast<int>(kExitBadInput);
            }
            request.fileSha256 = *hash;
        }
        return static_cast<int>(kExitOk);
    });
    if (!setup) {
        return code;
    }
    LinkSession& session = *setup->session;
    CliUserInterface ui(context.in, context.err, {assumeYes, context.terminals.input});
    if (setup->addressList) {
        return DownloadBatch(context, session, ui, *document, setup->addresses,
                             {setup->port, verify, request});
    }
    const int address = setup->Address();

    if (arguments->Has("--before")) {
        const int before = ShowDifferencesBeforeDownload(context, session, address, *document);
        if (before != kExitOk && before != kExitBadInput) {
            return before;
        }
        // What the question says when the download moves the relay, for scripts that answer
        // it with --yes and never see it.
        for (const std::string& warning :
             pages::LinkChangeWarnings(pages::LinkSettingsOf(*document->model, document->record),
                                       address, session.Baud())) {
            context.err << kName << warning << "\n";
        }
    }
    SettingRun run(session, address, ui, *document->model,
                   context.terminals.error ? &context.err : nullptr);
    code = run.Download(document->record);
    if (ui.Declined()) {
        context.err << kName << "not downloaded: the answer was no\n";
    }
    if (code != kExitOk || !verify) {
        return code;
    }
    return VerifyDownload(context, session, run, request);
}

}  // namespace mzr::cli
