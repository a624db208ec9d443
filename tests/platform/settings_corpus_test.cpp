// The corpus in tests/data, read as the program opens files: each good file gives its
// document, each broken one only its reason. The files are written by tests/data/make_corpus.py.
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/atomic_file.h"
#include "files/settings_document_file_qt.h"
#include "models/model_catalogue.h"

namespace mzr::platform {
namespace {

// The directory macro must expand to a string literal, since it is joined to the slash at compile
// time. Names are taken as Latin-1, which is enough for the plain ASCII names in the tables below.
QString CorpusPath(const char* name) {
    return QStringLiteral(MZR_TEST_DATA_DIR "/") + QString::fromLatin1(name);
}

struct CorpusFile {
    const char* name;
    // Empty for a good file; else the end of its error (after "PATH: ").
    const char* error;
};

// Each broken file has one defect, and its reason carries the numbers the reader worked with. A
// list of 4 entries has the indexes 0 to 3, so a stored 9 is refused. A length prefix of
// 1073741824 with nothing behind it must be reported from the bytes that are left, not trusted as
// a size to read. A reworded message in the reader has to be changed here too, as the whole text
// is compared.
constexpr CorpusFile kCorpus[] = {
    {"mzr-a01.mzr", ""},
    {"mzr-b01.mzr", ""},
    {"mzr-ab02.mzr", ""},
    {"mzr-ab01.mzr", ""},
    {"mzr-e01.mzr", ""},
    {"mzr-hg01.mzr", ""},
    {"mzr-hg01-without-mode.mzr", ""},
    {"mzr-f02.mzr", ""},
    {"mzr-p01.mzr", ""},
    {"mzr-th.mzr", ""},
    {"mzr-f01.mzr", ""},
    {"mzr-aef01.mzr", ""},
    {"mzr-cde01.mzr", ""},
    {"mzr-acd01.mzr", ""},
    {"mzr-c01.mzr", ""},
    {"mzr-d01.mzr", ""},
    {"mzr-cd01.mzr", ""},
    {"mzr-jd01.mzr", ""},
    {"mzr-a01-prefix32.mzr", ""},
    {"mzr-a01-prefix64.mzr", ""},
    {"no-model.mzr", ""},
    {"mzr-a01-report-not-cp949.mzr", ""},
    {"empty.mzr", "the file is empty"},
    {"truncated-type.mzr", "the file ends after 2 of the 4 bytes of the relay type number"},
    {"truncated-payload.mzr", "the file ends after 96 of 140 payload bytes of MZR-A01"},
    {"truncated-before-text.mzr", "the file ends before the report text"},
    {"truncated-text.mzr", "the report text announces 29 bytes but only 5 follow"},
    {"type-42.mzr", "relay type 42 is not known (the types are 1 to 17, 0 for no model)"},
    {"type-minus-1.mzr", "relay type -1 is not known (the types are 1 to 17, 0 for no model)"},
    {"prefix-beyond-file.mzr", "the report text announces 1073741824 bytes but only 0 follow"},
    {"wide-string.mzr",
     "the report text is stored as a wide-character string, which this program never writes"},
    {"list-index-out-of-range.mzr", "tsContact[3] is 9, outside its list of 4 entries"},
    {"trailing-bytes.mzr", "3 unexpected bytes follow the report text"},
};

// Loads every file of the table and goes by its error column: an empty one demands a document, any
// other demands a failure with that message. The checks are EXPECT, not ASSERT, so one bad file
// does not hide the results of those after it.
TEST(SettingsCorpus, EveryFileGivesItsDocumentOrItsReason) {
    for (const CorpusFile& file : kCorpus) {
        const QString path = CorpusPath(file.name);
        QString error;
        const auto document = LoadSettingsDocument(path, error);
        // Looks at the first character, because comparing the two pointers would not compare the
        // texts.
        if (*file.error == '\0') {
            EXPECT_TRUE(document) << file.name << ": " << error.toStdString();
        } else {
            EXPECT_FALSE(document) << file.name;
            // The loader puts the path in front of its reason, so for empty.mzr the full message
            // is the path, a colon and a space, then "the file is empty".
            EXPECT_EQ(error.toStdString(), (path + ": " + file.error).toStdString());
        }
    }
}

TEST(SettingsCorpus, TheGoodA01FileHoldsItsSettingsAndText) {
    QString error;
    const auto document = LoadSettingsDocument(CorpusPath("mzr-a01.mzr"), error);
    ASSERT_TRUE(document) << error.toStdString();
    const models::ModelDescription& a01 = models::MzrA01Description();
    // Compares addresses, not contents: the document must point at the very description that the
    // accessor returns. It is an ASSERT because the fields looked up in that description are then
    // used to read this record, which makes sense only if both belong to the same model.
    ASSERT_EQ(document->model, &a01);
    EXPECT_EQ(document->record.Integer(*a01.FindField("phaseCtRatio")), 400);
    // 1.25 has an exact binary form, so the comparison needs no tolerance.
    EXPECT_EQ(document->record.Real(*a01.FindField("tsDelay[3]")), 1.25);
    EXPECT_EQ(document->record.Integer(*a01.FindField("tocrCurve")), 2);
    EXPECT_EQ(document->record.Integer(*a01.FindField("modbusAddress")), 17);
    // The document holds the text as UTF-8 with its line ends kept as CR LF. The Korean letters
    // and the degree mark show that the text was converted from the file's code page and not just
    // copied.
    EXPECT_EQ(document->reportTextUtf8, "MZR-A01 feeder 3\r\n각도 30˚\r\n");
}

// Nothing is written to disk: the writer returns the bytes it would save, and they are compared
// with the raw bytes of the file that was loaded. A field that is read but not written back, or
// written at another width or place, makes the two differ.
TEST(SettingsCorpus, SavingAndLoadingAgainGivesTheSameBytes) {
    QString error;
    const auto document = LoadSettingsDocument(CorpusPath("mzr-a01.mzr"), error);
    ASSERT_TRUE(document) << error.toStdString();
    std::vector<std::uint8_t> original;
    ASSERT_TRUE(ReadFileLimited(CorpusPath("mzr-a01.mzr"), original, error));
    EXPECT_EQ(doc::WriteSettingsFile(*document->model, document->record, document->reportTextUtf8),
              original);
}

// One value as the script wrote it, compared in the field's own type: a float field must read
// as the float 0.07F, not as the double 0.07, and a 16-bit angle as a short.
struct ExpectedValue {
    // Spelled as FindField takes it, with the number in brackets for a repeated field, as in
    // "tsDelay[4]".
    std::string_view field;
    pages::SettingValue value;
};

// What one good file must give: its model, a choice of its values, its report text, and any bytes
// that a save adds. The values need not name all fields, because the comparison of saved bytes
// also covers those left out.
struct GoodModelFile {
    const char* name;
    // A function, not a reference, so the description is fetched when the test runs. The table
    // itself is filled during static initialization, when objects of other source files may not be
    // constructed yet.
    const models::ModelDescription& (*model)();
    // The name in the description, which need not be the one in the report text: the file
    // mzr-th.mzr loads as MZR-TH00 while its text speaks of MZR-TH05.
    std::string_view modelName;
    std::vector<ExpectedValue> values;
    // A view, so it must refer to text that outlives the table; the entries use string literals
    // and kP01Report, which last for the whole program.
    std::string_view reportTextUtf8;
    // What saving adds to the file: the fields a newer program keeps after the report text.
    std::vector<std::uint8_t> addedOnSave;
};

// Eleven lines, 332 bytes in CP949: beyond 254, so its length takes the three-byte prefix.
constexpr std::string_view kP01Report =
    "T/S 1 접점 설정   11 ˚ 확인\r\n"
    "T/S 2 접점 설정   22 ˚ 확인\r\n"
    "T/S 3 접점 설정   33 ˚ 확인\r\n"
    "T/S 4 접점 설정   44 ˚ 확인\r\n"
    "T/S 5 접점 설정   55 ˚ 확인\r\n"
    "T/S 6 접점 설정   66 ˚ 확인\r\n"
    "T/S 7 접점 설정   77 ˚ 확인\r\n"
    "T/S 8 접점 설정   88 ˚ 확인\r\n"
    "T/S 9 접점 설정   99 ˚ 확인\r\n"
    "T/S 10 접점 설정  110 ˚ 확인\r\n"
    "T/S 11 접점 설정  121 ˚ 확인\r\n";

// No value below is its field's initial value, except the old HG01 file's mode, which such a
// file does not hold.
const std::vector<GoodModelFile> kGoodModelFiles = {
    {"mzr-b01.mzr",
     &models::MzrB01Description,
     "MZR-B01",
     {{"tsContact[2]", 3},
      {"tsDelay[4]", 7.77},
      {"groundCtRatio", 250},
      {"iocgrPickup", 37},
      {"tocgrCurve", 9},
      {"tocgrPickup", 1.3},
      {"tocgrDtTime", 2.05},
      {"baudRate", 4}},
     "MZR-B01 접지 과전류 4\r\n",
     {}},
    // The seventh output and the field after each pair tell a shifted layout.
    {"mzr-ab01.mzr",
     &models::MzrAb01Description,
     "MZR-AB01",
     {{"tsContact[1]", 18},
      {"tsDelay[6]", 59.99},
      {"tsContact[7]", 12},
      {"tsDelay[7]", 6.0},
      {"phaseCtRatio", 800},
      {"groundCtRatio", 100},
      {"iocrPickup", 64},
      {"tocrDtTime", 1.25},
      {"iocgrMode", 0},
      {"tocgrCurve", 5},
      {"tocgrDtTime", 3.33},
      {"modbusAddress", 88},
      {"baudRate", 5}},
     "MZR-AB01 배전반 7\r\n",
     {}},
    // An Inst. OCR pickup of 5 A, which only MZR-AB02 takes.
    {"mzr-ab02.mzr",
     &models::MzrAb02Description,
     "MZR-AB02",
     {{"tsContact[5]", 11},
      {"tsDelay[5]", 60.0},
      {"groundCtRatio", 35},
      {"iocrPickup", 5},
      {"tocrCurve", 8},
      {"iocgrDtTime", 60.0},
      {"tocgrDtTime", 0.07},
      {"modbusAddress", 254},
      {"baudRate", 0}},
     "MZR-AB02 인입 1\r\n",
     {}},
    {"mzr-e01.mzr",
     &models::MzrE01Description,
     "MZR-E01",
     {{"tsContact[1]", 3},
      {"groundPtRatio", 3199.9},
      {"iovgrPickup", 150},
      {"tovgrCurve", 2},
      {"tovgrDtTime", 1.75},
      {"baudRate", 3}},
     "MZR-E01 모선 2 접지\r\n",
     {}},
    {"mzr-hg01.mzr",
     &models::MzrHg01Description,
     "MZR-HG01",
     {{"grMode", 0}, {"grIoPickup", 2.5}, {"tsDelay[3]", 12.5}, {"modbusAddress", 200}},
     "MZR-HG01 지락 1\r\n",
     {}},
    // Saving writes the mode it kept ("DT") after the text.
    {"mzr-hg01-without-mode.mzr",
     &models::MzrHg01Description,
     "MZR-HG01",
     {{"grMode", 1}, {"grIoPickup", 2.5}, {"modbusAddress", 200}},
     "MZR-HG01 지락 1\r\n",
     {0x01, 0x00, 0x00, 0x00}},
    {"mzr-f02.mzr",
     &models::MzrF02Description,
     "MZR-F02",
     {{"tdgrRefPhase", std::int16_t{30}},
      {"idgrRefPhase", std::int16_t{-30}},
      {"groundCtRatio", 200},
      {"groundPtRatio", 110.5},
      {"idgrDtTime", 0.25},
      {"idgrIoPickup", 12.5},
      {"tsContact[1]", 2},
      {"baudRate", 0}},
     "MZR-F02 방향 지락 30˚\r\n",
     {}},
    {"mzr-p01.mzr",
     &models::MzrP01Description,
     "MZR-P01",
     {{"orprTimeDial", 2.5F},
      {"orprDtTime", 0.07F},
      {"uprDtTime", 0.05F},
      {"reprDtTime", 59.99F},
      {"orprPickup", 1200},
      {"rstTime", 0.3},
      {"tsContact[7]", 4},
      {"tsDelay[6]", 0.07},
      {"modbusAddress", 254}},
     kP01Report,
     {}},
    // The SGR time dial stands last in the payload, after the Modbus fields.
    {"mzr-f01.mzr",
     &models::MzrF01Description,
     "MZR-F01",
     {{"tsContact[1]", 0},
      {"tsReset[5]", 1},
      {"tsDelay[4]", 0.07},
      {"groundPtRatio", 3199.9},
      {"sgrCurve", 1},
      {"sgrIoPickup", 2.3},
      {"sgrRefPhase", 30},
      {"sgrDtTime", 1.75},
      {"modbusAddress", 23},
      {"baudRate", 3},
      {"sgrTimeDial", 2.5}},
     "MZR-F01 선택 지락 45°\r\n",
     {}},
    // The largest payload; the Inst. OVGR pickup is a double here, the SGR time dial last.
    {"mzr-aef01.mzr",
     &models::MzrAef01Description,
     "MZR-AEF01",
     {{"tsContact[5]", 11},
      {"tsDelay[7]", 7.77},
      {"groundPtRatio", 110.5},
      {"phaseCtRatio", 400},
      {"iocrPickup", 64},
      {"tocrCurve", 5},
      {"iovgrMode", 0},
      {"iovgrPickup", 155.5},
      {"tovgrDtTime", 1.75},
      {"sgrIoPickup", 2.3},
      {"sgrRefPhase", 30},
      {"modbusAddress", 17},
      {"baudRate", 5},
      {"sgrTimeDial", 0.7}},
     "MZR-AEF01 복합 1\r\n",
     {}},
    // Both PT ratios off their step, as typed: they are never rounded.
    {"mzr-cde01.mzr",
     &models::MzrCde01Description,
     "MZR-CDE01",
     {{"tsContact[1]", 13},
      {"tsDelay[5]", 2.5},
      {"ptConnection", 1},
      {"ptRatio", 66.75},
      {"groundPtRatio", 0.15},
      {"ovrCurve", 2},
      {"uvrDtTime", 2.05},
      {"iovgrMode", 1},
      {"iovgrPickup", 155.0},
      {"tovgrTimeDial", 0.7},
      {"opMode", 1},
      {"rstMode", 0},
      {"rstTime", 180.0},
      {"modbusAddress", 200},
      {"baudRate", 4}},
     "MZR-CDE01 과전압 3\r\n",
     {}},
    // The CT ratio 12 is off its step of 5: kept, as the form keeps it.
    {"mzr-acd01.mzr",
     &models::MzrAcd01Description,
     "MZR-ACD01",
     {{"tsContact[1]", 9},
      {"tsDelay[7]", 3.5},
      {"ptRatio", 66.6},
      {"phaseCtRatio", 12},
      {"iocrMode", 1},
      {"iocrPickup", 64},
      {"tocrCurve", 5},
      {"ovrPickup", 150.0},
      {"uvrCurve", 0},
      {"uvrDtTime", 2.05},
      {"opMode", 1},
      {"rstMode", 0},
      {"rstTime", 120.5},
      {"modbusAddress", 99},
      {"baudRate", 2}},
     "MZR-ACD01 과전류 2\r\n",
     {}},
    {"mzr-th.mzr",
     &models::MzrThDescription,
     "MZR-TH00",
     {{"iocrPickup", 7.5},
      {"iocrMode", 0},
      {"tocrCurve", 9},
      {"phaseCtRatio", 1200},
      {"tsDelay[5]", 33.3}},
     "MZR-TH05 변압기 3\r\n",
     {}},
    {"mzr-c01.mzr",
     &models::MzrC01Description,
     "MZR-C01",
     {{"tsContact[1]", 0},
      {"tsReset[5]", 1},
      {"tsDelay[5]", 12.34},
      {"ptRatio", 66.6},
      {"ovrCurve", 2},
      {"ovrPickup", 150.0},
      {"ovrDtTime", 1.25},
      {"modbusAddress", 31},
      {"baudRate", 4}},
     "MZR-C01 과전압 1\r\n",
     {}},
    {"mzr-d01.mzr",
     &models::MzrD01Description,
     "MZR-D01",
     {{"tsDelay[4]", 59.99},
      {"ptRatio", 110.0},
      {"uvrPickup", 75.0},
      {"uvrDtTime", 0.3},
      {"opMode", 1},
      {"rstMode", 0},
      {"rstTime", 179.9},
      {"modbusAddress", 2}},
     "MZR-D01 부족전압 2\r\n",
     {}},
    {"mzr-cd01.mzr",
     &models::MzrCd01Description,
     "MZR-CD01",
     {{"tsContact[1]", 9},
      {"tsContact[3]", 0},
      {"tsDelay[7]", 0.01},
      {"ptConnection", 1},
      {"ptRatio", 0.1},
      {"ovrCurve", 0},
      {"ovrDtTime", 59.99},
      {"uvrPickup", 31.0},
      {"uvrDtTime", 2.22},
      {"rstTime", 0.1},
      {"modbusAddress", 77},
      {"baudRate", 1}},
     "MZR-CD01 과부족 전압 Va(b) 110.0 ∠ 0.0 ˚ V\r\n",
     {}},
    {"mzr-jd01.mzr",
     &models::MzrJd01Description,
     "MZR-JD01",
     {{"tsContact[1]", 7},
      {"tsDelay[3]", 33.33},
      {"ptRatio", 2000.0},
      {"ptSecondary", 63.5},
      {"uvrCurve", 0},
      {"uvrPickup", 175.0},
      {"rstTime", 180.0},
      {"porMode", 0},
      {"porAngle", 88},
      {"porDtTime", 0.07},
      {"rprDtTime", 59.5},
      {"modbusAddress", 250},
      {"baudRate", 3}},
     "MZR-JD01 역전력 POR 20 °, Vc(a) 99.0 ∠ 240.0 ˚ V\r\n",
     {}},
};

// Takes each file through a full round trip: load it, check the model, compare the listed values
// and the text, then write the document again and compare the bytes. The value checks show that
// fields are read from the right place and in the right type. The byte check shows that nothing
// else in the file was lost or changed. A new model file needs an entry in this table as well as
// in the corpus table above, which only tests whether it loads.
TEST(SettingsCorpus, EveryModelFileHoldsItsValuesAndSavesBackToItsBytes) {
    for (const GoodModelFile& file : kGoodModelFiles) {
        SCOPED_TRACE(file.name);
        QString error;
        const auto document = LoadSettingsDocument(CorpusPath(file.name), error);
        // An ASSERT leaves the whole test, not just this round, so the files after one that does
        // not load are not checked. Going on would use a document that is not there.
        ASSERT_TRUE(document) << error.toStdString();
        const models::ModelDescription& model = file.model();
        // Must hold before any value is compared, because the fields below come from the expected
        // model and are applied to the loaded record.
        ASSERT_EQ(document->model, &model);
        EXPECT_EQ(document->model->modelName, file.modelName);
        for (const ExpectedValue& expected : file.values) {
            // Checked before it is used, so a misspelled name in the table fails with that name
            // instead of reading through an empty result.
            const auto field = model.FindField(expected.field);
            ASSERT_TRUE(field) << expected.field;
            // Type and number must both match. In MZR-P01 the field orprDtTime is expected as
            // 0.07F but tsDelay[6] as the double 0.07; exchanging the two literals would fail,
            // although both look like 0.07.
            EXPECT_EQ(document->record.Value(*field), expected.value) << expected.field;
        }
        EXPECT_EQ(document->reportTextUtf8, file.reportTextUtf8);

        std::vector<std::uint8_t> expectedBytes;
        ASSERT_TRUE(ReadFileLimited(CorpusPath(file.name), expectedBytes, error));
        // For most files this adds nothing and the save must equal the original. The HG01 file
        // without a mode grows by 01 00 00 00, the number 1 as four bytes with the lowest first,
        // which is the grMode of 1 that its entry expects.
        expectedBytes.insert(expectedBytes.end(), file.addedOnSave.begin(), file.addedOnSave.end());
        // Written from the loaded record and text, never from the raw bytes, so an error in
        // reading cannot be covered up by copying the input.
        EXPECT_EQ(doc::WriteSettingsFile(model, document->record, document->reportTextUtf8),
                  expectedBytes);
    }
}

}  // namespace
}  // namespace mzr::platform
