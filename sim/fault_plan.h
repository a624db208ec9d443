#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "comm/frame.h"
#include "sim/line_timing.h"
#include "sim/relay_handler.h"

namespace mzr::sim {

// How the relay misbehaves, chosen by a test or on the command line.
enum class FaultKind : std::uint8_t {
    kNone,
    kSilent,      // no reply at all
    kDelay,       // the reply after delayMs
    kException,   // an exception reply with exceptionCode instead of the normal one
    kNoise,       // garbage bytes in front of the reply, in the same burst: the CRC fails
    kSplit,       // the reply in two parts kSplitPauseMs apart: still one burst for the master
    kGap,         // the reply in two parts kGapPauseMs apart: two bursts, both fail the CRC
    kWrongModel,  // the device check names otherModel
    // The device check gives otherVersion as the firmware version: four bytes of any kind, so
    // that a test can forge one with escape sequences and see how a master shows it.
    kWrongVersion,
    // A stray frame in the same burst as the reply, in front of it or behind it: the echo of
    // a write of the relay's settings block, with a valid CRC (what a master that takes the
    // first frame of the right shape would take for the echo of its own download).
    kStrayBefore,
    kStrayAfter,
    // The reply to a write (function 5 or 16) sent a second time, lateEchoMs after the first.
    kLateEcho,
    // A write of the settings block is echoed as taken, but the relay keeps keptValue in
    // register keptRegister of the block (an offset from 4000) instead of what was written:
    // what only a read-back after the download can find.
    kKeepsOther,
};

inline constexpr const char* kDefaultOtherModel = "MZR-X00";

// A master sends its next request within milliseconds of a reply; at line speed the next
// device check and its 45-byte reply take 29 ms, a 26-register write and its echo 38 ms. A
// duplicate 250 ms after the first echo therefore lands after the master's next request,
// alone in a burst of its own (over the 100 ms of silence), and well inside the 1000 ms the
// master waits for a device check, so it arrives while that request is still outstanding.
inline constexpr int kDefaultLateEchoMs = 250;

struct FaultPlan {
    FaultKind kind = FaultKind::kNone;
    int delayMs = 0;
    std::uint8_t exceptionCode = comm::kExceptionSlaveDeviceBusy;
    std::string otherModel = kDefaultOtherModel;
    std::string otherVersion;
    int lateEchoMs = kDefaultLateEchoMs;
    std::uint16_t keptRegister = 0;
    std::uint16_t keptValue = 0;
    // The fault hits only the first K requests to this relay after the plan was set, and the
    // relay answers normally after that, so that a test can show a re-send succeeding. Empty:
    // every request.
    std::optional<std::size_t> firstRequests;
    // Every reply, faulty or not, goes out as it would on this line: after the request's wire
    // time and the silence before a reply, byte by byte at the line's character time, so
    // that timings are real. Empty: each reply at once.
    std::optional<LineTiming> lineSpeed;
    // A request that starts within 3.5 characters of silence after the relay's own last byte is
    // ignored, as a relay that keeps the line's rule strictly takes it for the tail of its own
    // frame (the relay counts it either way: PtyRelay::RequestsTooSoon). Off: the relay, like
    // many, starts listening anew as soon as its reply is out. The tests keep it on, so that a
    // master that does not wait the silence fails them; `mzr simulate` has it off unless asked.
    bool strictSilence = true;

    static FaultPlan None() { return {}; }
    static FaultPlan Silent() { return Of(FaultKind::kSilent); }
    static FaultPlan Delay(int ms);
    static FaultPlan Exception(std::uint8_t code = comm::kExceptionSlaveDeviceBusy);
    static FaultPlan Noise() { return Of(FaultKind::kNoise); }
    static FaultPlan Split() { return Of(FaultKind::kSplit); }
    static FaultPlan Gap() { return Of(FaultKind::kGap); }
    static FaultPlan WrongModel(std::string model = kDefaultOtherModel);
    static FaultPlan WrongVersion(std::string version);
    static FaultPlan StrayBefore() { return Of(FaultKind::kStrayBefore); }
    static FaultPlan StrayAfter() { return Of(FaultKind::kStrayAfter); }
    static FaultPlan LateEcho(int ms = kDefaultLateEchoMs);
    static FaultPlan KeepsOther(std::uint16_t blockRegister, std::uint16_t value);

    FaultPlan& ForFirst(std::size_t requests) {
        firstRequests = requests;
        return *this;
    }
    FaultPlan& AtLineSpeed(LineTiming line = {}) {
        lineSpeed = line;
        return *this;
    }
    FaultPlan& Lenient() {
        strictSilence = false;
        return *this;
    }

  private:
    static FaultPlan Of(FaultKind kind) {
        FaultPlan plan;
        plan.kind = kind;
        return plan;
    }
};

// The master ends a burst after 100 ms without a byte: a pause of 20 ms keeps both parts in
// one burst, one of 150 ms makes two.
inline constexpr int kSplitPauseMs = 20;
inline constexpr int kGapPauseMs = 150;

// Sent in front of a reply by the noise fault. A valid frame keeps a valid CRC behind a prefix
// only when the prefix leaves the CRC register at its start value 0xFFFF; these three bytes
// leave it at 0x3030, so noise followed by any reply fails the check.
inline constexpr std::array<std::uint8_t, 3> kNoiseBytes = {0x00, 0xFF, 0x00};

// Where the relay keeps its settings block: a download writes it with function 16 from here.
inline constexpr std::uint16_t kSettingsBlockStart = 4000;

// The echo of a write of `registers` registers from kSettingsBlockStart by `slave`: slave, 16,
// start high and low, count high and low, CRC low and high (8 bytes). The stray faults send it.
std::vector<std::uint8_t> SettingsWriteEcho(std::uint8_t slave, std::uint16_t registers);

// One piece of a reply: waitMs of silence after the previous piece (or after the request),
// then the bytes. Line-speed pacing comes on top (ScheduleReply).
struct Segment {
    int waitMs = 0;
    std::vector<std::uint8_t> bytes;

    friend bool operator==(const Segment&, const Segment&) = default;
};

// Whether the plan's fault hits the request with this index (0 for the first request after
// the plan was set).
bool FaultApplies(const FaultPlan& plan, std::size_t requestIndex);

// What the handler must answer or keep differently for that request: an exception, another
// model, or another value in one register of a settings write.
ReplyOptions ReplyOptionsFor(const FaultPlan& plan, std::size_t requestIndex);

// How the fault shapes the reply to that request, as a pure function: its pieces and the
// pauses between them. Empty for no reply. `blockRegisters` is the size of the relay's
// settings block, which a stray echo names.
std::vector<Segment> ReplySegments(const FaultPlan& plan, std::size_t requestIndex,
                                   std::span<const std::uint8_t> reply,
                                   std::uint16_t blockRegisters);

// A plan from its command-line text: "none", "silent", "delay:MS", "exception:CODE",
// "noise", "split", "gap", "wrong-model", "wrong-model:NAME", "wrong-version:V",
// "stray-before", "stray-after", "late-echo", "late-echo:MS" or "keeps-other:K=V". NAME and V
// may hold any byte but zero (which would end the string early): a forged name is the point. Empty,
// with `error` set, for anything else.
std::optional<FaultPlan> ParseFaultPlan(std::string_view text, std::string& error);

}  // namespace mzr::sim
