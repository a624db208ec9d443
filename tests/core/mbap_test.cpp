#include "comm/mbap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mzr::comm {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The device check to slave 1 (function 3, 20 registers from 0) and its RTU frame.
const Bytes kCheckRtu = {0x01, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xC5};

// A reply of one register, 42, as a gateway sends it for transaction `id`, unit 1:
// id, protocol 0, length 5 (unit, function, byte count, two data bytes), unit, PDU.
Bytes ReplyAdu(std::uint16_t id, std::uint8_t unit = 0x01) {
    return {static_cast<std::uint8_t>(id >> 8),
            static_cast<std::uint8_t>(id),
            0x00,
            0x00,
            0x00,
            0x05,
            unit,
            0x03,
            0x02,
            0x00,
            0x2A};
}
// The same reply on the serial line: 01 03 02 00 2A and its CRC, low byte first.
const Bytes kReplyRtu = {0x01, 0x03, 0x02, 0x00, 0x2A, 0x39, 0x9B};

TEST(Mbap, RequestLosesItsCrcAndGainsTheHeader) {
    const auto adu = MbapFromRtu(kCheckRtu, 0x1234);
    ASSERT_TRUE(adu);
    EXPECT_EQ(*adu,
              (Bytes{0x12, 0x34, 0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0x00, 0x00, 0x00, 0x14}));
    EXPECT_FALSE(MbapFromRtu(Bytes{0x01, 0x45, 0xC5}, 1)) << "no function code";
    EXPECT_FALSE(MbapFromRtu(Bytes(257, 0x01), 1)) << "a PDU of 254 bytes";
    EXPECT_TRUE(MbapFromRtu(Bytes(256, 0x01), 1)) << "a PDU of 253 bytes";
}

TEST(Mbap, ReplyGainsOurCrc) {
    EXPECT_EQ(RtuFromPdu(0x01, Bytes{0x03, 0x02, 0x00, 0x2A}), kReplyRtu);
    // An exception reply: 11 90 06 and its CRC.
    EXPECT_EQ(RtuFromPdu(0x11, Bytes{0x90, 0x06}), (Bytes{0x11, 0x90, 0x06, 0xCD, 0xC7}));
}

TEST(Mbap, StreamReaderCutsByLengthWhateverTheReads) {
    Bytes stream = ReplyAdu(1);
    const Bytes second = ReplyAdu(2);
    stream.insert(stream.end(), second.begin(), second.end());
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        MbapStreamReader reader;
        std::string error;
        std::vector<MbapAdu> adus;
        reader.Append(std::span(stream).first(cut));
        while (auto adu = reader.Next(error)) {
            adus.push_back(*adu);
        }
        reader.Append(std::span(stream).subspan(cut));
        while (auto adu = reader.Next(error)) {
            adus.push_back(*adu);
        }
        ASSERT_EQ(adus.size(), 2U) << "cut at " << cut;
        EXPECT_TRUE(error.empty());
        EXPECT_EQ(adus[0].transactionId, 1);
        EXPECT_EQ(adus[1].transactionId, 2);
        EXPECT_EQ(adus[1].unit, 1);
        EXPECT_EQ(adus[1].pdu, (Bytes{0x03, 0x02, 0x00, 0x2A}));
        EXPECT_EQ(reader.Pending(), 0U);
    }
}

TEST(Mbap, StreamReaderRefusesHeadersThatAreNoModbusTcp) {
    const Bytes bad[] = {
        {0x00, 0x01, 0x00, 0x01, 0x00, 0x05, 0x01, 0x03, 0x02, 0x00, 0x2A},  // protocol 1
        {0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x01},                          // no function
        {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0x01},                          // 254-byte PDU
        // An RTU reply on a stream taken for Modbus TCP.
        kReplyRtu,
    };
    for (const Bytes& bytes : bad) {
        MbapStreamReader reader;
        std::string error;
        reader.Append(bytes);
        reader.Append(ReplyAdu(1));
        EXPECT_FALSE(reader.Next(error));
        EXPECT_NE(error.find("not a Modbus TCP header"), std::string::npos) << error;
        std::string again;
        EXPECT_FALSE(reader.Next(again)) << "nothing after a broken header";
    }
}

TEST(Mbap, ClientMatchesTheTransactionOfTheLastRequest) {
    MbapClient client;
    std::string note;
    const auto first = client.Request(kCheckRtu, note);
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)[0], 0x00);
    EXPECT_EQ((*first)[1], 0x01);
    EXPECT_NE(note.find("00 01 00 00 00 06 01"), std::string::npos) << note;
    const auto second = client.Request(kCheckRtu, note);
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)[1], 0x02);

    // A late reply to the first request is dropped and traced; the second's goes on as RTU.
    Bytes bytes = ReplyAdu(1);
    const Bytes current = ReplyAdu(2);
    bytes.insert(bytes.end(), current.begin(), current.end());
    auto received = client.OnBytes(bytes);
    EXPECT_FALSE(received.failure);
    ASSERT_EQ(received.frames.size(), 1U);
    EXPECT_EQ(received.frames[0], kReplyRtu);
    ASSERT_EQ(received.notes.size(), 2U);
    EXPECT_NE(received.notes[0].find("dropped, a reply to transaction 1"), std::string::npos)
        << received.notes[0];

    // The same reply again: the request was answered, so it is dropped, not a second reply.
    received = client.OnBytes(ReplyAdu(2));
    EXPECT_TRUE(received.frames.empty());
    EXPECT_FALSE(received.failure);
    EXPECT_NE(received.notes.at(0).find("already answered"), std::string::npos);
}

TEST(Mbap, ClientDropsAnotherUnitAndFailsOnAnIdNeverSent) {
    MbapClient client;
    std::string note;
    ASSERT_TRUE(client.Request(kCheckRtu, note));
    auto received = client.OnBytes(ReplyAdu(1, 0x02));
    EXPECT_TRUE(received.frames.empty());
    EXPECT_FALSE(received.failure);
    EXPECT_NE(received.notes.at(0).find("unit 2"), std::string::npos);

    received = client.OnBytes(ReplyAdu(7));
    EXPECT_TRUE(received.frames.empty());
    ASSERT_TRUE(received.failure);
    EXPECT_NE(received.failure->find("answered transaction 1 with transaction 7"),
              std::string::npos)
        << *received.failure;

    // A reply before any request is never one of ours either.
    MbapClient fresh;
    EXPECT_TRUE(fresh.OnBytes(ReplyAdu(0)).failure);
}

TEST(Mbap, ClientIdsWrapAroundAndStartAgainAtReset) {
    MbapClient client;
    std::string note;
    for (int i = 0; i < 0x10000; ++i) {
        ASSERT_TRUE(client.Request(kCheckRtu, note));
    }
    // 65536 requests: the last one carried id 0, and every id has been sent.
    auto received = client.OnBytes(ReplyAdu(0));
    ASSERT_EQ(received.frames.size(), 1U);
    client.Reset();
    const auto adu = client.Request(kCheckRtu, note);
    ASSERT_TRUE(adu);
    EXPECT_EQ((*adu)[1], 0x01);
}

}  // namespace
}  // namespace mzr::comm
