/*
 * Feeds whole Modbus RTU request frames straight to a RelayHandler and compares its answers byte
 * for byte, with no line or timing involved. A request goes in as bytes and comes back as a reply,
 * an exception frame or no value at all, which stands for silence. The handler works on the
 * RegisterImage it was built with, so the tests seed that image before a request and look at its
 * values and counters afterwards. The frames carry their CRC as written-out bytes: whoever changes
 * a field must also recompute the last two bytes, or the relay stays silent.
 */
#include "sim/relay_handler.h"

#include <gtest/gtest.h>

#include "comm/check_frame.h"
#include "comm/device_identity.h"
#include "comm/reply_view.h"
#include "golden_frames.h"
#include "sim/register_image.h"

namespace mzr::sim {
namespace {

using test::Bytes;

// Gives each test a fresh image and a handler on it, so counters start at zero and nothing written
// by one test reaches the next.
class RelayHandlerTest : public ::testing::Test {
  protected:
    // An empty optional means the relay sends nothing, which is different from an exception reply.
    // Options apply to this one call; left out, the relay answers without any override.
    std::optional<Bytes> Handle(const Bytes& request, const ReplyOptions& options = {}) {
        return handler.Handle(request, options);
    }

    // Must stay declared above the handler: members are built in declaration order, and the
    // handler is constructed from this image.
    RegisterImage image{test::A01Profile()};
    RelayHandler handler{image};
};

// The request reads 20 holding registers from address 0, so the reply has 3 header bytes, 40 data
// bytes and 2 CRC bytes, 45 in all.
TEST_F(RelayHandlerTest, AnswersTheDeviceCheckWithModelStringAndVersion) {
    EXPECT_EQ(Handle(test::kDeviceCheck), test::kDeviceCheckReply);
}

// One download has to show in three places: the echo to the master, the image's download block
// with its counter, and the input registers the upload reads. Comparing all three catches a
// handler that echoes the write without storing it.
TEST_F(RelayHandlerTest, EchoesADownloadAndMirrorsItForTheUpload) {
    EXPECT_EQ(Handle(test::DownloadRequest()), test::kDownloadReply);
    EXPECT_EQ(image.DownloadBlock(), test::DownloadWords());
    EXPECT_EQ(image.Downloads(), 1U);
    EXPECT_EQ(Handle(test::kUploadRequest), test::UploadReplyAfterDownload());
}

TEST_F(RelayHandlerTest, ServesMeasurementsStateFlagsAndFaultRecordFromTheImage) {
    // Fewer values than the map holds are accepted: two of the 11 measurements here, and two of
    // the 12 fault registers below.
    const std::uint16_t measurements[] = {1500, 42};
    ASSERT_TRUE(image.SetMeasurements(measurements));
    image.SetStateFlags(0x0003, 0x0100);
    const std::uint16_t fault[] = {7, 0x1234};
    ASSERT_TRUE(image.SetFaultRecord(fault));

    // Address 0x03E8 is 1000, where the measurements begin. The reply counts 4 data bytes, high
    // byte first: 1500 is 05 DC and 42 is 00 2A.
    EXPECT_EQ(Handle({0x01, 0x04, 0x03, 0xE8, 0x00, 0x02, 0xF1, 0xBB}),
              (Bytes{0x01, 0x04, 0x04, 0x05, 0xDC, 0x00, 0x2A, 0xBB, 0x6D}));
    // Address 0x044C is 1100; both state flag words come back in the order they were set.
    EXPECT_EQ(Handle({0x01, 0x04, 0x04, 0x4C, 0x00, 0x02, 0xB1, 0x2C}),
              (Bytes{0x01, 0x04, 0x04, 0x00, 0x03, 0x01, 0x00, 0x0A, 0x14}));
    // Address 0x0514 is 1300, the start of the fault record.
    EXPECT_EQ(Handle({0x01, 0x04, 0x05, 0x14, 0x00, 0x02, 0x31, 0x03}),
              (Bytes{0x01, 0x04, 0x04, 0x00, 0x07, 0x12, 0x34, 0x47, 0x32}));
}

// Coil 0x07D0 is 2000, and FF 00 is the Modbus value for on. A successful coil write is answered
// with the request itself, so the echo alone proves little; the image and a second read show that
// the flags were cleared.
TEST_F(RelayHandlerTest, RemoteResetCoilClearsTheStateFlags) {
    image.SetStateFlags(0x0003, 0x0100);
    const Bytes reset = {0x01, 0x05, 0x07, 0xD0, 0xFF, 0x00, 0x8C, 0xB7};
    EXPECT_EQ(Handle(reset), reset);
    EXPECT_EQ(image.StateFlags(), (std::array<std::uint16_t, 2>{0, 0}));
    EXPECT_EQ(image.RemoteResets(), 1U);
    EXPECT_EQ(Handle({0x01, 0x04, 0x04, 0x4C, 0x00, 0x02, 0xB1, 0x2C}),
              (Bytes{0x01, 0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0xFB, 0x84}));
}

// Coil 0x07D1 is 2001, next to the reset coil. Three registers are set, yet the whole record of 12
// is compared with zeros, so its length is checked as well.
TEST_F(RelayHandlerTest, FaultClearCoilZeroesTheFaultRecord) {
    const std::uint16_t fault[] = {7, 0x1234, 99};
    ASSERT_TRUE(image.SetFaultRecord(fault));
    const Bytes clear = {0x01, 0x05, 0x07, 0xD1, 0xFF, 0x00, 0xDD, 0x77};
    EXPECT_EQ(Handle(clear), clear);
    EXPECT_EQ(image.FaultRecord(), std::vector<std::uint16_t>(12, 0));
    EXPECT_EQ(image.FaultClears(), 1U);
}

// The value 00 00 is legal, so it gets an echo and not exception 3. These coils are commands: only
// switching one on acts, hence the flag stays and the reset is not counted.
TEST_F(RelayHandlerTest, CoilSwitchedOffIsEchoedAndDoesNothing) {
    image.SetStateFlags(0x0003, 0);
    const Bytes off = {0x01, 0x05, 0x07, 0xD0, 0x00, 0x00, 0xCD, 0x47};
    EXPECT_EQ(Handle(off), off);
    EXPECT_EQ(image.StateFlags()[0], 0x0003);
    EXPECT_EQ(image.RemoteResets(), 0U);
}

// A refused request and the exact exception frame expected for it. That frame holds the slave
// address, the function with its top bit set, the exception code and the CRC: function 0x03
// refused for its address becomes 01 83 02 and two CRC bytes.
struct Refusal {
    const char* what;
    Bytes request;
    Bytes reply;
};

// The address cases sit right at the edges of the map. Measurements start at 1000 and there are
// 11, so the last is 1010; asking for 12 reaches 1011 and the whole read is refused, not
// shortened. A download must start at 4000 and carry exactly 26 registers.
class RelayHandlerRefusalTest : public ::testing::TestWithParam<Refusal> {};

// Exception 2 for every address the map does not hold, 1 for functions the relay does not
// serve, 3 where libmodbus finds the quantity or value illegal before it looks at the address.
INSTANTIATE_TEST_SUITE_P(
    Requests, RelayHandlerRefusalTest,
    ::testing::Values(Refusal{"holding register after the device check",
                              {0x01, 0x03, 0x00, 0x14, 0x00, 0x01, 0xC4, 0x0E},
                              {0x01, 0x83, 0x02, 0xC0, 0xF1}},
                      Refusal{"device check one register too long",
                              {0x01, 0x03, 0x00, 0x00, 0x00, 0x15, 0x84, 0x05},
                              {0x01, 0x83, 0x02, 0xC0, 0xF1}},
                      Refusal{"download block read one past its end",
                              {0x01, 0x03, 0x0F, 0xA0, 0x00, 0x1B, 0x06, 0xF7},
                              {0x01, 0x83, 0x02, 0xC0, 0xF1}},
                      Refusal{"measurements one past M = 11",
                              {0x01, 0x04, 0x03, 0xE8, 0x00, 0x0C, 0x70, 0x7F},
                              {0x01, 0x84, 0x02, 0xC2, 0xC1}},
                      Refusal{"fault record one past F = 12",
                              {0x01, 0x04, 0x05, 0x14, 0x00, 0x0D, 0x71, 0x07},
                              {0x01, 0x84, 0x02, 0xC2, 0xC1}},
                      Refusal{"input register just after the state flags",
                              {0x01, 0x04, 0x04, 0x4E, 0x00, 0x01, 0x50, 0xED},
                              {0x01, 0x84, 0x02, 0xC2, 0xC1}},
                      Refusal{"download address in the input table",
                              {0x01, 0x04, 0x0F, 0xA0, 0x00, 0x01, 0x32, 0xFC},
                              {0x01, 0x84, 0x02, 0xC2, 0xC1}},
                      Refusal{"coil after the two command coils",
                              {0x01, 0x05, 0x07, 0xD2, 0xFF, 0x00, 0x2D, 0x77},
                              {0x01, 0x85, 0x02, 0xC3, 0x51}},
                      Refusal{
                          "download of 25 registers instead of N = 26",
                          {0x01, 0x10, 0x0F, 0xA0, 0x00, 0x19, 0x32, 0x01, 0x00, 0x01, 0x01, 0x01,
                           0x02, 0x01, 0x03, 0x01, 0x04, 0x01, 0x05, 0x01, 0x06, 0x01, 0x07, 0x01,
                           0x08, 0x01, 0x09, 0x01, 0x0A, 0x01, 0x0B, 0x01, 0x0C, 0x01, 0x0D, 0x01,
                           0x0E, 0x01, 0x0F, 0x01, 0x10, 0x01, 0x11, 0x01, 0x12, 0x01, 0x13, 0x01,
                           0x14, 0x01, 0x15, 0x01, 0x16, 0x01, 0x17, 0x01, 0x18, 0x69, 0x10},
                          {0x01, 0x90, 0x02, 0xCD, 0xC1}},
                      Refusal{"write inside the download block but not at its start",
                              {0x01, 0x10, 0x0F, 0xA1, 0x00, 0x01, 0x02, 0x00, 0x07, 0x01, 0xE3},
                              {0x01, 0x90, 0x02, 0xCD, 0xC1}},
                      Refusal{"read of no registers",
                              {0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x45, 0xCA},
                              {0x01, 0x83, 0x03, 0x01, 0x31}},
                      Refusal{"write of no registers",
                              {0x01, 0x10, 0x0F, 0xA0, 0x00, 0x00, 0x00, 0x7F, 0x51},
                              {0x01, 0x90, 0x03, 0x0C, 0x01}},
                      Refusal{"coil value neither on nor off",
                              {0x01, 0x05, 0x07, 0xD0, 0x12, 0x34, 0xC0, 0x30},
                              {0x01, 0x85, 0x03, 0x02, 0x91}},
                      Refusal{"write single register, a function the relay lacks",
                              {0x01, 0x06, 0x0F, 0xA0, 0x00, 0x01, 0x4B, 0x3C},
                              {0x01, 0x86, 0x01, 0x83, 0xA0}},
                      Refusal{"read coils, a function the relay lacks",
                              {0x01, 0x01, 0x07, 0xD0, 0x00, 0x02, 0xBD, 0x46},
                              {0x01, 0x81, 0x01, 0x81, 0x90}},
                      // Functions whose request libmodbus has no length for: it read four bytes
                      // of them, found no CRC there and stayed silent.
                      Refusal{"diagnostics (8), echo of 0x1234",
                              {0x01, 0x08, 0x00, 0x00, 0x12, 0x34, 0xED, 0x7C},
                              {0x01, 0x88, 0x01, 0x87, 0xC0}},
                      Refusal{"read FIFO queue (24)",
                              {0x01, 0x18, 0x04, 0xDE, 0x03, 0x47},
                              {0x01, 0x98, 0x01, 0x8A, 0x00}},
                      Refusal{"read device identification (43 / 14)",
                              {0x01, 0x2B, 0x0E, 0x01, 0x00, 0x70, 0x77},
                              {0x01, 0xAB, 0x01, 0x9E, 0xF0}},
                      Refusal{"report server id (17), two bytes and the CRC",
                              {0x01, 0x11, 0xC0, 0x2C},
                              {0x01, 0x91, 0x01, 0x8C, 0x50}},
                      // A served function in a frame longer than its fields: the CRC holds
                      // over all nine bytes, so it is one frame, and not a read of 20.
                      Refusal{"device check with a byte too many",
                              {0x01, 0x03, 0x00, 0x00, 0x00, 0x14, 0x00, 0x04, 0xF3},
                              {0x01, 0x83, 0x03, 0x01, 0x31}}));

// Image and handler are built anew for each case, so the counters speak for that request alone.
// Their sum is zero only if no download, reset or fault clear was counted.
TEST_P(RelayHandlerRefusalTest, AnswersWithTheException) {
    RegisterImage image(test::A01Profile());
    RelayHandler handler(image);
    EXPECT_EQ(handler.Handle(GetParam().request), GetParam().reply) << GetParam().what;
    EXPECT_EQ(image.Downloads() + image.RemoteResets() + image.FaultClears(), 0U)
        << GetParam().what << ": a refused request changed the image";
}

// These frames must get no value back, not an exception, since on a shared line an answer would
// collide with another slave's or reply to something that was no request. Function 0x83 at the
// relay's own address shows the difference: its top bit marks a reply, so it is not refused as an
// unknown function.
TEST_F(RelayHandlerTest, StaysSilentForFramesNotMeantForIt) {
    const struct {
        const char* what;
        Bytes request;
    } cases[] = {
        {"another slave", {0x02, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xF6}},
        {"another slave's exception", {0x02, 0x83, 0x02, 0x30, 0xF1}},
        {"a reply's exception bit at this address", {0x01, 0x83, 0x02, 0xC0, 0xF1}},
        {"broadcast", {0x00, 0x03, 0x00, 0x00, 0x00, 0x14, 0x44, 0x14}},
        {"bad CRC", {0x01, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xC6}},
        {"cut short", {0x01, 0x03, 0x00, 0x00, 0x00}},
        {"empty", {}},
    };
    // One handler serves all cases in turn, so state left behind by an ignored frame would show in
    // the device check that follows it.
    for (const auto& c : cases) {
        EXPECT_EQ(Handle(c.request), std::nullopt) << c.what;
        // libmodbus expects another slave's reply after a request to it; the next request to
        // this relay must not be taken for that reply.
        EXPECT_EQ(Handle(test::kDeviceCheck), test::kDeviceCheckReply) << "after " << c.what;
    }
}

// The usual device check is addressed to slave 1, so a relay at address 7 stays silent. The same
// read sent to 7, with its own CRC, is answered, and the reply must carry 7 as well.
TEST(RelayHandlerAddressTest, AnswersAtItsOwnAddressOnly) {
    RelayProfile profile = test::A01Profile();
    profile.slaveAddress = 7;
    RegisterImage image(profile);
    RelayHandler handler(image);

    EXPECT_EQ(handler.Handle(test::kDeviceCheck), std::nullopt);
    const auto reply = handler.Handle(Bytes{0x07, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xA3});
    ASSERT_TRUE(reply);
    EXPECT_TRUE(comm::CheckFrame(*reply));
    EXPECT_EQ((*reply)[0], 7);
    EXPECT_TRUE(comm::ModelMatches(comm::ReplyView(*reply), "MZR-A01", 7));
}

// The forced exception takes the place of normal handling for any function tried here: the
// download's 0x10 comes back as 0x90 with code 6. The write must not reach the image either, so
// the counter and all 26 registers are still zero.
TEST_F(RelayHandlerTest, ExceptionOptionAnswersBusyAndWritesNothing) {
    ReplyOptions busy;
    busy.exceptionCode = 6;
    EXPECT_EQ(Handle(test::kDeviceCheck, busy), test::kBusyReply);
    EXPECT_EQ(Handle(test::DownloadRequest(), busy), (Bytes{0x01, 0x90, 0x06, 0xCC, 0x02}));
    EXPECT_EQ(image.Downloads(), 0U);
    EXPECT_EQ(image.DownloadBlock(), std::vector<std::uint16_t>(26, 0));
}

// The override touches the model in the device check reply and nothing else, so the download is
// echoed as usual. The last check, made without options, shows that the handler does not remember
// the other model.
TEST_F(RelayHandlerTest, ReportedModelReplacesOnlyTheDeviceCheck) {
    ReplyOptions other;
    other.reportedModel = "MZR-X00";
    EXPECT_EQ(Handle(test::kDeviceCheck, other), test::kWrongModelReply);
    EXPECT_EQ(Handle(test::DownloadRequest(), other), test::kDownloadReply);
    EXPECT_EQ(Handle(test::kDeviceCheck), test::kDeviceCheckReply);
}

TEST(RelayHandlerModelTest, ReportedModelFillsAllElevenCharactersSoNoMasterMistakesIt) {
    // A master of a 7-character model sees "MZR-A01" in registers 1..7 of a relay that says
    // "MZR-A01X"; only an 11-character compare tells them apart, and the relay writes all 11.
    RegisterImage image(test::A01Profile());
    RelayHandler handler(image);
    ReplyOptions other;
    // Exactly 11 characters, so a relay that wrote only the 7 of its own model would drop the last
    // four and fail the comparison.
    other.reportedModel = "MZR-A01XYZW";
    const auto reply = handler.Handle(test::kDeviceCheck, other);
    ASSERT_TRUE(reply);
    // Reads the model back at the full 11 characters. The version is checked too, because a model
    // written past its field could spoil what follows it.
    const auto identity = comm::ReadDeviceIdentity(comm::ReplyView(*reply), 11);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->modelString, "MZR-A01XYZW");
    EXPECT_EQ(identity->firmwareVersion, "1.00");
}

}  // namespace
}  // namespace mzr::sim
