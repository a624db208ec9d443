// The settings file's building blocks: little-endian values, archived strings with all four
// length prefixes, and the CP949 text of the report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/archived_string.h"
#include "doc/byte_stream.h"
#include "doc/cp949.h"
#include "doc/cp949_system.h"

namespace mzr::doc {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Archived(const Bytes& text) {
    ByteWriter writer;
    WriteArchivedString(writer, text);
    return writer.Take();
}

TEST(ByteStream, LittleEndianValuesRoundTrip) {
    ByteWriter writer;
    writer.WriteInt32(-2);
    writer.WriteInt16(-3);
    writer.WriteDouble(0.04);
    writer.WriteFloat(0.04F);
    // Worked out by hand: -2 and -3 in two's complement; 0.04 as IEEE double 0x3FA47AE147AE147B
    // and as single 0x3D23D70A, low byte first.
    EXPECT_EQ(writer.Bytes(), (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0x7B, 0x14, 0xAE, 0x47,
                                     0xE1, 0x7A, 0xA4, 0x3F, 0x0A, 0xD7, 0x23, 0x3D}));
    ByteReader reader(writer.Bytes());
    EXPECT_EQ(reader.ReadInt32(), -2);
    EXPECT_EQ(reader.ReadInt16(), -3);
    EXPECT_EQ(reader.ReadDouble(), 0.04);
    EXPECT_EQ(reader.ReadFloat(), 0.04F);
    EXPECT_EQ(reader.Remaining(), 0U);
    EXPECT_FALSE(reader.ReadUInt8());
}

TEST(ByteStream, AShortReadLeavesThePosition) {
    const Bytes three = {1, 2, 3};
    ByteReader reader(three);
    EXPECT_FALSE(reader.ReadInt32());
    EXPECT_EQ(reader.Position(), 0U);
    EXPECT_FALSE(reader.ReadBytes(4));
    EXPECT_EQ(reader.ReadUInt16(), 0x0201);
}

TEST(ArchivedString, WriterTakesTheShortestPrefix) {
    EXPECT_EQ(Archived({}), (Bytes{0x00}));
    EXPECT_EQ(Archived({'a', 'b'}), (Bytes{0x02, 'a', 'b'}));
    EXPECT_EQ(Archived(Bytes(254, 'x'))[0], 254);
    const Bytes at255 = Archived(Bytes(255, 'x'));
    EXPECT_EQ(Bytes(at255.begin(), at255.begin() + 3), (Bytes{0xFF, 0xFF, 0x00}));
    const Bytes at300 = Archived(Bytes(300, 'x'));
    EXPECT_EQ(at300.size(), 3U + 300U);
    EXPECT_EQ(Bytes(at300.begin(), at300.begin() + 3), (Bytes{0xFF, 0x2C, 0x01}));
    const Bytes at65534 = Archived(Bytes(65534, 'x'));
    EXPECT_EQ(Bytes(at65534.begin(), at65534.begin() + 7),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}));
}

TEST(ArchivedString, ReaderTakesAllFourPrefixes) {
    const struct {
        Bytes file;
        std::string text;
    } cases[] = {
        {{0x02, 'h', 'i'}, "hi"},
        {{0xFF, 0x02, 0x00, 'h', 'i'}, "hi"},
        {{0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 'h', 'i'}, "hi"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0, 'h', 'i'}, "hi"},
    };
    for (const auto& c : cases) {
        ByteReader reader(c.file);
        const auto result = ReadArchivedString(reader);
        ASSERT_TRUE(std::holds_alternative<Bytes>(result));
        const Bytes& bytes = std::get<Bytes>(result);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.text);
        EXPECT_EQ(reader.Remaining(), 0U);
    }
}

TEST(ArchivedString, BrokenPrefixesAreRefused) {
    const struct {
        Bytes file;
        const char* says;
    } cases[] = {
        {{}, "ends before the report text"},
        {{0xFF, 0x01}, "16-bit length"},
        {{0xFF, 0xFE, 0xFF, 0x02, 0x00, 'h', 0, 'i', 0}, "wide-character"},
        {{0xFF, 0xFF, 0xFF, 0x02}, "32-bit length"},
        {{0x05, 'a', 'b'}, "announces 5 bytes but only 2 follow"},
        // A 64-bit length of 2^63: refused before anything is allocated.
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0x80}, "announces"},
    };
    for (const auto& c : cases) {
        ByteReader reader(c.file);
        const auto result = ReadArchivedString(reader);
        ASSERT_TRUE(std::holds_alternative<ArchivedStringError>(result)) << c.says;
        EXPECT_NE(std::get<ArchivedStringError>(result).what.find(c.says), std::string::npos)
            << std::get<ArchivedStringError>(result).what;
    }
}

TEST(Cp949, KoreanTextAndSymbolsRoundTrip) {
    // 굴림체, and the angle sign and degree ring of the phasor texts.
    const std::string utf8 = "\xEA\xB5\xB4\xEB\xA6\xBC\xEC\xB2\xB4 \xE2\x88\xA0 \xCB\x9A";
    const Bytes cp949 = {0xB1, 0xBC, 0xB8, 0xB2, 0xC3, 0xBC, ' ', 0xA1, 0xD0, ' ', 0xA2, 0xAA};
    EXPECT_EQ(Utf8ToCp949(utf8), cp949);
    EXPECT_EQ(Cp949ToUtf8(cp949), utf8);
    EXPECT_EQ(Utf8ToCp949("REPORT\r\n"), (Bytes{'R', 'E', 'P', 'O', 'R', 'T', '\r', '\n'}));
}

// An ASCII text skips the system's converter; the converter gives the same bytes for every
// one of the 128 codes, NUL included, both ways.
TEST(Cp949, AsciiGoesThroughAsTheConverterWouldConvertIt) {
    std::string ascii;
    for (int code = 0; code < 0x80; ++code) {
        ascii += static_cast<char>(code);
    }
    const Bytes bytes(ascii.begin(), ascii.end());
    EXPECT_EQ(SystemUtf8ToCp949(ascii), bytes);
    EXPECT_EQ(SystemCp949ToUtf8(bytes), ascii);
    EXPECT_EQ(Utf8ToCp949(ascii), bytes);
    EXPECT_EQ(Cp949ToUtf8(bytes), ascii);
    EXPECT_TRUE(Utf8ToCp949("").empty());
    EXPECT_TRUE(Cp949ToUtf8(Bytes{}).empty());
    // One byte past ASCII, and the converter decides again.
    EXPECT_EQ(Cp949ToUtf8(Bytes{'a', 0x80}), "a\xEF\xBF\xBD");
}

TEST(Cp949, WhatCannotBeConvertedIsReplaced) {
    EXPECT_EQ(Utf8ToCp949("a\xF0\x9F\x98\x80"
                          "b"),
              (Bytes{'a', '?', 'b'}))
        << "an emoji";
    EXPECT_EQ(Cp949ToUtf8(Bytes{'a', 0xFF, 'b'}),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Cp949ToUtf8(Bytes{'a', 0xB1}), "a\xEF\xBF\xBD") << "cut in the middle";
}

// The same text gives the same bytes whichever conversion the platform has (iconv, or the
// Windows code page): a damaged report reads and saves alike on both.
TEST(Cp949, MalformedInputIsReplacedAlikeOnEveryPlatform) {
    struct Utf8Case {
        const char* utf8;
        Bytes cp949;
        const char* what;
    };
    const Utf8Case toCp949[] = {
        {"a\x80"
         "b",
         {'a', '?', 'b'},
         "a lone continuation byte"},
        {"a\xEA\xB5", {'a', '?'}, "a character cut short at the end"},
        {"\xEA\xB5\xB4\xFF\xEA\xB5\xB4",
         {0xB1, 0xBC, '?', 0xB1, 0xBC},
         "a byte that leads nothing"},
        {"\xC2\xA0", {'?'}, "a no-break space, which CP949 lacks"},
    };
    for (const Utf8Case& c : toCp949) {
        EXPECT_EQ(Utf8ToCp949(c.utf8), c.cp949) << c.what;
    }

    struct Cp949Case {
        Bytes cp949;
        const char* utf8;
        const char* what;
    };
    const Cp949Case toUtf8[] = {
        {{0xB1, 0x20, 'x'}, "\xEF\xBF\xBD x", "a lead byte before a blank"},
        {{0xB1, 0xBC, 0x80, 0xB1, 0xBC},
         "\xEA\xB5\xB4\xEF\xBF\xBD\xEA\xB5\xB4",
         "0x80 leads nothing"},
    };
    for (const Cp949Case& c : toUtf8) {
        EXPECT_EQ(Cp949ToUtf8(c.cp949), c.utf8) << c.what;
    }
}

}  // namespace
}  // namespace mzr::doc
