#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "address_list.h"
#include "arguments.h"
#include "comm/exception_names.h"
#include "command.h"
#include "json_text.h"
#include "link_options.h"
#include "link_session.h"
#include "overlay_store.h"
#include "pages/relay_scan.h"
#include "run.h"
#include "runtime/timers.h"
#include "stop_signals.h"
#include "text/control_escapes.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr scan: ";

// The rates a serial adapter offers: the relays' own list (300..19200) and the faster ones.
constexpr std::array kScanBauds = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// Room beyond the tries themselves for opening the port at each rate.
constexpr int kScanSlackMs = 5'000;

constexpr std::array<OptionHelp, 5> kOptions = {{
    kPortOption,
    {"--addresses", "LIST",
     "the slave addresses to try, such as 1-8,12, each 1..254 (default 1-247, the unicast "
     "addresses of the Modbus standard)"},
    {"--bauds", "B,...",
     "the baud rates to try, of 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600 and "
     "115200 (default 19200)"},
    {"--first", "", "stop at the first relay that answers"},
    {"--json", "",
     "{\"found\": [{\"address\": 3, \"baud\": 19200, \"model\": \"MZR-A01\", \"firmware\": "
     "\"1.00\", \"exception\": null}, ...], \"format\": 1}: a slave that refuses the device "
     "check has its exception code and no model or firmware"},
}};
constexpr std::array<std::string_view, 3> kExamples = {
    "mzr scan --port /dev/ttyUSB0",
    "mzr scan --port /dev/ttyUSB0 --addresses 1-32 --bauds 9600,19200 --first",
    "mzr scan --port /dev/ttyUSB0 --json",
};

std::optional<std::vector<int>> ParseBauds(const std::string& text, std::string& error) {
    std::vector<int> bauds;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find(',', begin), text.size());
        const std::string item = text.substr(begin, end - begin);
        begin = end + 1;
        const auto baud = ParseInt(item, 1, kScanBauds.back());
        if (!baud || std::find(kScanBauds.begin(), kScanBauds.end(), *baud) == kScanBauds.end()) {
            error =
                "--bauds takes rates of 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, "
                "57600 and 115200, not '" +
                item + "'";
            return std::nullopt;
        }
        if (std::find(bauds.begin(), bauds.end(), *baud) == bauds.end()) {
            bauds.push_back(*baud);
        }
    }
    return bauds;
}

std::string FoundText(const pages::FoundRelay& relay) {
    std::string text =
        "address " + std::to_string(relay.address) + ", " + std::to_string(relay.baud) + " baud: ";
    if (relay.exceptionCode) {
        return text + "a slave that refuses the device check with exception " +
               comm::DescribeException(*relay.exceptionCode);
    }
    return text + text::EscapeControls(relay.model) + " firmware " +
           text::EscapeControls(relay.firmware);
}

void PrintJson(const std::vector<pages::FoundRelay>& found, std::ostream& out) {
    out << "{\"found\": [";
    for (std::size_t i = 0; i < found.size(); ++i) {
        const pages::FoundRelay& relay = found[i];
        out << (i == 0 ? "" : ", ") << "{\"address\": " << unsigned{relay.address}
            << ", \"baud\": " << relay.baud
            << ", \"model\": " << (relay.exceptionCode ? "null" : JsonUtf8String(relay.model))
            << ", \"firmware\": " << (relay.exceptionCode ? "null" : JsonUtf8String(relay.firmware))
            << ", \"exception\": "
            << (relay.exceptionCode ? std::to_string(*relay.exceptionCode) : "null") << "}";
    }
    out << "], " << kJsonFormatField << "}\n";
}

// Opens the port at each rate, prints what is found as it is found and, on a terminal, one
// progress line that is rewritten for each try.
class ScanPrinter final : public pages::ScanObserver {
  public:
    ScanPrinter(LinkSession& session, std::string port, CommandContext& context, bool json)
        : session_(session), port_(std::move(port)), context_(context), json_(json) {}

    bool SwitchBaud(int baud) override { return session_.Open(port_, baud); }
    void OnTry(int baud, std::uint8_t address, std::size_t index, std::size_t total) override {
        if (!context_.terminals.error) {
            return;
        }
        context_.err << "\r" << kName << baud << " baud, address " << unsigned{address} << " ("
                     << index + 1 << "/" << total << ")   " << std::flush;
        progressShown_ = true;
    }
    void OnFound(const pages::FoundRelay& relay) override {
        ClearProgress();
        if (!json_) {
            context_.out << FoundText(relay) << std::endl;
        }
    }
    void OnBaudSkipped(int baud) override {
        ClearProgress();
        context_.err << kName << "skipped " << baud << " baud: the port does not open at it\n";
    }
    // The last try, a relay found under --first, a stop or a lost port: the command ends in
    // this turn of the event loop, not when the scan's time limit runs out.
    void OnScanEnd() override {
        ClearProgress();
        session_.Wake();
    }

  private:
    void ClearProgress() {
        if (progressShown_) {
            context_.err << "\r\033[K" << std::flush;
            progressShown_ = false;
        }
    }

    LinkSession& session_;
    std::string port_;
    CommandContext& context_;
    bool json_;
    bool progressShown_ = false;
};

}  // namespace

extern const CommandHelp kScanHelp = {
    .synopsis =
        "scan [--port DEV] [--addresses LIST] [--bauds B,...]\n"
        "           [--first] [--json]",
    .summary =
        "look for relays on the line: a device check to each address at each baud rate, one "
        "try each, one line per relay that answers; exit 2 when none does. It never writes "
        "to a relay",
    .options = kOptions,
    .examples = kExamples,
};

int RunScan(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, kOptions, error);
    if (!arguments || !arguments->Positional().empty()) {
        return UsageError(context, kName, arguments ? "takes no MODEL or FILE" : error);
    }
    const auto addresses =
        ParseAddressList(arguments->Value("--addresses").value_or("1-247"), error);
    if (!addresses) {
        // The list's own words name --address, the option of the other commands.
        constexpr std::string_view kListOption = "--address";
        if (error.starts_with(kListOption)) {
            error.replace(0, kListOption.size(), "--addresses");
        }
    }
    const auto bauds =
        addresses ? ParseBauds(arguments->Value("--bauds").value_or("19200"), error) : std::nullopt;
    const auto userStore = OpenUserStore();
    OverlayStore store(*userStore);
    const auto port = bauds ? PortOf(*arguments, store, error) : std::nullopt;
    if (!port) {
        return UsageError(context, kName, error);
    }

    pages::ScanPlan plan;
    plan.bauds = *bauds;
    plan.addresses.assign(addresses->begin(), addresses->end());
    plan.stopAtFirst = arguments->Has("--first");
    int limitMs = kScanSlackMs;
    for (const int baud : plan.bauds) {
        limitMs += pages::ScanTryMs(baud) * static_cast<int>(plan.addresses.size());
    }

    LinkSession session(context.err, context.trace);
    const bool json = arguments->Has("--json");
    ScanPrinter printer(session, *port, context, json);
    const std::unique_ptr<Timers> timers = session.MakeTimers();
    pages::RelayScan scan(session.channel(), *timers, printer, plan);
    timers->SetHandler(&scan);
    session.channel().SetReceiver(&scan.Receiver());
    const StopSignals stopSignals;
    session.WakeWhenReadable(stopSignals.WakeFd());
    scan.Start();
    session.RunUntil(
        [&] {
            if (stopSignals.Raised()) {
                scan.Stop();
            }
            return scan.Finished();
        },
        limitMs);
    scan.Stop();
    session.channel().SetReceiver(&session);
    if (json) {
        PrintJson(scan.Found(), context.out);
    }
    if (scan.Found().empty()) {
        context.err << kName << "no relay answered\n";
        return kExitNoReply;
    }
    return kExitOk;
}

}  // namespace mzr::cli
