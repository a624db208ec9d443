// The corpus in tests/data, read as the program opens files: each good file gives its
// document, each broken one only its reason. The files are written by tests/data/make_corpus.py.
#include <gtest/gtest.h>

#include <QString>

#include "files/atomic_file.h"
#include "files/settings_document_file.h"
#include "models/model_catalogue.h"

namespace mzr::platform {
namespace {

QString CorpusPath(const char* name) {
    return QStringLiteral(MZR_TEST_DATA_DIR "/") + QString::fromLatin1(name);
}

struct CorpusFile {
    const char* name;
    // Empty for a good file; else the end of its error (after "PATH: ").
    const char* error;
};

constexpr CorpusFile kCorpus[] = {
    {"mzr-a01.mzr", ""},
    {"mzr-a01-prefix32.mzr", ""},
    {"mzr-a01-prefix64.mzr", ""},
    {"no-model.mzr", ""},
    {"empty.mzr", "the file is empty"},
    {"truncated-type.mzr", "the file ends after 2 of the 4 bytes of the relay type number"},
    {"truncated-payload.mzr", "the file ends after 96 of 140 payload bytes of MZR-A01"},
    {"truncated-before-text.mzr", "the file ends before the report text"},
    {"truncated-text.mzr", "the report text announces 29 bytes but only 5 follow"},
    {"type-42.mzr", "relay type 42 is not known (the types are 1 to 17, 0 for no model)"},
    {"type-minus-1.mzr", "relay type -1 is not known (the types are 1 to 17, 0 for no model)"},
    {"type-2-unsupported.mzr", "MZR-B01 files are not supported yet"},
    {"prefix-beyond-file.mzr", "the report text announces 1073741824 bytes but only 0 follow"},
    {"wide-string.mzr",
     "the report text is stored as a wide-character string, which this program never writes"},
    {"list-index-out-of-range.mzr", "tsContact[3] is 9, outside its list of 4 entries"},
    {"trailing-bytes.mzr", "3 unexpected bytes follow the report text"},
};

TEST(SettingsCorpus, EveryFileGivesItsDocumentOrItsReason) {
    for (const CorpusFile& file : kCorpus) {
        const QString path = CorpusPath(file.name);
        QString error;
        const auto document = LoadSettingsDocument(path, error);
        if (*file.error == '\0') {
            EXPECT_TRUE(document) << file.name << ": " << error.toStdString();
        } else {
            EXPECT_FALSE(document) << file.name;
            EXPECT_EQ(error.toStdString(), (path + ": " + file.error).toStdString());
        }
    }
}

TEST(SettingsCorpus, TheGoodA01FileHoldsItsSettingsAndText) {
    QString error;
    const auto document = LoadSettingsDocument(CorpusPath("mzr-a01.mzr"), error);
    ASSERT_TRUE(document) << error.toStdString();
    const models::ModelDescription& a01 = models::MzrA01Description();
    ASSERT_EQ(document->model, &a01);
    EXPECT_EQ(document->record.Integer(*a01.FindField("phaseCtRatio")), 400);
    EXPECT_EQ(document->record.Real(*a01.FindField("tsDelay[3]")), 1.25);
    EXPECT_EQ(document->record.Integer(*a01.FindField("tocrCurve")), 2);
    EXPECT_EQ(document->record.Integer(*a01.FindField("modbusAddress")), 17);
    EXPECT_EQ(document->reportTextUtf8, "MZR-A01 feeder 3\r\n각도 30˚\r\n");
}

TEST(SettingsCorpus, SavingAndLoadingAgainGivesTheSameBytes) {
    QString error;
    const auto document = LoadSettingsDocument(CorpusPath("mzr-a01.mzr"), error);
    ASSERT_TRUE(document) << error.toStdString();
    std::vector<std::uint8_t> original;
    ASSERT_TRUE(ReadFileLimited(CorpusPath("mzr-a01.mzr"), original, error));
    EXPECT_EQ(doc::WriteSettingsFile(*document->model, document->record, document->reportTextUtf8),
              original);
}

}  // namespace
}  // namespace mzr::platform
