/*
 * Decides how a simulated relay's reply goes wrong, from a fault written as text to the timed
 * bursts put on the line. ParseFaultPlan turns the text into a plan through the FaultPlan
 * factories. For a request the plan then acts in two places: ReplyOptionsFor alters what the reply
 * says, before it is built, and ReplySegments alters how the finished bytes are sent. Both ask
 * FaultApplies, so they must be given the same request index to agree on whether the fault is on.
 */
#include "sim/fault_plan.h"

#include <algorithm>
#include <utility>

#include "comm/crc16.h"
#include "comm/device_identity.h"
#include "text/parse_int.h"

namespace mzr::sim {
namespace {

// 1..11: the codes of the Modbus application protocol that libmodbus can send.
constexpr int kFirstExceptionCode = 1;
constexpr int kLastExceptionCode = 11;
// A minute: longer than any master waits, short enough that a typo does not hang a test.
constexpr int kMaxDelayMs = 60'000;

// The reply cut in two at its middle, the second part `pauseMs` after the first.
std::vector<Segment> Halves(std::span<const std::uint8_t> reply, int pauseMs) {
    // An odd length puts the extra byte in the second part: 7 bytes split into 3 and 4.
    const std::size_t half = reply.size() / 2;
    return {{0, {reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(half)}},
            {pauseMs, {reply.begin() + static_cast<std::ptrdiff_t>(half), reply.end()}}};
}

// Byte 1 of a Modbus reply is the function code. An exception reply has the high bit set there
// (0x90 for 0x10), so it does not count as an echo.
bool IsWriteEcho(std::span<const std::uint8_t> reply) {
    constexpr auto kCoil = static_cast<std::uint8_t>(comm::FunctionCode::kWriteSingleCoil);
    constexpr auto kRegisters =
        static_cast<std::uint8_t>(comm::FunctionCode::kWriteMultipleRegisters);
    return reply.size() > 1 && (reply[1] == kCoil || reply[1] == kRegisters);
}

// One burst of the reply and the stray echo of the relay's own address, in the plan's order.
// Both frames keep their CRC, so a master that ends a frame by its length finds two valid
// frames, and one that waits for silence finds a burst whose last two bytes are not the CRC
// of the rest.
Segment WithStray(const FaultPlan& plan, std::span<const std::uint8_t> reply,
                  std::uint16_t blockRegisters) {
    // Reading reply[0] relies on ReplySegments having returned early for an empty reply.
    const std::vector<std::uint8_t> stray = SettingsWriteEcho(reply[0], blockRegisters);
    Segment burst;
    if (plan.kind == FaultKind::kStrayBefore) {
        burst.bytes = stray;
        burst.bytes.insert(burst.bytes.end(), reply.begin(), reply.end());
    } else {
        burst.bytes.assign(reply.begin(), reply.end());
        burst.bytes.insert(burst.bytes.end(), stray.begin(), stray.end());
    }
    return burst;
}

// Expects a reply that is not empty and a fault that applies. An empty result means that nothing
// is sent; kinds that leave the switch by break get the reply unchanged, in one burst without
// delay.
std::vector<Segment> FaultySegments(const FaultPlan& plan, std::span<const std::uint8_t> reply,
                                    std::uint16_t blockRegisters) {
    switch (plan.kind) {
        case FaultKind::kSilent:
            return {};
        case FaultKind::kDelay:
            return {{plan.delayMs, {reply.begin(), reply.end()}}};
        case FaultKind::kNoise: {
            // The noise and the reply share one segment, so no pause tells the master where the
            // frame begins.
            Segment burst{0, {kNoiseBytes.begin(), kNoiseBytes.end()}};
            burst.bytes.insert(burst.bytes.end(), reply.begin(), reply.end());
            return {burst};
        }
        case FaultKind::kSplit:
            return Halves(reply, kSplitPauseMs);
        case FaultKind::kGap:
            return Halves(reply, kGapPauseMs);
        case FaultKind::kStrayBefore:
        case FaultKind::kStrayAfter:
            return {WithStray(plan, reply, blockRegisters)};
        case FaultKind::kLateEcho:
            // Both segments carry the same bytes, so the second is a valid frame too, arriving
            // when the master may already be waiting for another answer.
            if (IsWriteEcho(reply)) {
                return {{0, {reply.begin(), reply.end()}},
                        {plan.lateEchoMs, {reply.begin(), reply.end()}}};
            }
            break;  // a read is answered once
        case FaultKind::kNone:
        case FaultKind::kException:     // the handler made the exception reply
        case FaultKind::kWrongModel:    // the handler put the other model in the reply
        case FaultKind::kWrongVersion:  // and the other version
        case FaultKind::kKeepsOther:    // the handler kept the other value; the echo is true
            break;
    }
    return {{0, {reply.begin(), reply.end()}}};
}

}  // namespace

// A negative delay becomes 0. The upper limit is checked in ParseFaultPlan alone, so a caller in
// code may ask for longer.
FaultPlan FaultPlan::Delay(int ms) {
    FaultPlan plan = Of(FaultKind::kDelay);
    plan.delayMs = std::max(ms, 0);
    return plan;
}

FaultPlan FaultPlan::Exception(std::uint8_t code) {
    FaultPlan plan = Of(FaultKind::kException);
    plan.exceptionCode = code;
    return plan;
}

FaultPlan FaultPlan::WrongModel(std::string model) {
    FaultPlan plan = Of(FaultKind::kWrongModel);
    plan.otherModel = std::move(model);
    return plan;
}

FaultPlan FaultPlan::WrongVersion(std::string version) {
    FaultPlan plan = Of(FaultKind::kWrongVersion);
    plan.otherVersion = std::move(version);
    return plan;
}

FaultPlan FaultPlan::LateEcho(int ms) {
    FaultPlan plan = Of(FaultKind::kLateEcho);
    plan.lateEchoMs = std::max(ms, 0);
    return plan;
}

FaultPlan FaultPlan::KeepsOther(std::uint16_t blockRegister, std::uint16_t value) {
    FaultPlan plan = Of(FaultKind::kKeepsOther);
    plan.keptRegister = blockRegister;
    plan.keptValue = value;
    return plan;
}

// Builds the 8-byte answer to a write of several registers: address, function, start and count,
// then the CRC. The 16-bit fields go high byte first, so a count of 300 (0x012C) is sent as 01 2C.
std::vector<std::uint8_t> SettingsWriteEcho(std::uint8_t slave, std::uint16_t registers) {
    std::vector<std::uint8_t> echo = {
        slave,
        static_cast<std::uint8_t>(comm::FunctionCode::kWriteMultipleRegisters),
        static_cast<std::uint8_t>(kSettingsBlockStart >> 8),
        static_cast<std::uint8_t>(kSettingsBlockStart & 0xFF),
        static_cast<std::uint8_t>(registers >> 8),
        static_cast<std::uint8_t>(registers & 0xFF)};
    // Taken while the frame holds just its first six bytes; the CRC must not cover itself.
    const comm::CrcBytes crc = comm::ModbusCrc(echo);
    echo.push_back(crc.first);
    echo.push_back(crc.second);
    return echo;
}

// The index counts from 0: with firstRequests at 2, requests 0 and 1 are faulty and request 2 is
// answered properly. When it is unset, the fault lasts for every request.
bool FaultApplies(const FaultPlan& plan, std::size_t requestIndex) {
    return plan.kind != FaultKind::kNone &&
           (!plan.firstRequests || requestIndex < *plan.firstRequests);
}

// Covers the four kinds that change the reply's content. For the others the options stay at their
// defaults, and the fault shows up in ReplySegments instead.
ReplyOptions ReplyOptionsFor(const FaultPlan& plan, std::size_t requestIndex) {
    ReplyOptions options;
    if (!FaultApplies(plan, requestIndex)) {
        return options;
    }
    if (plan.kind == FaultKind::kException) {
        options.exceptionCode = plan.exceptionCode;
    } else if (plan.kind == FaultKind::kWrongModel) {
        options.reportedModel = plan.otherModel;
    } else if (plan.kind == FaultKind::kWrongVersion) {
        options.reportedVersion = plan.otherVersion;
    } else if (plan.kind == FaultKind::kKeepsOther) {
        options.keptRegister = std::pair(plan.keptRegister, plan.keptValue);
    }
    return options;
}

// No reply gives no segments, whatever the plan: a fault never makes the relay speak where it
// would have kept quiet.
std::vector<Segment> ReplySegments(const FaultPlan& plan, std::size_t requestIndex,
                                   std::span<const std::uint8_t> reply,
                                   std::uint16_t blockRegisters) {
    if (reply.empty()) {
        return {};
    }
    if (!FaultApplies(plan, requestIndex)) {
        return {{0, {reply.begin(), reply.end()}}};
    }
    return FaultySegments(plan, reply, blockRegisters);
}

// Splits at the first colon, so "keeps-other:3=7" gives the name "keeps-other" and the argument
// "3=7", and later colons stay in the argument. On failure the result is empty and error says what
// was expected.
std::optional<FaultPlan> ParseFaultPlan(std::string_view text, std::string& error) {
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    // A plain view and a flag rather than an optional view: GCC 12 at -O2 warns that the
    // optional's payload may be read uninitialised.
    const bool hasArgument = colon != std::string_view::npos;
    // "late-echo" and "late-echo:" both end up with an empty argument; only the flag tells a value
    // left out, which selects the default, from one left blank.
    const std::string_view argument = hasArgument ? text.substr(colon + 1) : std::string_view{};

    struct Simple {
        std::string_view name;
        FaultPlan (*make)();
    };
    static constexpr Simple kSimple[] = {
        {"none", &FaultPlan::None},
        {"silent", &FaultPlan::Silent},
        {"noise", &FaultPlan::Noise},
        {"split", &FaultPlan::Split},
        {"gap", &FaultPlan::Gap},
        {"stray-before", &FaultPlan::StrayBefore},
        {"stray-after", &FaultPlan::StrayAfter},
    };
    for (const Simple& simple : kSimple) {
        if (name == simple.name) {
            // A value is refused rather than ignored, so "silent:5" does not pass for a timed
            // fault.
            if (hasArgument) {
                error = "fault '" + std::string(name) + "' takes no value";
                return std::nullopt;
            }
            return simple.make();
        }
    }
    if (name == "delay") {
        if (const auto ms = text::ParseBoundedInt(argument, 0, kMaxDelayMs)) {
            return FaultPlan::Delay(*ms);
        }
        error = "fault 'delay:MS' needs a delay of 0.." + std::to_string(kMaxDelayMs) + " ms";
        return std::nullopt;
    }
    if (name == "late-echo") {
        if (!hasArgument) {
            return FaultPlan::LateEcho();
        }
        if (const auto ms = text::ParseBoundedInt(argument, 0, kMaxDelayMs)) {
            return FaultPlan::LateEcho(*ms);
        }
        error = "fault 'late-echo:MS' needs a delay of 0.." + std::to_string(kMaxDelayMs) + " ms";
        return std::nullopt;
    }
    if (name == "exception") {
        if (const auto code =
                text::ParseBoundedInt(argument, kFirstExceptionCode, kLastExceptionCode)) {
            // The range check above keeps the code within 1..11, so the cast to one byte loses
            // nothing.
            return FaultPlan::Exception(static_cast<std::uint8_t>(*code));
        }
        error = "fault 'exception:CODE' needs an exception code of 1..11 (6 = busy)";
        return std::nullopt;
    }
    if (name == "wrong-model") {
        // The default stands in only when there is no colon. "wrong-model:" gives an empty name,
        // which is refused below.
        const std::string model(hasArgument ? argument : std::string_view(kDefaultOtherModel));
        if (model.empty() || model.size() > comm::kMaxModelChars ||
            model.find('\0') != std::string::npos) {
            error = "fault 'wrong-model:NAME' needs a name of 1..11 bytes, none of them zero";
            return std::nullopt;
        }
        return FaultPlan::WrongModel(model);
    }
    if (name == "wrong-version") {
        // The length must match exactly; a shorter version is not padded, nor a longer one cut.
        if (argument.size() != comm::kVersionChars ||
            argument.find('\0') != std::string_view::npos) {
            error = "fault 'wrong-version:V' needs a version of 4 bytes, none of them zero";
            return std::nullopt;
        }
        return FaultPlan::WrongVersion(std::string(argument));
    }
    if (name == "keeps-other") {
        const std::size_t equals = argument.find('=');
        const auto kept =
            equals == std::string_view::npos
                ? std::nullopt
                : text::ParseBoundedInt(argument.substr(0, equals), 0, kMaxBlockRegisters - 1);
        // The value is parsed only after a good register. Without '=' the position is npos, and
        // adding 1 would wrap to 0 and read the whole argument as the value.
        const auto value =
            kept ? text::ParseBoundedInt(argument.substr(equals + 1), 0, 0xFFFF) : std::nullopt;
        if (kept && value) {
            // Both numbers were bounded to what 16 bits hold, the value by 0xFFFF, so the casts
            // keep them whole.
            return FaultPlan::KeepsOther(static_cast<std::uint16_t>(*kept),
                                         static_cast<std::uint16_t>(*value));
        }
        error =
            "fault 'keeps-other:K=V' needs a register K of the settings block (0 for "
            "4000) and a value V of 0..65535";
        return std::nullopt;
    }
    // Quotes the whole text, argument included, and lists the forms by hand: a new fault name has
    // to be added here as well.
    error = "unknown fault '" + std::string(text) +
            "'; expected silent, delay:MS, exception:CODE, noise, split, gap, "
            "wrong-model[:NAME], wrong-version:V, stray-before, stray-after, late-echo[:MS] or "
            "keeps-other:K=V";
    return std::nullopt;
}

}  // namespace mzr::sim
