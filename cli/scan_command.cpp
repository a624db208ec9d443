/*
 * Looks for relays by trying each chosen address at each chosen baud rate, and reports those that
 * answer. RunScan checks the options before it sets up the link, puts them into a ScanPlan and
 * starts a RelayScan on the session's channel and timers. The session's event loop then runs until
 * the scan finishes, a signal stops it or a time limit passes. Meanwhile the scan calls
 * ScanPrinter, which opens the port at each rate, prints finds and progress, and wakes the loop.
 * At the end an early stop becomes a StopReason, which shapes the message, the JSON and the exit
 * code.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "address_list.h"
#include "arguments.h"
#include "comm/device_identity.h"
#include "comm/exception_names.h"
#include "command.h"
#include "json_text.h"
#include "link_options.h"
#include "link_session.h"
#include "link_setup.h"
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

// The costs the help gives for 247 addresses at 19200 baud.
static_assert(pages::ScanTryMs(19200) == 148 && comm::kDeviceCheckPeriodMs == 1000);

// Longer than this a try never needs to wait: ten device-check periods.
constexpr int kMaxReplyWindowMs = 10 * comm::kDeviceCheckPeriodMs;

// Used both to parse the words and to print the help. The ranges, rates and times in the texts are
// written by hand and must follow the constants above; the static_assert guards only the 148 ms
// and 1000 ms figures. The 37 s is 247 * 148 ms = 36,556 ms.
constexpr std::array<OptionHelp, 7> kOptions = {{
    kPortOption,
    {"--addresses", "LIST",
     "the slave addresses to try, such as 1-8,12, each 1..254 (default 1-247, the unicast "
     "addresses of the Modbus standard)"},
    {"--bauds", "B,...",
     "the baud rates to try, of 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600 and "
     "115200 (default 19200)"},
    {"--first", "", "stop at the first relay that answers"},
    {"--reply-window", "MS",
     "how long each try waits from its send, 1..10000 ms (default: the request's and the "
     "reply's time on the wire, 20 ms for a USB adapter's latency and 100 ms for the relay to "
     "begin its answer: 148 ms at 19200 baud); 247 addresses take 247 times the window, 37 s "
     "by default"},
    {"--thorough", "",
     "after the first pass at each rate, try each address that stayed silent once more, "
     "waiting the device check's own 1000 ms: up to 247 s more for 247 silent addresses"},
    {"--json", "",
     "{\"found\": [{\"address\": 3, \"baud\": 19200, \"model\": \"MZR-A01\", \"firmware\": "
     "\"1.00\", \"exception\": null}, ...], \"complete\": true, \"stopped\": null, "
     "\"format\": 1}: a slave that refuses the device check has its exception code and no "
     "model or firmware; a scan stopped before its end has \"complete\": false and "
     "\"stopped\": {\"reason\": \"signal\" or \"port lost\" or \"time limit\", \"detail\": "
     "..., \"address\": N, \"baud\": B, \"secondPass\": false, \"triesMade\": K}"},
}};
constexpr std::array<std::string_view, 4> kExamples = {
    "mzr scan --port /dev/ttyUSB0",
    "mzr scan --port /dev/ttyUSB0 --addresses 1-32 --bauds 9600,19200 --first",
    "mzr scan --port /dev/ttyUSB0 --addresses 1-32 --thorough",
    "mzr scan --port /dev/ttyUSB0 --json",
};

// Keeps the rates in the order given and drops repeats: "9600,19200,9600" gives {9600, 19200}. One
// bad item refuses the whole list.
std::optional<std::vector<int>> ParseBauds(const std::string& text, std::string& error) {
    std::vector<int> bauds;
    std::size_t begin = 0;
    // For "9600,19200", 10 characters long, `begin` goes 0, 5, 11 and the loop ends. The `<=`
    // gives an empty text, or the end of a list after a trailing comma, a pass of its own, so that
    // the empty item is checked and not silently dropped.
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find(',', begin), text.size());
        const std::string item = text.substr(begin, end - begin);
        begin = end + 1;
        const auto baud = ParseInt(item, 1, kScanBauds.back());
        // The range alone is not enough: 1000 lies within it but is no rate of the list.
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

// The window each try of the first pass waits, 0 for the default of each baud rate.
std::optional<int> ParseReplyWindow(const std::optional<std::string>& text,
                                    const std::vector<int>& bauds, std::string& error) {
    // The 0 is a set value, so the caller does not take it for a failure; RunScan then uses
    // ScanTryMs of each rate.
    if (!text) {
        return 0;
    }
    const auto windowMs = ParseInt(*text, 1, kMaxReplyWindowMs);
    if (!windowMs) {
        error = "--reply-window takes 1.." + std::to_string(kMaxReplyWindowMs) + " ms, not '" +
                *text + "'";
        return std::nullopt;
    }
    // A window that ends before a whole reply can have crossed the line finds nothing, and
    // would report the line as empty.
    const int slowest = *std::min_element(bauds.begin(), bauds.end());
    // One window serves all rates, and the bytes take longest at the slowest, so a window that
    // fits there fits the others. Taking the minimum above needs at least one rate, which
    // ParseBauds ensures: its loop runs at least once, and each pass adds a rate, meets a repeat
    // or fails.
    if (*windowMs < pages::ScanWireMs(slowest)) {
        error = "--reply-window " + *text +
                " ms is shorter than the device check's time on the wire at " +
                std::to_string(slowest) + " baud (" + std::to_string(pages::ScanWireMs(slowest)) +
                " ms)";
        return std::nullopt;
    }
    return *windowMs;
}

std::string FoundText(const pages::FoundRelay& relay) {
    std::string text =
        "address " + std::to_string(relay.address) + ", " + std::to_string(relay.baud) + " baud: ";
    // A slave that answers with an exception is still a find, at a known address and rate, but it
    // has given no model or firmware to print.
    if (relay.exceptionCode) {
        return text + "a slave that refuses the device check with exception " +
               comm::DescribeException(*relay.exceptionCode);
    }
    // Both texts come from the device, so control characters in them are escaped before they can
    // act on the user's terminal.
    return text + text::EscapeControls(relay.model) + " firmware " +
           text::EscapeControls(relay.firmware);
}

// Why a scan that ended before its last try did, as the user is told and as the JSON names
// it.
struct StopReason {
    // Set by RunScan, compared as text by StopText and printed unchanged in the JSON, so a change
    // of spelling must be made in all of them and reaches whoever reads the JSON.
    std::string key;     // "signal", "port lost", "time limit"
    std::string detail;  // the signal's name, the channel's words about the port
};

// Prints one object on one line after the scan has ended. Every key is there in every case, with
// null for what does not apply, so a reader need not test for missing keys.
void PrintJson(const std::vector<pages::FoundRelay>& found, const pages::RelayScan& scan,
               const std::optional<StopReason>& stopped, std::ostream& out) {
    out << "{\"found\": [";
    for (std::size_t i = 0; i < found.size(); ++i) {
        const pages::FoundRelay& relay = found[i];
        // Widened so that the stream prints a number: a byte-sized address 65 would come out as
        // the letter A.
        out << (i == 0 ? "" : ", ") << "{\"address\": " << unsigned{relay.address}
            << ", \"baud\": " << relay.baud
            << ", \"model\": " << (relay.exceptionCode ? "null" : JsonUtf8String(relay.model))
            << ", \"firmware\": " << (relay.exceptionCode ? "null" : JsonUtf8String(relay.firmware))
            << ", \"exception\": "
            << (relay.exceptionCode ? std::to_string(*relay.exceptionCode) : "null") << "}";
    }
    out << "], \"complete\": " << (stopped ? "false" : "true") << ", \"stopped\": ";
    if (stopped) {
        // The stop point is asked for only when the scan was cut short; a complete scan prints
        // null in its place.
        const pages::ScanStopPoint& at = scan.StoppedAt();
        out << "{\"reason\": " << JsonUtf8String(stopped->key)
            << ", \"detail\": " << JsonUtf8String(stopped->detail)
            << ", \"address\": " << unsigned{at.address} << ", \"baud\": " << at.baud
            << ", \"secondPass\": " << (at.secondPass ? "true" : "false")
            << ", \"triesMade\": " << scan.TriesMade() << "}";
    } else {
        out << "null";
    }
    out << ", " << kJsonFormatField << "}\n";
}

// "stopped by SIGINT at address 37 (19200 baud) after 36 tries; the scan is incomplete".
std::string StopText(const pages::RelayScan& scan, const StopReason& stopped) {
    const pages::ScanStopPoint& at = scan.StoppedAt();
    const std::string where = "at address " + std::to_string(at.address) + " (" +
                              std::to_string(at.baud) + " baud" +
                              (at.secondPass ? ", second pass" : "") + ") after " +
                              std::to_string(scan.TriesMade()) + " tries";
    std::string why;
    if (stopped.key == "signal") {
        why = "stopped by " + stopped.detail + " " + where;
    } else if (stopped.key == "port lost") {
        // The channel's words stand as a sentence of their own, so "Stopped" begins a new one
        // here, unlike in the other two cases.
        why = stopped.detail + " Stopped " + where;
    } else {
        why = "stopped by its time limit " + where;
    }
    return why + "; the scan is incomplete";
}

// Opens the port at each rate, prints what is found as it is found and, on a terminal, one
// progress line that is rewritten for each try.
class ScanPrinter final : public pages::ScanObserver {
  public:
    // Keeps references to the session and the context, which must outlive it. It must itself
    // outlive the scan that calls it, so RunScan declares it before the scan.
    ScanPrinter(LinkSession& session, std::string port, CommandContext& context, bool json)
        : session_(session), port_(std::move(port)), context_(context), json_(json) {}

    // Called by the scan for a rate it is about to try; false says that the port did not open at
    // it.
    bool SwitchBaud(int baud) override { return session_.Open(port_, baud); }
    void OnTry(const pages::ScanTry& attempt) override {
        // The loop asks again whether to stop at every try: on Windows a Ctrl+C has no
        // descriptor to wake it.
        session_.Wake();
        // Standard error sent to a file gets no progress, which would pile up there as one long
        // line.
        if (!context_.terminals.error) {
            return;
        }
        // The "\r" goes back to the start of the line, and the three spaces at the end cover what
        // a slightly longer text left there, as when address 99 gives way to 1. The index counts
        // from 0: the first of 247 tries shows as 1/247. With no newline, the flush is what makes
        // it appear.
        context_.err << "\r" << kName << attempt.baud << " baud, address "
                     << unsigned{attempt.address} << " ("
                     << (attempt.secondPass ? "second try " : "") << attempt.index + 1 << "/"
                     << attempt.total << ")   " << std::flush;
        progressShown_ = true;
    }
    void OnFound(const pages::FoundRelay& relay) override {
        // Cleared first, or the result would be printed behind the progress text on the same line.
        ClearProgress();
        // With --json the finds wait for PrintJson, since the output must be one object. Otherwise
        // std::endl flushes each line, so a program reading from a pipe sees a relay as soon as it
        // is found.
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
        // The flag is set only on a terminal, so the erase sequence never reaches a file.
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
        "           [--first] [--reply-window MS] [--thorough] [--json]",
    .summary =
        "look for relays on the line: a device check to each address at each baud rate, one "
        "try each, one line per relay that answers; exit 2 when none does, 8 when the scan "
        "is stopped before its end (Ctrl+C, SIGTERM, the port gone away). It never writes to "
        "a relay",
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
    // Each parse runs only if the one before it succeeded, so `error` keeps the first failure and
    // the one test of `tryMs` below covers all three options.
    const auto bauds =
        addresses ? ParseBauds(arguments->Value("--bauds").value_or("19200"), error) : std::nullopt;
    const auto tryMs =
        bauds ? ParseReplyWindow(arguments->Value("--reply-window"), *bauds, error) : std::nullopt;
    if (!tryMs) {
        return UsageError(context, kName, error);
    }
    int code = kExitOk;
    const auto setup = SetUpLink(context, *arguments, kName, code);
    // Without a setup, the exit code to end with is the one SetUpLink left in `code`.
    if (!setup) {
        return code;
    }

    pages::ScanPlan plan;
    plan.bauds = *bauds;
    plan.addresses.assign(addresses->begin(), addresses->end());
    plan.stopAtFirst = arguments->Has("--first");
    plan.tryMs = *tryMs;
    if (arguments->Has("--thorough")) {
        plan.secondTryMs = comm::kDeviceCheckPeriodMs;
    }
    // An upper bound on the whole scan, which counts a second try for every address under
    // --thorough although only silent ones get it. The default 247 addresses at 19200 baud give
    // 5,000 + 247 * 148 = 41,556 ms; with --thorough, 5,000 + 247 * 1,148 = 288,556 ms.
    std::int64_t limitMs = kScanSlackMs;
    for (const int baud : plan.bauds) {
        const int firstTryMs = plan.tryMs > 0 ? plan.tryMs : pages::ScanTryMs(baud);
        limitMs += std::int64_t{firstTryMs + plan.secondTryMs} *
                   static_cast<std::int64_t>(plan.addresses.size());
    }

    LinkSession& session = *setup->session;
    const bool json = arguments->Has("--json");
    ScanPrinter printer(session, setup->port, context, json);
    const std::unique_ptr<Timers> timers = session.MakeTimers();
    pages::RelayScan scan(session.channel(), *timers, printer, plan);
    // The timers and the channel must both lead to the scan before Start, or the first reply or
    // timeout would go elsewhere.
    timers->SetHandler(&scan);
    session.channel().SetReceiver(&scan.Receiver());
    const StopSignals stopSignals;
    // Lets a signal wake the loop at once, instead of being noticed only at the next try.
    session.WakeWhenReadable(stopSignals.WakeFd());
    scan.Start();
    // The condition is tested again whenever the loop wakes, which is why ScanPrinter wakes it at
    // each try and at the end. A signal stops the scan inside the condition, so the loop can end
    // in that same turn. The limit is cut to the largest int, the type the loop takes.
    session.RunUntil(
        [&] {
            if (stopSignals.Raised()) {
                scan.Stop();
            }
            return scan.Finished();
        },
        static_cast<int>(std::min<std::int64_t>(limitMs, std::numeric_limits<int>::max())));
    // Unfinished here, the scan outlived the limit (a scan that ends on a signal is stopped
    // inside the loop).
    const bool ranOut = !scan.Finished() && !stopSignals.Raised();
    // Also reached by a scan that has already finished, and relies on Stop leaving its end as it
    // was; otherwise a complete scan would be told as cancelled.
    scan.Stop();
    // The scan is destroyed before the session when this function returns, so the channel must not
    // go on pointing at its receiver.
    session.channel().SetReceiver(&session);
    std::optional<StopReason> stopped;
    // A scan that tried everything, or ended at its first find under --first, matches neither case
    // and leaves `stopped` empty, which the JSON shows as complete.
    if (scan.End() == pages::ScanEnd::kLinkLost) {
        stopped = StopReason{"port lost", scan.LinkLostReason()};
    } else if (scan.End() == pages::ScanEnd::kCancelled) {
        stopped = ranOut ? StopReason{"time limit", ""} : StopReason{"signal", stopSignals.Name()};
    }
    // Printed before the exit code is chosen, so a stopped scan or one without a find still gives
    // its object, the latter with an empty "found" list.
    if (json) {
        PrintJson(scan.Found(), scan, stopped, context.out);
    }
    // Tested before the empty list: a scan cut short cannot say that no relay is there. It ends
    // with 8 even when it has found some.
    if (stopped) {
        context.err << kName << StopText(scan, *stopped) << "\n";
        return kExitInterrupted;
    }
    if (scan.Found().empty()) {
        context.err << kName << "no relay answered\n";
        return kExitNoReply;
    }
    return kExitOk;
}

}  // namespace mzr::cli
