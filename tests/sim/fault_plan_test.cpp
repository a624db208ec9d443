/*
 * Checks fault plans as plain values, with no thread, clock or line. ReplySegments takes a plan,
 * the request's index, the finished reply and the settings block's register count, and its timed
 * byte segments are compared with golden frames. Faults that act while the reply is being built,
 * such as an exception code or another model name, show up in ReplyOptionsFor instead.
 * ParseFaultPlan is checked apart from both, from command-line text to plan or error message. The
 * tests share only constants, so they can run in any order.
 */
#include "sim/fault_plan.h"

#include <gtest/gtest.h>

#include "comm/check_frame.h"
#include "golden_frames.h"

namespace mzr::sim {
namespace {

using test::Bytes;

// MZR-A01's settings block, which the stray echo names.
constexpr std::uint16_t kBlock = 26;

// Coil 2000 switched on at slave 1, echoed.
const Bytes kCoilEcho = {0x01, 0x05, 0x07, 0xD0, 0xFF, 0x00, 0x8C, 0xB7};

// Works on a copy, so the golden constants passed in stay as they are for the other tests. The
// result stands for two frames sent with no silence between them, which is why the stray cases
// expect one segment and not two.
Bytes Joined(const Bytes& first, const Bytes& second) {
    Bytes both = first;
    both.insert(both.end(), second.begin(), second.end());
    return both;
}

// Takes the half-open range from `from` up to but not including `to`: Part(echo, 4, 8) is the last
// four of eight bytes. Callers must keep from <= to <= bytes.size(), since the iterators are not
// checked.
Bytes Part(const Bytes& bytes, std::size_t from, std::size_t to) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(from),
            bytes.begin() + static_cast<std::ptrdiff_t>(to)};
}

TEST(FaultPlanTest, EachFaultShapesTheReplyIntoItsSegments) {
    const Bytes& echo = test::kDownloadReply;  // 8 bytes
    const Bytes& busy = test::kBusyReply;      // 5 bytes
    // Pins the exact noise, three bytes set directly before the reply, so the 8-byte echo becomes
    // an 11-byte segment.
    Bytes noisy = {0x00, 0xFF, 0x00};
    noisy.insert(noisy.end(), echo.begin(), echo.end());
    // Each segment is a time in milliseconds and the bytes sent then; an empty list means nothing
    // is sent. The cut of a split or gap falls at half the length, rounded down: 8 bytes give 4
    // and 4, 5 bytes give 2 and 3. The exception and wrong-model rows expect the reply unchanged,
    // because those faults have already had their effect by the time segments are made.
    const struct {
        const char* what;
        FaultPlan plan;
        Bytes reply;
        std::vector<Segment> segments;
    } cases[] = {
        {"none", FaultPlan::None(), echo, {{0, echo}}},
        {"silent", FaultPlan::Silent(), echo, {}},
        {"delay", FaultPlan::Delay(250), echo, {{250, echo}}},
        {"noise in the same burst", FaultPlan::Noise(), echo, {{0, noisy}}},
        {"split of 8 bytes",
         FaultPlan::Split(),
         echo,
         {{0, Part(echo, 0, 4)}, {20, Part(echo, 4, 8)}}},
        {"split of 5 bytes",
         FaultPlan::Split(),
         busy,
         {{0, Part(busy, 0, 2)}, {20, Part(busy, 2, 5)}}},
        {"gap", FaultPlan::Gap(), echo, {{0, Part(echo, 0, 4)}, {150, Part(echo, 4, 8)}}},
        {"exception: the handler made the reply", FaultPlan::Exception(6), busy, {{0, busy}}},
        {"wrong model: the handler made the reply", FaultPlan::WrongModel(), echo, {{0, echo}}},
        {"no reply to shape", FaultPlan::Split(), {}, {}},
        // The stray is the echo of a 26-register write at 4000, the very frame of the
        // download's own echo: in one burst with the device check's reply.
        {"stray before the reply",
         FaultPlan::StrayBefore(),
         test::kDeviceCheckReply,
         {{0, Joined(echo, test::kDeviceCheckReply)}}},
        {"stray after the reply",
         FaultPlan::StrayAfter(),
         test::kDeviceCheckReply,
         {{0, Joined(test::kDeviceCheckReply, echo)}}},
        {"late echo of a write", FaultPlan::LateEcho(), echo, {{0, echo}, {250, echo}}},
        {"late echo of a coil write",
         FaultPlan::LateEcho(40),
         kCoilEcho,
         {{0, kCoilEcho}, {40, kCoilEcho}}},
        {"a read is answered once",
         FaultPlan::LateEcho(),
         test::kDeviceCheckReply,
         {{0, test::kDeviceCheckReply}}},
        {"an exception to a write is no echo", FaultPlan::LateEcho(), busy, {{0, busy}}},
    };
    for (const auto& c : cases) {
        // Index 0 is the first request. kBlock matters to the stray rows: 26 is 0x1A, the register
        // count inside kDownloadReply, so a different block would give another echo and another
        // CRC.
        EXPECT_EQ(ReplySegments(c.plan, 0, c.reply, kBlock), c.segments) << c.what;
    }
}

TEST(FaultPlanTest, PlanForTheFirstRequestsOnlyLetsTheRestThrough) {
    // Indices count from 0, so ForFirst(2) covers requests 0 and 1, and request 2 is the first to
    // be answered normally.
    const FaultPlan silentTwice = FaultPlan::Silent().ForFirst(2);
    EXPECT_TRUE(ReplySegments(silentTwice, 0, test::kDownloadReply, kBlock).empty());
    EXPECT_TRUE(ReplySegments(silentTwice, 1, test::kDownloadReply, kBlock).empty());
    EXPECT_EQ(ReplySegments(silentTwice, 2, test::kDownloadReply, kBlock),
              (std::vector<Segment>{{0, test::kDownloadReply}}));

    // The same limit has to hold for the options as for the segments, or a busy relay would go on
    // refusing after its first request.
    const FaultPlan busyOnce = FaultPlan::Exception(6).ForFirst(1);
    EXPECT_EQ(ReplyOptionsFor(busyOnce, 0).exceptionCode, 6);
    EXPECT_EQ(ReplyOptionsFor(busyOnce, 1).exceptionCode, std::nullopt);
    // A plan without ForFirst has no end, so it still applies at index 5. A plan that only changes
    // timing leaves the reported model unset.
    EXPECT_EQ(ReplyOptionsFor(FaultPlan::WrongModel("MZR-B01"), 5).reportedModel, "MZR-B01");
    EXPECT_EQ(ReplyOptionsFor(FaultPlan::Delay(10), 0).reportedModel, std::nullopt);
}

TEST(FaultPlanTest, TheStrayIsTheEchoOfAWriteOfTheRelaysOwnSettingsBlock) {
    EXPECT_EQ(SettingsWriteEcho(1, 26), test::kDownloadReply);
    // Slave 2, 40 registers (MZR-AB01): 02 10 0F A0 00 28, CRC worked out bitwise C3 12.
    EXPECT_EQ(SettingsWriteEcho(2, 40), (Bytes{0x02, 0x10, 0x0F, 0xA0, 0x00, 0x28, 0xC3, 0x12}));
    // It carries the address of the relay that answers.
    Bytes fromSlave7 = test::kDeviceCheckReply;
    // Only the address byte changes, so the CRC of this reply no longer matches. That does not
    // matter here, as the test looks only at the bytes after the reply.
    fromSlave7[0] = 7;
    const auto segments = ReplySegments(FaultPlan::StrayAfter(), 0, fromSlave7, 26);
    // Stops the test here if the count is wrong, because segments[0] is read next.
    ASSERT_EQ(segments.size(), 1U);
    // The reply is 45 bytes long (3 of header, 40 of data, 2 of CRC), so the stray is bytes 45 to
    // 52 of the segment.
    EXPECT_EQ(Part(segments[0].bytes, fromSlave7.size(), segments[0].bytes.size()),
              SettingsWriteEcho(7, 26));
}

TEST(FaultPlanTest, NoiseInFrontOfAnyReplyFailsTheMastersCrcCheck) {
    // The braced list holds copies and lives until the loop ends, so the reference stays valid
    // even for the frame that a function returns.
    for (const Bytes& reply : {test::kDeviceCheckReply, test::kDownloadReply, test::kBusyReply,
                               test::UploadReplyAfterDownload()}) {
        // Shows that the frame passes before the noise is added, so the failure below can come
        // only from the noise.
        ASSERT_TRUE(comm::CheckFrame(reply));
        const auto segments = ReplySegments(FaultPlan::Noise(), 0, reply, kBlock);
        ASSERT_EQ(segments.size(), 1U);
        EXPECT_FALSE(comm::CheckFrame(segments[0].bytes));
    }
}

TEST(FaultPlanTest, ParsesTheCommandLineForms) {
    std::string error;
    // Captures `error` by reference, so each call writes its message to the one string that the
    // refusal loop inspects.
    const auto parse = [&](const char* text) { return ParseFaultPlan(text, error); };

    EXPECT_EQ(parse("none")->kind, FaultKind::kNone);
    EXPECT_EQ(parse("silent")->kind, FaultKind::kSilent);
    EXPECT_EQ(parse("noise")->kind, FaultKind::kNoise);
    EXPECT_EQ(parse("split")->kind, FaultKind::kSplit);
    EXPECT_EQ(parse("gap")->kind, FaultKind::kGap);
    EXPECT_EQ(parse("delay:250")->delayMs, 250);
    // Zero is a valid delay and keeps its own kind; it does not turn into "none".
    EXPECT_EQ(parse("delay:0")->kind, FaultKind::kDelay);
    EXPECT_EQ(parse("exception:6")->exceptionCode, 6);
    // The highest code accepted here; 12 is among the refused texts below.
    EXPECT_EQ(parse("exception:11")->exceptionCode, 11);
    EXPECT_EQ(parse("wrong-model")->otherModel, "MZR-X00");
    EXPECT_EQ(parse("wrong-model:MZR-B01")->otherModel, "MZR-B01");
    // A forged name or version may hold escape sequences: how a master shows them is tested.
    EXPECT_EQ(parse("wrong-model:\x1b]0;X\x07")->otherModel, "\x1b]0;X\x07");
    // ESC, [, 8 and A make four characters, the length a version must have: "1.0" with three and
    // "1.000" with five are refused below.
    const auto version = parse("wrong-version:\x1b[8A");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->kind, FaultKind::kWrongVersion);
    EXPECT_EQ(ReplyOptionsFor(*version, 0).reportedVersion, "\x1b[8A");
    EXPECT_EQ(parse("stray-before")->kind, FaultKind::kStrayBefore);
    EXPECT_EQ(parse("stray-after")->kind, FaultKind::kStrayAfter);
    // Without a number the default applies, but a colon with nothing after it is refused below.
    EXPECT_EQ(parse("late-echo")->lateEchoMs, kDefaultLateEchoMs);
    EXPECT_EQ(parse("late-echo:1200")->lateEchoMs, 1200);
    const auto kept = parse("keeps-other:1=99");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->kind, FaultKind::kKeepsOther);
    EXPECT_EQ(kept->keptRegister, 1);
    EXPECT_EQ(kept->keptValue, 99);
    EXPECT_EQ(ReplyOptionsFor(*kept, 0).keptRegister,
              (std::pair<std::uint16_t, std::uint16_t>(1, 99)));

    // Mostly near misses of valid forms: a number just past its limit, an argument missing or
    // given where none is taken, the wrong case, or a value such as 65536 that does not fit a
    // 16-bit register.
    for (const char* bad : {"",
                            "bogus",
                            "delay",
                            "delay:",
                            "delay:-5",
                            "delay:60001",
                            "delay:1.5",
                            "exception:0",
                            "exception:12",
                            "exception:busy",
                            "wrong-model:",
                            "wrong-model:MZR-ABCDEFGH",
                            "wrong-version",
                            "wrong-version:1.0",
                            "wrong-version:1.000",
                            "noise:3",
                            "SILENT",
                            "stray-after:2",
                            "late-echo:",
                            "late-echo:-1",
                            "late-echo:60001",
                            "keeps-other",
                            "keeps-other:1",
                            "keeps-other:=5",
                            "keeps-other:100=1",
                            "keeps-other:1=65536"}) {
        // Without this, the message left by the previous text would satisfy the check that this
        // one set its own.
        error.clear();
        EXPECT_EQ(parse(bad), std::nullopt) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace mzr::sim
