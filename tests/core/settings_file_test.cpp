// The settings file: MZR-A01's bytes worked out by hand, the report text's length prefixes,
// and reading as all or nothing, with a message that says what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "doc/settings_file.h"
#include "models/model_catalogue.h"

namespace mzr::doc {
namespace {

using Bytes = std::vector<std::uint8_t>;

const models::ModelDescription& A01() {
    return models::MzrA01Description();
}

pages::SettingsRecord InitialA01() {
    return pages::SettingsRecord::Initial(A01());
}

// Initial MZR-A01 settings and an empty report, laid out from the payload table: the type,
// then 140 bytes, then the empty text's one length byte.
//   T/S n: contact (int), reset 0 (int), delay 0.0 (double) for contacts 1, 2, 3, 1, 1
//   frequency 1 ("60"), phaseCtRatio 5, iocrMode 2 ("DT"), iocrPickup 50 (0x32),
//   iocrDtTime 0.04 = 0x3FA47AE147AE147B, tocrCurve 6 ("KVI"), tocrPickup 5.0 =
//   0x4014000000000000, tocrTimeDial 10.0 = 0x4024000000000000, tocrDtTime 0.04,
//   modbusAddress 1, baudRate 6 ("19200")
const Bytes kInitialA01 = {
    0x01, 0x00, 0x00, 0x00,                          // type 1
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // T/S 1
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //
    0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // T/S 2
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //
    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // T/S 3
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // T/S 4
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // T/S 5
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //
    0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,  // 60 Hz, CT 5
    0x02, 0x00, 0x00, 0x00, 0x32, 0x00, 0x00, 0x00,  // DT, 50 A
    0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0xA4, 0x3F,  // 0.04 s
    0x06, 0x00, 0x00, 0x00,                          // KVI
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x40,  // 5.0 A
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40,  // dial 10.0
    0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0xA4, 0x3F,  // 0.04 s
    0x01, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00,  // address 1, 19200
    0x00,                                            // empty report
};

Bytes WithText(Bytes file, const Bytes& archivedText) {
    file.pop_back();  // the empty report's length byte
    file.insert(file.end(), archivedText.begin(), archivedText.end());
    return file;
}

SettingsDocument ReadGood(const Bytes& bytes) {
    auto result = ReadSettingsFile(bytes);
    if (const auto* error = std::get_if<FileError>(&result)) {
        ADD_FAILURE() << error->what;
        return {};
    }
    return std::get<SettingsDocument>(std::move(result));
}

std::string ReadError(const Bytes& bytes) {
    const auto result = ReadSettingsFile(bytes);
    const auto* error = std::get_if<FileError>(&result);
    return error ? error->what : "(read without error)";
}

TEST(SettingsFile, InitialA01IsTheHandWorkedBytes) {
    ASSERT_EQ(kInitialA01.size(), 145U);
    EXPECT_EQ(PayloadSize(A01()), 140U);
    EXPECT_EQ(WriteSettingsFile(1, InitialA01(), ""), kInitialA01);

    const SettingsDocument document = ReadGood(kInitialA01);
    EXPECT_EQ(document.type, 1);
    EXPECT_EQ(document.model, &A01());
    EXPECT_EQ(document.record, InitialA01());
    EXPECT_EQ(document.reportTextUtf8, "");
}

TEST(SettingsFile, ChangedSettingsAndKoreanTextRoundTrip) {
    pages::SettingsRecord record = InitialA01();
    ASSERT_TRUE(record.Set(*A01().FindField("tocrPickup"), 6.5));
    ASSERT_TRUE(record.Set(*A01().FindField("tsContact[5]"), std::int32_t{0}));
    const std::string text = "TYPE : MZR-A01\r\n각도 30˚\r\n";
    const Bytes file = WriteSettingsFile(A01(), record, text);

    const SettingsDocument document = ReadGood(file);
    EXPECT_EQ(document.record, record);
    EXPECT_EQ(document.reportTextUtf8, text);
    // "TYPE : MZR-A01\r\n" is 16 bytes; "각도" and "˚" are two bytes each in CP949:
    // 16 + 4 + 3 (" 30") + 2 + 2 ("\r\n") = 27.
    EXPECT_EQ(file[4 + 140], 27);
}

TEST(SettingsFile, ALongReportTakesTheSixteenBitPrefix) {
    const std::string text(300, 'x');
    const Bytes file = WriteSettingsFile(1, InitialA01(), text);
    ASSERT_EQ(file.size(), 4 + 140 + 3 + 300U);
    // 300 = 0x012C: the escape byte, then the length low byte first.
    EXPECT_EQ(file[144], 0xFF);
    EXPECT_EQ(file[145], 0x2C);
    EXPECT_EQ(file[146], 0x01);
    EXPECT_EQ(ReadGood(file).reportTextUtf8, text);
}

TEST(SettingsFile, ThirtyTwoAndSixtyFourBitPrefixesReadBack) {
    const Bytes prefix32 = {0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c'};
    const Bytes prefix64 = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 'a',  'b',  'c'};
    EXPECT_EQ(ReadGood(WithText(kInitialA01, prefix32)).reportTextUtf8, "abc");
    EXPECT_EQ(ReadGood(WithText(kInitialA01, prefix64)).reportTextUtf8, "abc");
}

TEST(SettingsFile, FourZeroBytesAreADocumentWithNoModel) {
    const Bytes file = {0, 0, 0, 0};
    EXPECT_EQ(WriteSettingsFile(0, {}, ""), file);
    const SettingsDocument document = ReadGood(file);
    EXPECT_EQ(document.type, 0);
    EXPECT_EQ(document.model, nullptr);
    EXPECT_EQ(document.record.Size(), 0U);
}

Bytes Patched(Bytes file, std::size_t offset, std::uint8_t value) {
    file[offset] = value;
    return file;
}

// The int at `offset` as -1.
Bytes AllOnes(Bytes file, std::size_t offset) {
    std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(offset), 4, 0xFF);
    return file;
}

Bytes Cut(const Bytes& file, std::size_t size) {
    return {file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)};
}

// Every broken file gives only its error; nothing of it is ever handed out.
TEST(SettingsFile, BrokenFilesAreRefusedWithWhatIsWrong) {
    // T/S 3's contact is the first int of the third 16-byte group: 4 + 32 = 36.
    const std::size_t tsContact3 = 36;
    struct Case {
        const char* what;
        Bytes bytes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "the file is empty"},
        {"type cut short", {1, 0}, "the file ends after 2 of the 4 bytes of the relay type number"},
        {"type 42", Patched(kInitialA01, 0, 42),
         "relay type 42 is not known (the types are 1 to 17, 0 for no model)"},
        {"type -1",
         {0xFF, 0xFF, 0xFF, 0xFF},
         "relay type -1 is not known (the types are 1 to 17, 0 for no model)"},
        {"payload cut short", Cut(kInitialA01, 100),
         "the file ends after 96 of 140 payload bytes of MZR-A01"},
        {"no report text", Cut(kInitialA01, 144), "the file ends before the report text"},
        {"list index past its list", Patched(kInitialA01, tsContact3, 9),
         "tsContact[3] is 9, outside its list of 4 entries"},
        {"negative list index", AllOnes(kInitialA01, tsContact3),
         "tsContact[3] is -1, outside its list of 4 entries"},
        {"text longer than the file", WithText(kInitialA01, {5, 'a', 'b'}),
         "the report text announces 5 bytes but only 2 follow"},
        {"wide-character text", WithText(kInitialA01, {0xFF, 0xFE, 0xFF, 0x01, 'a', 0}),
         "the report text is stored as a wide-character string, which this program never "
         "writes"},
        {"bytes after the text", WithText(kInitialA01, {0, 0, 0}),
         "2 unexpected bytes follow the report text"},
        {"bytes after a no-model file",
         {0, 0, 0, 0, 7},
         "1 unexpected byte follows the type number of a file with no model"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadError(c.bytes), c.message) << c.what;
    }
}

}  // namespace
}  // namespace mzr::doc
