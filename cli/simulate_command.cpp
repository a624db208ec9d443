#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "address_list.h"
#include "app/relay_catalogue.h"
#include "app/relay_line_sizes.h"
#include "arguments.h"
#include "comm/line_timing.h"
#include "comm/link_url.h"
#include "command.h"
#include "models/model_catalogue.h"
#include "pages/relay_link_settings.h"
#include "run.h"
#include "sim/fault_plan.h"
#include "sim/net_listener.h"
#include "sim/pty_relay.h"
#include "sim/relay_profile.h"
#include "sim/shared_line.h"
#include "stop_signals.h"

namespace mzr::cli {
namespace {

// How often the command looks for a stop signal: short enough that Ctrl-C feels immediate.
constexpr auto kSignalPoll = std::chrono::milliseconds(50);

// --fault-count: how many requests the fault hits before the relay answers normally.
constexpr int kMaxFaultCount = 1'000'000;

// The highest address a virtual relay answers to: 248..255 are reserved by the Modbus
// standard, and the pseudo-terminal's Modbus library takes no more.
constexpr int kHighestSimulatedAddress = 247;

// --baud: the rates of the serial ports that a relay line uses, from the slowest to 115200.
constexpr int kLowestBaud = 1200;
constexpr int kHighestBaud = 115'200;

// Windows has no pseudo-terminals: there the relay's line is in the process, and a master
// reaches it only through --listen.
#ifdef _WIN32
constexpr bool kPseudoTerminals = false;
#else
constexpr bool kPseudoTerminals = true;
#endif

struct BadOptions {
    std::string text;
};

constexpr std::array<OperandHelp, 1> kOperands = {{
    {"MODEL",
     "a model string in any case, a type number 1..17 or an MZR-TH variant (MZR-TH05); with "
     "--model-chars and --registers also a model the catalogue does not know"},
}};
constexpr std::array<OptionHelp, 14> kOptions = {{
    {"--model-chars", "C", "answer the device check with the model string in C registers, 1..11"},
    {"--registers", "N", "serve a settings block of N registers, 1..100"},
    {"--address", "N|LIST",
     "answer as slave address N, 1..247 (default 1); a LIST (1-8,12), every address in "
     "1..247, puts one relay per address on one line"},
    {"--version", "V", "the firmware version, 4 characters (default 1.00)"},
    {"--link", "PATH", "also make PATH a symbolic link to the pseudo-terminal (not on Windows)"},
    {"--listen", "URL",
     "also serve the line on a TCP port, as a device server does: tcp://HOST:PORT carries the "
     "RTU frames as they are, mbtcp://HOST:PORT is a Modbus TCP gateway; one master at a "
     "time, the next waiting its turn (port 0: a free port, printed on stdout's second line); "
     "required on Windows, where the URL is the first line"},
    {"--fault", "FAULT",
     "misbehave: silent, delay:MS, exception:CODE, noise, split, gap, wrong-model[:NAME], "
     "wrong-version:V, stray-before, stray-after, late-echo[:MS], keeps-other:K=V "
     "(docs/virtual-relay.md); with a LIST, A:FAULT,... gives relay A its own fault and a FAULT "
     "without an address is for the others"},
    {"--fault-count", "K", "misbehave for the first K requests only, then answer normally"},
    {"--line-speed", "",
     "pace every reply as a 19200 baud 8N1 line does: the request's wire time, 3.5 "
     "characters of silence, then the reply byte by byte"},
    {"--baud", "B", "with --line-speed: pace at B baud, 1200..115200, instead of 19200"},
    {"--strict", "",
     "ignore a request that starts within 3.5 characters of silence after the relay's own "
     "reply, as a relay that keeps the line's rule does"},
    {"--state", "W,W", "preset the state flags, registers 1100 and 1101"},
    {"--measurements", "V,...", "preset the measurements from register 1000 on"},
    {"--fault-record", "V,...", "preset the fault record from register 1300 on"},
}};
constexpr std::array<std::string_view, 8> kExamples = {
    "mzr simulate MZR-A01 --link /tmp/relay",
    "mzr simulate MZR-A01 --listen tcp://127.0.0.1:5020",
    "mzr simulate MZR-A01 --address 1-8 --listen mbtcp://127.0.0.1:5020",
    "mzr simulate 10 --address 3 --fault delay:1200 --fault-count 2",
    "mzr simulate MZR-A01 --address 1-3 --fault 2:silent,3:delay:500",
    "mzr simulate MZR-A01 --fault keeps-other:0=7",
    "mzr simulate MZR-A01 --line-speed --baud 9600",
    "mzr simulate MZR-A01 --state 0,1 --measurements 1234 --fault-record 3,1,12",
};

// "1,0x20,300": register values for the setters, decimal or hexadecimal, at most `most`.
std::optional<std::vector<std::uint16_t>> ParseWords(const std::string& text, std::size_t most) {
    std::vector<std::uint16_t> words;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find(',', begin), text.size());
        std::string_view item(text.data() + begin, end - begin);
        int base = 10;
        if (item.size() > 2 && item[0] == '0' && (item[1] == 'x' || item[1] == 'X')) {
            item.remove_prefix(2);
            base = 16;
        }
        std::uint16_t value = 0;
        const auto result = std::from_chars(item.data(), item.data() + item.size(), value, base);
        if (item.empty() || result.ec != std::errc() || result.ptr != item.data() + item.size()) {
            return std::nullopt;
        }
        words.push_back(value);
        begin = end + 1;
    }
    if (words.size() > most) {
        return std::nullopt;
    }
    return words;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The value of `name`, or `fallback` (from the catalogue) when the option is not given.
int IntOption(const Arguments& arguments, const std::string& name, int low, int high,
              std::optional<int> fallback) {
    const auto text = arguments.Value(name);
    if (!text) {
        if (!fallback) {
            throw BadOptions{name + " is required for a model the catalogue does not know"};
        }
        return *fallback;
    }
    const auto value = ParseInt(*text, low, high);
    if (!value) {
        throw BadOptions{name + " must be a number in " + std::to_string(low) + ".." +
                         std::to_string(high) + ", not '" + *text + "'"};
    }
    return *value;
}

struct KnownModel {
    std::string identity;
    int modelChars;
    int registerCount;
    const models::ModelDescription* description;  // none for a model not described yet
};

// The catalogue's sizes for MODEL: a type number, a model name, or one of MZR-TH's variants.
std::optional<KnownModel> KnownSizes(const std::string& model) {
    std::optional<int> type = ParseInt(model, 1, app::kModelCount);
    std::optional<std::string> identity;
    if (!type) {
        if (const auto entry = app::FindRelayModelByName(model)) {
            type = entry->type;
        } else if (const auto* th = models::FindModelDescription(app::kModelCount)) {
            for (const std::string_view variant : th->acceptedModels) {
                if (variant == model) {
                    type = app::kModelCount;
                    identity = model;
                }
            }
        }
    }
    const auto sizes = type ? app::FindRelayLineSizes(*type) : std::nullopt;
    if (!sizes) {
        return std::nullopt;
    }
    return KnownModel{identity.value_or(std::string(sizes->identity)), sizes->modelChars,
                      sizes->registerCount, models::FindModelDescription(*type)};
}

sim::RelayProfile ProfileFrom(const Arguments& arguments) {
    if (arguments.Positional().size() != 1) {
        throw BadOptions{"expected one MODEL"};
    }
    sim::RelayProfile profile;
    // Every model string of the family is upper case; MODEL may be typed in any case. A model
    // of the catalogue (by name or type number; an MZR-TH variant by its own name) brings its
    // device-check length and register count; the options override them, and serve a model
    // the catalogue does not know.
    profile.model = Upper(arguments.Positional()[0]);
    const auto known = KnownSizes(profile.model);
    if (known) {
        profile.model = known->identity;
    }
    profile.modelChars = static_cast<std::size_t>(
        IntOption(arguments, "--model-chars", 1, 11,
                  known ? std::optional<int>(known->modelChars) : std::nullopt));
    profile.registerCount = static_cast<std::uint16_t>(
        IntOption(arguments, "--registers", 1, 100,
                  known ? std::optional<int>(known->registerCount) : std::nullopt));
    // A relay of the catalogue moves to the address a download gives it, as a real one does.
    if (known && known->description != nullptr &&
        profile.registerCount == known->description->RegisterCount()) {
        profile.addressRegister = pages::AddressRegisterOf(*known->description);
    }
    profile.version = arguments.Value("--version").value_or(profile.version);
    if (const auto problem = sim::ProfileError(profile)) {
        throw BadOptions{*problem};
    }
    return profile;
}

// --address: one slave address, or a list ("1-8,12") of relays on one line.
std::vector<std::uint8_t> AddressesFrom(const Arguments& arguments) {
    const auto text = arguments.Value("--address");
    if (!text) {
        return {sim::RelayProfile{}.slaveAddress};
    }
    std::string error;
    const auto list =
        IsAddressList(*text) ? ParseAddressList(*text, error) : std::optional<std::vector<int>>{};
    if (IsAddressList(*text) && !list) {
        throw BadOptions{error};
    }
    if (!list) {
        const auto address = ParseInt(*text, 1, kHighestSimulatedAddress);
        if (!address) {
            throw BadOptions{"--address must be a slave address in 1..247, not '" + *text + "'"};
        }
        return {static_cast<std::uint8_t>(*address)};
    }
    // The list takes what a relay answers to (1..254); the virtual relays stop at 247, the
    // last unicast address of the Modbus standard, as a single --address does.
    for (const int address : *list) {
        if (address > kHighestSimulatedAddress) {
            throw BadOptions{"--address: " + std::to_string(address) +
                             " is not a slave address in 1..247 (in '" + *text + "')"};
        }
    }
    return {list->begin(), list->end()};
}

// The --fault text for the relay at `address`: "2:silent,delay:500" gives relay 2 silence and
// every other one the delay; an item without an address is for every relay it does not name.
std::optional<std::string> FaultTextFor(const std::string& text, std::uint8_t address,
                                        const std::vector<std::uint8_t>& addresses) {
    std::optional<std::string> forAll;
    std::optional<std::string> forThis;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find(',', begin), text.size());
        const std::string item = text.substr(begin, end - begin);
        begin = end + 1;
        const std::size_t colon = item.find(':');
        const auto named = colon == std::string::npos
                               ? std::nullopt
                               : ParseInt(item.substr(0, colon), 1, kHighestSimulatedAddress);
        if (!named) {
            forAll = item;
        } else if (std::find(addresses.begin(), addresses.end(), *named) == addresses.end()) {
            throw BadOptions{"--fault names address " + std::to_string(*named) +
                             ", which is not among --address"};
        } else if (*named == address) {
            forThis = item.substr(colon + 1);
        }
    }
    return forThis ? forThis : forAll;
}

sim::FaultPlan PlanFrom(const Arguments& arguments, const sim::RelayProfile& profile,
                        const std::vector<std::uint8_t>& addresses) {
    sim::FaultPlan plan;
    const auto faultText =
        arguments.Value("--fault")
            ? FaultTextFor(*arguments.Value("--fault"), profile.slaveAddress, addresses)
            : std::nullopt;
    if (faultText) {
        std::string error;
        const auto parsed = sim::ParseFaultPlan(*faultText, error);
        if (!parsed) {
            throw BadOptions{error};
        }
        plan = *parsed;
    }
    // The master compares only C characters: a name that begins with ours and differs after
    // them would pass for our model, and the fault would not be one.
    if (plan.kind == sim::FaultKind::kWrongModel &&
        plan.otherModel.substr(0, profile.modelChars) == profile.model) {
        throw BadOptions{"wrong-model " + plan.otherModel + " reads as " + profile.model + " in " +
                         std::to_string(profile.modelChars) + " characters"};
    }
    if (const auto text = arguments.Value("--fault-count")) {
        if (!arguments.Has("--fault")) {
            throw BadOptions{"--fault-count needs --fault"};
        }
        const auto count = ParseInt(*text, 1, kMaxFaultCount);
        if (!count) {
            throw BadOptions{"--fault-count must be a number of requests in 1.." +
                             std::to_string(kMaxFaultCount) + ", not '" + *text + "'"};
        }
        plan.ForFirst(static_cast<std::size_t>(*count));
    }
    if (arguments.Has("--line-speed")) {
        sim::LineTiming line;
        if (const auto text = arguments.Value("--baud")) {
            const auto baud = ParseInt(*text, kLowestBaud, kHighestBaud);
            if (!baud) {
                throw BadOptions{"--baud must be a rate in " + std::to_string(kLowestBaud) + ".." +
                                 std::to_string(kHighestBaud) + ", not '" + *text + "'"};
            }
            line.baud = *baud;
        }
        plan.AtLineSpeed(line);
    } else if (arguments.Has("--baud")) {
        throw BadOptions{"--baud needs --line-speed"};
    }
    // Many masters send their next request within the silence; the command serves them
    // unless asked to keep the rule.
    plan.strictSilence = arguments.Has("--strict");
    return plan;
}

// The registers that --state, --measurements and --fault-record set before the relay starts.
void ApplySetters(const Arguments& arguments, sim::PtyRelay& relay) {
    const sim::RelayProfile& profile = relay.Profile();
    if (const auto text = arguments.Value("--state")) {
        const auto words = ParseWords(*text, sim::kStateFlagsCount);
        if (!words || words->size() != sim::kStateFlagsCount) {
            throw BadOptions{"--state takes the two registers 1100,1101, not '" + *text + "'"};
        }
        relay.SetStateFlags((*words)[0], (*words)[1]);
    }
    if (const auto text = arguments.Value("--measurements")) {
        const auto words = ParseWords(*text, profile.measurementCount);
        if (!words) {
            throw BadOptions{"--measurements takes up to " +
                             std::to_string(profile.measurementCount) +
                             " register values from 1000 on, not '" + *text + "'"};
        }
        relay.SetMeasurements(*words);
    }
    if (const auto text = arguments.Value("--fault-record")) {
        const auto words = ParseWords(*text, profile.faultCount);
        if (!words) {
            throw BadOptions{"--fault-record takes up to " + std::to_string(profile.faultCount) +
                             " register values from 1300 on, not '" + *text + "'"};
        }
        relay.SetFaultRecord(*words);
    }
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, " %02X", unsigned{byte});
        text += pair;
    }
    return text;
}

// When the write that carries byte `index` of a reply went out.
double WriteTimeMs(const std::vector<sim::TimedWrite>& writes, std::size_t index) {
    std::size_t end = 0;
    for (const sim::TimedWrite& write : writes) {
        end += write.bytes.size();
        if (index < end) {
            return std::chrono::duration<double, std::milli>(write.at).count();
        }
    }
    return 0;
}

// --trace: every request and what the relay sent back, in hex.
void TraceExchange(std::ostream& err, const sim::PtyRelay::Exchange& exchange) {
    err << "RX " << exchange.request.size() << " B:" << Hex(exchange.request) << "\n";
    if (exchange.tooSoon) {
        err << "RX began within 3.5 characters of silence after the reply\n";
    }
    if (exchange.reply.empty()) {
        err << "TX none\n";
    }
    // Each piece with the time its last byte went out, counted from the request (at line
    // speed a piece goes out byte by byte).
    std::size_t sent = 0;
    for (const sim::Segment& segment : exchange.reply) {
        sent += segment.bytes.size();
        char when[32];
        std::snprintf(when, sizeof when, "%.3f", WriteTimeMs(exchange.writes, sent - 1));
        err << "TX " << segment.bytes.size() << " B, last byte at " << when
            << " ms:" << Hex(segment.bytes) << "\n";
    }
    err.flush();
}

}  // namespace

extern const CommandHelp kSimulateHelp = {
    .synopsis =
        "simulate MODEL [--model-chars C --registers N] [--address N|LIST]\n"
        "           [--version V] [--link PATH] [--listen URL]\n"
        "           [--line-speed [--baud B]] [--strict]\n"
        "           [--fault silent|delay:MS|exception:CODE|noise|split|gap|\n"
        "           wrong-model[:NAME]|wrong-version:V|stray-before|stray-after|\n"
        "           late-echo[:MS]|keeps-other:K=V]\n"
        "           [--fault-count K]\n"
        "           [--state W,W] [--measurements V,...] [--fault-record V,...]",
    .summary =
        "run a virtual relay on a pseudo-terminal until interrupted; its first line on "
        "stdout is the device a master opens; LIST (1-8,12) puts one relay per address on "
        "one line; on Windows, which has no pseudo-terminals, the relay serves only at "
        "--listen URL",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

int RunSimulate(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, kOptions, error);
    if (!arguments) {
        return UsageError(context, "mzr simulate: ", error);
    }
    if (!kPseudoTerminals && arguments->Has("--link")) {
        return UsageError(context, "mzr simulate: ",
                          "--link: Windows has no pseudo-terminals to link to; a master reaches "
                          "the relay at --listen tcp://HOST:PORT or mbtcp://HOST:PORT");
    }
    if (!kPseudoTerminals && !arguments->Has("--listen")) {
        return UsageError(context, "mzr simulate: ",
                          "Windows has no pseudo-terminals: the virtual relay serves only at "
                          "--listen tcp://HOST:PORT or mbtcp://HOST:PORT (port 0: a free one)");
    }
    // One relay per address, each with its own register image and fault plan.
    std::vector<std::unique_ptr<sim::PtyRelay>> relays;
    try {
        const sim::RelayProfile first = ProfileFrom(*arguments);
        const std::vector<std::uint8_t> addresses = AddressesFrom(*arguments);
        for (const std::uint8_t address : addresses) {
            sim::RelayProfile profile = first;
            profile.slaveAddress = address;
            relays.push_back(
                std::make_unique<sim::PtyRelay>(profile, PlanFrom(*arguments, profile, addresses)));
            ApplySetters(*arguments, *relays.back());
        }
    } catch (const BadOptions& bad) {
        return UsageError(context, "mzr simulate: ", bad.text);
    }

    // The relays' threads trace while this one waits; the lock keeps their lines apart.
    std::mutex errLock;
    if (context.trace) {
        for (auto& relay : relays) {
            relay->SetObserver([&](const sim::PtyRelay::Exchange& exchange) {
                std::lock_guard lock(errLock);
                TraceExchange(context.err, exchange);
            });
        }
    }
    const StopSignals signals;
    const std::string link = arguments->Value("--link").value_or("");
    // Several relays share one line, as on RS-485; one relay is the line itself.
    sim::SharedLine line;
    std::string devicePath;
    if (relays.size() == 1) {
        if (!relays.front()->Start(link)) {
            context.err << "mzr simulate: " << relays.front()->Error() << "\n";
            return kExitBadInput;
        }
        devicePath = relays.front()->DevicePath();
    } else {
        std::vector<const sim::PtyRelay*> members;
        for (auto& relay : relays) {
            if (!relay->Start()) {
                context.err << "mzr simulate: " << relay->Error() << "\n";
                return kExitBadInput;
            }
            members.push_back(relay.get());
        }
        if (!line.Start(members, link)) {
            context.err << "mzr simulate: " << line.Error() << "\n";
            return kExitBadInput;
        }
        devicePath = line.DevicePath();
    }
    std::unique_ptr<sim::NetListener> listener;
    if (const auto listen = arguments->Value("--listen")) {
        const auto url = comm::ParseLinkUrl(*listen, error, true);
        if (!url) {
            return UsageError(context, "mzr simulate: ", "--listen: " + error);
        }
        // The silence the listener keeps before a request is that of the relays' line.
        comm::LineTiming silence;
        if (const auto paced = relays.front()->CurrentFaultPlan().lineSpeed) {
            silence.baud = paced->baud;
        }
        const sim::Handle lineEnd =
            relays.size() == 1 ? relays.front()->OpenFarEnd(error) : line.OpenFarEnd(error);
        if (lineEnd == sim::kNoHandle) {
            context.err << "mzr simulate: " << error << "\n";
            return kExitBadInput;
        }
        listener = std::make_unique<sim::NetListener>(*url, lineEnd, silence);
        if (!listener->Start()) {
            context.err << "mzr simulate: " << listener->Error() << "\n";
            return kExitBadInput;
        }
    }
    if (!devicePath.empty()) {
        context.out << devicePath << std::endl;
    }
    if (listener) {
        context.out << comm::LinkUrlText(listener->Url()) << std::endl;
    }
    {
        std::lock_guard lock(errLock);
        context.err << "mzr simulate: " << relays.front()->Profile().model
                    << (relays.size() == 1 ? " at address " : " at addresses ");
        for (std::size_t i = 0; i < relays.size(); ++i) {
            context.err << (i == 0 ? "" : ",") << unsigned{relays[i]->Profile().slaveAddress};
        }
        if (!devicePath.empty()) {
            context.err << " on " << devicePath << (listener ? " and" : "");
        }
        if (listener) {
            context.err << " at " << comm::LinkUrlText(listener->Url())
                        << " (one master at a time)";
        }
        context.err << "; stop with Ctrl-C\n";
    }
    while (!signals.Raised()) {
        std::this_thread::sleep_for(kSignalPoll);
    }
    if (listener) {
        listener->Stop();
    }
    line.Stop();
    std::size_t requests = 0;
    for (auto& relay : relays) {
        relay->Stop();
        requests = std::max(requests, relay->RequestsReceived());
    }
    context.err << "mzr simulate: stopped after " << requests << " requests\n";
    return kExitOk;
}

}  // namespace mzr::cli
