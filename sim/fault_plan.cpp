#include "sim/fault_plan.h"

#include <algorithm>
#include <utility>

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
    const std::size_t half = reply.size() / 2;
    return {{0, {reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(half)}},
            {pauseMs, {reply.begin() + static_cast<std::ptrdiff_t>(half), reply.end()}}};
}

std::vector<Segment> FaultySegments(const FaultPlan& plan, std::span<const std::uint8_t> reply) {
    switch (plan.kind) {
        case FaultKind::kSilent:
            return {};
        case FaultKind::kDelay:
            return {{plan.delayMs, {reply.begin(), reply.end()}}};
        case FaultKind::kNoise: {
            Segment burst{0, {kNoiseBytes.begin(), kNoiseBytes.end()}};
            burst.bytes.insert(burst.bytes.end(), reply.begin(), reply.end());
            return {burst};
        }
        case FaultKind::kSplit:
            return Halves(reply, kSplitPauseMs);
        case FaultKind::kGap:
            return Halves(reply, kGapPauseMs);
        case FaultKind::kNone:
        case FaultKind::kException:   // the handler made the exception reply
        case FaultKind::kWrongModel:  // the handler put the other model in the reply
            break;
    }
    return {{0, {reply.begin(), reply.end()}}};
}

// Each segment reaches the master when its last byte has crossed the line: the request's
// wire time, then the pauses and the wire time of every byte sent so far. The waits are the
// differences of those arrival times, so rounding to whole milliseconds happens once per
// segment and never adds up.
void AddWireTime(std::vector<Segment>& segments, std::size_t requestBytes) {
    std::size_t bytesSoFar = requestBytes;
    int pausesMs = 0;
    int previousArrivalMs = 0;
    for (Segment& segment : segments) {
        bytesSoFar += segment.bytes.size();
        pausesMs += segment.waitMs;
        const int arrivalMs = pausesMs + WireTimeMs(bytesSoFar);
        segment.waitMs = arrivalMs - previousArrivalMs;
        previousArrivalMs = arrivalMs;
    }
}

}  // namespace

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

int WireTimeMs(std::size_t bytes) {
    // bytes x 10 bits x 1000 ms / 19200 bits per second, rounded up.
    constexpr std::size_t kBitMsNumerator = kBitsPerByte * 1000;
    return static_cast<int>((bytes * kBitMsNumerator + kLineBaud - 1) / kLineBaud);
}

bool FaultApplies(const FaultPlan& plan, std::size_t requestIndex) {
    return plan.kind != FaultKind::kNone &&
           (!plan.firstRequests || requestIndex < *plan.firstRequests);
}

ReplyOptions ReplyOptionsFor(const FaultPlan& plan, std::size_t requestIndex) {
    ReplyOptions options;
    if (!FaultApplies(plan, requestIndex)) {
        return options;
    }
    if (plan.kind == FaultKind::kException) {
        options.exceptionCode = plan.exceptionCode;
    } else if (plan.kind == FaultKind::kWrongModel) {
        options.reportedModel = plan.otherModel;
    }
    return options;
}

std::vector<Segment> ReplySegments(const FaultPlan& plan, std::size_t requestIndex,
                                   std::span<const std::uint8_t> reply, std::size_t requestBytes) {
    if (reply.empty()) {
        return {};
    }
    std::vector<Segment> segments = FaultApplies(plan, requestIndex)
                                        ? FaultySegments(plan, reply)
                                        : std::vector<Segment>{{0, {reply.begin(), reply.end()}}};
    if (plan.lineSpeed) {
        AddWireTime(segments, requestBytes);
    }
    return segments;
}

std::optional<FaultPlan> ParseFaultPlan(std::string_view text, std::string& error) {
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    // A plain view and a flag rather than an optional view: GCC 12 at -O2 warns that the
    // optional's payload may be read uninitialised.
    const bool hasArgument = colon != std::string_view::npos;
    const std::string_view argument = hasArgument ? text.substr(colon + 1) : std::string_view{};

    struct Simple {
        std::string_view name;
        FaultPlan (*make)();
    };
    static constexpr Simple kSimple[] = {
        {"none", &FaultPlan::None},   {"silent", &FaultPlan::Silent}, {"noise", &FaultPlan::Noise},
        {"split", &FaultPlan::Split}, {"gap", &FaultPlan::Gap},
    };
    for (const Simple& simple : kSimple) {
        if (name == simple.name) {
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
    if (name == "exception") {
        if (const auto code =
                text::ParseBoundedInt(argument, kFirstExceptionCode, kLastExceptionCode)) {
            return FaultPlan::Exception(static_cast<std::uint8_t>(*code));
        }
        error = "fault 'exception:CODE' needs an exception code of 1..11 (6 = busy)";
        return std::nullopt;
    }
    if (name == "wrong-model") {
        const std::string model(hasArgument ? argument : std::string_view(kDefaultOtherModel));
        const bool printable =
            std::all_of(model.begin(), model.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
        if (model.empty() || model.size() > comm::kMaxModelChars || !printable) {
            error = "fault 'wrong-model:NAME' needs a name of 1..11 printable characters";
            return std::nullopt;
        }
        return FaultPlan::WrongModel(model);
    }
    error = "unknown fault '" + std::string(text) +
            "'; expected silent, delay:MS, exception:CODE, noise, split, gap or "
            "wrong-model[:NAME]";
    return std::nullopt;
}

}  // namespace mzr::sim
