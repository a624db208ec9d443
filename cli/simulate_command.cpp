#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/relay_catalogue.h"
#include "app/relay_line_sizes.h"
#include "arguments.h"
#include "command.h"
#include "models/model_catalogue.h"
#include "run.h"
#include "sim/fault_plan.h"
#include "sim/pty_relay.h"
#include "sim/relay_profile.h"
#include "stop_signals.h"

namespace mzr::cli {
namespace {

// How often the command looks for a stop signal: short enough that Ctrl-C feels immediate.
constexpr auto kSignalPoll = std::chrono::milliseconds(50);

// --fault-count: how many requests the fault hits before the relay answers normally.
constexpr int kMaxFaultCount = 1'000'000;

struct BadOptions {
    std::string text;
};

constexpr std::array<OperandHelp, 1> kOperands = {{
    {"MODEL",
     "a model string in any case, a type number 1..17 or an MZR-TH variant (MZR-TH05); with "
     "--model-chars and --registers also a model the catalogue does not know"},
}};
constexpr std::array<OptionHelp, 11> kOptions = {{
    {"--model-chars", "C", "answer the device check with the model string in C registers, 1..11"},
    {"--registers", "N", "serve a settings block of N registers, 1..100"},
    {"--address", "N", "answer as slave address N, 1..247 (default 1)"},
    {"--version", "V", "the firmware version, 4 characters (default 1.00)"},
    {"--link", "PATH", "also make PATH a symbolic link to the pseudo-terminal"},
    {"--fault", "FAULT",
     "misbehave: silent, delay:MS, exception:CODE, noise, split, gap, wrong-model[:NAME], "
     "stray-before, stray-after, late-echo[:MS] (README: \"The virtual relay\")"},
    {"--fault-count", "K", "misbehave for the first K requests only, then answer normally"},
    {"--line-speed", "", "hold every reply back by its wire time at 19200 baud"},
    {"--state", "W,W", "preset the state flags, registers 1100 and 1101"},
    {"--measurements", "V,...", "preset the measurements from register 1000 on"},
    {"--fault-record", "V,...", "preset the fault record from register 1300 on"},
}};
constexpr std::array<std::string_view, 3> kExamples = {
    "mzr simulate MZR-A01 --link /tmp/relay",
    "mzr simulate 10 --address 3 --fault delay:1200 --fault-count 2",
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
                      sizes->registerCount};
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
    if (const auto text = arguments.Value("--address")) {
        const auto address = ParseInt(*text, 1, 247);
        if (!address) {
            throw BadOptions{"--address must be a slave address in 1..247, not '" + *text + "'"};
        }
        profile.slaveAddress = static_cast<std::uint8_t>(*address);
    }
    profile.version = arguments.Value("--version").value_or(profile.version);
    if (const auto problem = sim::ProfileError(profile)) {
        throw BadOptions{*problem};
    }
    return profile;
}

sim::FaultPlan PlanFrom(const Arguments& arguments, const sim::RelayProfile& profile) {
    sim::FaultPlan plan;
    if (const auto text = arguments.Value("--fault")) {
        std::string error;
        const auto parsed = sim::ParseFaultPlan(*text, error);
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
        plan.AtLineSpeed();
    }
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

// --trace: every request and what the relay sent back, in hex.
void TraceExchange(std::ostream& err, const sim::PtyRelay::Exchange& exchange) {
    err << "RX " << exchange.request.size() << " B:" << Hex(exchange.request) << "\n";
    if (exchange.reply.empty()) {
        err << "TX none\n";
    }
    for (const sim::Segment& segment : exchange.reply) {
        err << "TX " << segment.bytes.size() << " B after " << segment.waitMs
            << " ms:" << Hex(segment.bytes) << "\n";
    }
    err.flush();
}

}  // namespace

extern const CommandHelp kSimulateHelp = {
    .synopsis =
        "simulate MODEL [--model-chars C --registers N] [--address N]\n"
        "           [--version V] [--link PATH] [--line-speed]\n"
        "           [--fault silent|delay:MS|exception:CODE|noise|split|gap|\n"
        "           wrong-model[:NAME]|stray-before|stray-after|late-echo[:MS]]\n"
        "           [--fault-count K]\n"
        "           [--state W,W] [--measurements V,...] [--fault-record V,...]",
    .summary =
        "run a virtual relay on a pseudo-terminal until interrupted; its first line on "
        "stdout is the device a master opens",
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
    std::optional<sim::PtyRelay> relay;
    try {
        const sim::RelayProfile profile = ProfileFrom(*arguments);
        relay.emplace(profile, PlanFrom(*arguments, profile));
        ApplySetters(*arguments, *relay);
    } catch (const BadOptions& bad) {
        return UsageError(context, "mzr simulate: ", bad.text);
    }

    // The relay's thread traces while this one waits; the lock keeps their lines apart.
    std::mutex errLock;
    if (context.trace) {
        relay->SetObserver([&](const sim::PtyRelay::Exchange& exchange) {
            std::lock_guard lock(errLock);
            TraceExchange(context.err, exchange);
        });
    }
    const StopSignals signals;
    if (!relay->Start(arguments->Value("--link").value_or(""))) {
        context.err << "mzr simulate: " << relay->Error() << "\n";
        return kExitBadInput;
    }
    context.out << relay->DevicePath() << std::endl;
    {
        std::lock_guard lock(errLock);
        context.err << "mzr simulate: " << relay->Profile().model << " at address "
                    << unsigned{relay->Profile().slaveAddress} << " on " << relay->DevicePath()
                    << "; stop with Ctrl-C\n";
    }
    while (!signals.Raised()) {
        std::this_thread::sleep_for(kSignalPoll);
    }
    relay->Stop();
    context.err << "mzr simulate: stopped after " << relay->RequestsReceived() << " requests\n";
    return kExitOk;
}

}  // namespace mzr::cli
