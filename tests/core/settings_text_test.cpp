// The settings as TOML text: every model's initial file and files full of odd values (off
// their steps, -0.0, NaN payloads, the largest and smallest integers) come back byte for byte;
// a report text that is not CP949, a longer length prefix and an older file without its
// trailing fields too; and a text with an error is refused with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "doc/settings_file.h"
#include "doc/settings_text.h"
#include "models/model_catalogue.h"

namespace mzr::doc {
namespace {

using Bytes = std::vector<std::uint8_t>;
using models::Storage;
using pages::SettingValue;

// A file that cannot be read marks the test as failed but does not stop it: the caller goes on
// with an empty document, so later checks may fail too. The first failure, with the reader's
// message, is the one to look at.
SettingsDocument Read(const Bytes& file) {
    auto document = ReadSettingsFile(file);
    if (const auto* error = std::get_if<FileError>(&document)) {
        ADD_FAILURE() << error->what;
        return {};
    }
    return std::get<SettingsDocument>(std::move(document));
}

// The file's text, read back into a file; empty with a failure when the text is refused.
Bytes RoundTrip(const Bytes& file, std::string* text = nullptr) {
    // Bytes are parsed to a document, written as text, and the text is turned back into bytes, so
    // a difference at the end can come from either direction.
    const std::string written = WriteSettingsText(Read(file));
    // The text is handed out before it is read back, so a caller can still print it when the
    // reader refuses it.
    if (text != nullptr) {
        *text = written;
    }
    auto back = ReadSettingsText(written);
    if (const auto* error = std::get_if<SettingsTextError>(&back)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->what << "\n" << written;
        return {};
    }
    return std::get<Bytes>(back);
}

// A plain substring search. Callers put a newline before a key to tie it to the start of a line;
// without it, the key could also match inside a comment or a longer name.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::vector<const models::ModelDescription*> AllModels() {
    std::vector<const models::ModelDescription*> all;
    // Type numbers run from 1 to 17 without a gap. A lookup that finds nothing is kept as a null
    // pointer, which the first test using this list checks for.
    for (int type = 1; type <= 17; ++type) {
        all.push_back(models::FindModelDescription(type));
    }
    return all;
}

TEST(SettingsText, EveryModelsInitialFileComesBackAndNeedsNoStoredValues) {
    for (const auto* model : AllModels()) {
        ASSERT_NE(model, nullptr);
        // The report mixes Hangul, ASCII and CR LF, so the conversion to CP949 and back is
        // exercised for each model as well as its settings.
        const Bytes file =
            WriteSettingsFile(*model, pages::SettingsRecord::Initial(*model), "시험 report\r\n");
        std::string text;
        EXPECT_EQ(RoundTrip(file, &text), file) << model->modelName;
        EXPECT_TRUE(Has(text, "model = \"" + std::string(model->modelName) + "\"\n"));
        // Initial values must be given back exactly by what the settings lines show. If one needed
        // [stored], the shown form would have lost something of it.
        EXPECT_FALSE(Has(text, "\n[stored]\n")) << text;
        // Every setting the file holds is there by name.
        for (const auto field : model->payloadOrder) {
            const std::string name(model->fields[field].name);
            // A name may be a quoted or a bare key. TOML allows no brackets in a bare key, so
            // tsContact[5] has to be quoted, while tocrPickup can stand bare at the start of its
            // line.
            EXPECT_TRUE(Has(text, name + "\" = ") || Has(text, "\n" + name + " = "))
                << model->modelName << " " << name;
        }
    }
}

TEST(SettingsText, ASettingReadsAsThePageShowsItWithItsRangeAsAComment) {
    auto record = pages::SettingsRecord::Initial(models::MzrA01Description());
    const auto& a01 = models::MzrA01Description();
    record.Set(*a01.FindField("tocrPickup"), 6.5);
    // The record holds an index and the text shows the entry: the list begins OFF, NI, VI, so
    // index 2 has to appear as "VI".
    record.Set(*a01.FindField("tocrCurve"), std::int32_t{2});
    std::string text;
    const Bytes file = WriteSettingsFile(a01, record, "");
    EXPECT_EQ(RoundTrip(file, &text), file);
    EXPECT_TRUE(Has(text, "\ntocrPickup = 6.5  # Time OCR, Pickup: 2.0 ~ 12.5A (0.1 step)\n"))
        << text;
    EXPECT_TRUE(Has(text, "\ntocrCurve = \"VI\"  # Time OCR, Curve: OFF, NI, VI, EI,")) << text;
    EXPECT_TRUE(Has(text, "\niocrDtTime = 0.04  # Inst. OCR, DT Time: 0.04 ~ 60.0sec")) << text;
}

// The odd values of each storage type; each field of every model takes them in turn.
std::vector<SettingValue> OddValues(Storage storage) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    switch (storage) {
        case Storage::kListIndex:
            // A list index gets no odd values, because ReadSettingsFile refuses an index outside
            // its list. The caller must handle lists before it takes a remainder by the size of
            // this result, which would otherwise divide by zero.
            return {};
        case Storage::kInt32:
            return {std::numeric_limits<std::int32_t>::max(),
                    std::numeric_limits<std::int32_t>::min(), std::int32_t{7}, std::int32_t{-1},
                    std::int32_t{0}};
        case Storage::kInt16:
            return {std::numeric_limits<std::int16_t>::max(),
                    std::numeric_limits<std::int16_t>::min(), std::int16_t{-30}, std::int16_t{1}};
        case Storage::kDouble:
            // Twelve values, the longest of these sets. The two bit patterns are NaNs with
            // different payloads and signs, which only a comparison of bits tells apart. 5e-324 is
            // the smallest positive double, and 0.1 + 0.2 needs 17 digits to come back as itself.
            return {0.123456789,
                    -0.0,
                    std::bit_cast<double>(std::uint64_t{0x7FF800000000ABCD}),
                    std::bit_cast<double>(std::uint64_t{0xFFF0000000000001}),
                    kInf,
                    -kInf,
                    5e-324,
                    std::numeric_limits<double>::max(),
                    2.2999999999999998,
                    3199.9,
                    0.1 + 0.2,
                    1e21};
        case Storage::kFloat:
            // The float NaN carries the payload 0x123, which has to survive in the 32-bit pattern.
            // 0.04F and 3199.9F are not the doubles of the same spelling, so the value must return
            // to the same float.
            return {0.04F,
                    -0.0F,
                    std::bit_cast<float>(std::uint32_t{0x7FC00123}),
                    std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::denorm_min(),
                    3199.9F,
                    static_cast<float>(kInf)};
    }
    // Reached only by a storage value that none of the cases names.
    return {};
}

TEST(SettingsText, OddValuesOfEveryFieldComeBackBitForBit) {
    for (const auto* model : AllModels()) {
        // Twelve rounds match the twelve doubles, so each double field takes each of them once,
        // and the shorter sets wrap around. Adding the field number gives neighbours different
        // values: field 3 in round 10 takes entry 13 % 12 = 1, which is -0.0 for a double. A
        // longer set of odd values needs more rounds.
        for (std::size_t round = 0; round < 12; ++round) {
            auto record = pages::SettingsRecord::Initial(*model);
            for (std::size_t field = 0; field < model->fields.size(); ++field) {
                const auto& description = model->fields[field];
                if (description.IsList()) {
                    // The remainder keeps the index inside the list. Twelve rounds go through a
                    // list of up to twelve entries completely; the ten curves of tocrCurve are
                    // covered, with two repeated.
                    const auto index = (round + field) % description.list.size();
                    record.Set(field, static_cast<std::int32_t>(index));
                    continue;
                }
                const auto values = OddValues(description.storage);
                // Set has to take values far outside the page's range too. If it refused one, the
                // round would pass without testing it, so the test stops here.
                ASSERT_TRUE(record.Set(field, values[(round + field) % values.size()]));
            }
            const Bytes file = WriteSettingsFile(*model, record, "");
            // The files are compared as bytes, not as records, because a NaN is unequal to itself
            // and -0.0 equals 0.0.
            EXPECT_EQ(RoundTrip(file), file) << model->modelName << " round " << round;
        }
    }
}

TEST(SettingsText, AValueTheTextDoesNotGiveBackIsStoredBesideIt) {
    const auto& a01 = models::MzrA01Description();
    auto record = pages::SettingsRecord::Initial(a01);
    record.Set(*a01.FindField("tocrPickup"), 6.55);  // off its step: the page shows 6.5
    // -0.0 equals 0.0 as a number, so a writer that compares values instead of bits would lose the
    // sign.
    record.Set(*a01.FindField("tocrTimeDial"), -0.0);
    record.Set(*a01.FindField("iocrPickup"), std::int32_t{2147483647});  // outside 10..90
    // TOML's nan has no payload, so this value can only be kept as the hexadecimal text of its 64
    // bits, expected below as a quoted string.
    record.Set(*a01.FindField("tocrDtTime"),
               std::bit_cast<double>(std::uint64_t{0x7FF8000000000001}));
    std::string text;
    const Bytes file = WriteSettingsFile(a01, record, "");
    EXPECT_EQ(RoundTrip(file, &text), file);
    // The settings line keeps the page's 6.5; the exact 6.55 is expected only in [stored].
    EXPECT_TRUE(Has(text, "\ntocrPickup = 6.5  #")) << text;
    // The search is narrowed to what follows the [stored] header, because the same keys also stand
    // among the settings above it.
    const std::string stored = text.substr(text.find("\n[stored]\n"));
    EXPECT_TRUE(Has(stored, "\ntocrPickup = 6.55\n")) << stored;
    EXPECT_TRUE(Has(stored, "\ntocrTimeDial = -0.0\n")) << stored;
    EXPECT_TRUE(Has(stored, "\niocrPickup = 2147483647\n")) << stored;
    EXPECT_TRUE(Has(stored, "\ntocrDtTime = \"0x7ff8000000000001\"\n")) << stored;
    // tocrCurve was not touched, so its shown text is enough and it must not be stored a second
    // time.
    EXPECT_FALSE(Has(stored, "tocrCurve")) << stored;
}

TEST(SettingsText, ReportTextsAndLayoutsComeBackByteForByte) {
    const auto& a01 = models::MzrA01Description();
    const auto record = pages::SettingsRecord::Initial(a01);
    const Bytes initial = WriteSettingsFile(a01, record, "");
    const Bytes payload(initial.begin(), initial.end() - 1);  // without the empty text's prefix
    // The caller supplies the length prefix along with the text, which allows prefixes longer than
    // WriteSettingsFile would choose and bytes that no UTF-8 text could produce.
    auto withText = [&payload](const Bytes& archived) {
        Bytes file = payload;
        file.insert(file.end(), archived.begin(), archived.end());
        return file;
    };
    // Each entry starts with its length prefix. The first says 14 and is followed by 14 bytes. A
    // 16-bit length takes 1 + 2 = 3 bytes, and a 64-bit one 1 + 2 + 4 + 8 = 15, since each wider
    // form is preceded by the escape values of the narrower ones.
    const std::vector<Bytes> files = {
        // Quotes, backslashes, three quotes in a row, tabs, CR LF, a DEL, a NUL.
        withText(
            {14, '"', '"', '"', '\\', 'n', '\t', '\r', '\n', 0x7F, 0x00, 'x', '\n', '\n', '"'}),
        // Hangul in CP949 ("시험"), and bytes that are no CP949 character.
        withText({6, 0xBD, 0xC3, 0xC7, 0xE8, 0xFF, 0x80}),
        // A lead byte at the very end.
        withText({2, 'a', 0xB0}),
        // A 3-byte and a 15-byte prefix for a short text.
        withText({0xFF, 2, 0, 'o', 'k'}),
        withText({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 'z'}),
    };
    for (const Bytes& file : files) {
        EXPECT_EQ(RoundTrip(file), file);
    }

    // MZR-HG01 keeps grMode after the report text; an older file ends with the text.
    const auto& hg01 = models::MzrHg01Description();
    const Bytes full = WriteSettingsFile(hg01, pages::SettingsRecord::Initial(hg01), "t");
    // grMode takes the last four bytes, so cutting them leaves a file that ends with the report
    // text "t".
    const Bytes older(full.begin(), full.end() - 4);
    std::string text;
    EXPECT_EQ(RoundTrip(older, &text), older);
    // The text has to say that the trailing fields were absent. Otherwise the way back could not
    // tell this file from a full one and would not give the same length.
    EXPECT_TRUE(Has(text, "trailing_fields = false")) << text;
    EXPECT_FALSE(Has(text, "grMode")) << text;
    // The same string is filled again, so the next check looks at the full file's text.
    EXPECT_EQ(RoundTrip(full, &text), full);
    EXPECT_TRUE(Has(text, "\ngrMode = ")) << text;

    // Type 0 is four zero bytes with neither payload nor report, and the text names it with the
    // model "none".
    const Bytes noModel = {0, 0, 0, 0};
    EXPECT_EQ(RoundTrip(noModel, &text), noModel);
    EXPECT_TRUE(Has(text, "model = \"none\"")) << text;
}

// The initial MZR-A01 text with `from` replaced by `to` (the first time it occurs).
std::string EditedA01(const std::string& from, const std::string& to) {
    const auto& a01 = models::MzrA01Description();
    std::string text =
        WriteSettingsText(Read(WriteSettingsFile(a01, pages::SettingsRecord::Initial(a01), "")));
    // Only the first occurrence is replaced, so a pattern has to be long enough to hit the
    // intended line. A pattern that is not found fails the test and returns the text unedited.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Lines count from 1: the newlines before the part, plus one. A part that ends in a newline, such
// as the [settings] header, still gives the line it starts on. An absent part gives 0, the same
// number an error without a line carries.
std::size_t LineOfPart(const std::string& text, const std::string& part) {
    const auto at = text.find(part);
    return at == std::string::npos
               ? 0
               : static_cast<std::size_t>(std::count(
                     text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) +
                     1;
}

TEST(SettingsText, AnEditedSettingIsTakenAndTestedAsThePageTestsIt) {
    const auto& a01 = models::MzrA01Description();
    // 7.3 lies on the 0.1 step and between 2.0 and 12.5, so it needs no [stored] entry.
    auto file = ReadSettingsText(EditedA01("tocrPickup = 5.0", "tocrPickup = 7.3"));
    ASSERT_TRUE(std::holds_alternative<Bytes>(file));
    const SettingsDocument document = Read(std::get<Bytes>(file));
    EXPECT_EQ(document.record.Value(*a01.FindField("tocrPickup")), SettingValue{7.3});

    struct Case {
        std::string from;
        std::string to;
        std::string linePart;  // the line named; empty: no line
        std::string message;
    };
    // The line part is looked up in the edited text. The repeated key therefore points at its
    // second line, a missing setting at the [settings] header, and a conflict with [stored] at the
    // line in [settings]. Replacing "modbusAddress = 1  #" by "#" turns the line into a comment,
    // which removes the setting without moving the lines below.
    const std::vector<Case> cases = {
        {"model = \"MZR-A01\"", "model = \"MZR-Z99\"", "MZR-Z99",
         "'MZR-Z99' is not a model (see 'mzr models')"},
        {"tocrPickup = 5.0", "tocrPickp = 5.0", "tocrPickp",
         "tocrPickp: MZR-A01 has no such setting"},
        {"tocrPickup = 5.0", "tocrPickup = 12.6", "tocrPickup",
         "tocrPickup: Please enter a number between 2 and 12.5."},
        {"iocrPickup = 50", "iocrPickup = 91", "iocrPickup",
         "iocrPickup: Please enter an integer between 10 and 90."},
        {"iocrPickup = 50", "iocrPickup = 50.5", "iocrPickup",
         "iocrPickup: Please enter an integer."},
        {"tocrPickup = 5.0", "tocrPickup = \"5.0\"", "tocrPickup",
         "tocrPickup: Please enter a number."},
        {"tocrPickup = 5.0", "tocrPickup = nan", "tocrPickup",
         "tocrPickup: Please enter a number."},
        {"tocrCurve = \"KVI\"", "tocrCurve = \"XVI\"", "tocrCurve",
         "tocrCurve: 'XVI' is not in its list (OFF, NI, VI, EI, LI, DT, KVI, KNI, KLVI, KLNI)"},
        {"tocrCurve = \"KVI\"", "tocrCurve = 6", "tocrCurve",
         "tocrCurve: takes the text of one of its list's entries"},
        {"modbusAddress = 1  #", "#", "[settings]\n", "missing setting modbusAddress"},
        {"tocrPickup = 5.0", "tocrPickup = 5.0 x", "tocrPickup", ""},  // TOML syntax
        {"tocrPickup = 5.0", "tocrPickup = 5.0\ntocrPickup = 6.0", "tocrPickup = 6.0", ""},
        {"model = ", "colour = 1\nmodel = ", "colour", "unknown key 'colour'"},
        {"text = \"\"\"", "text = \"\"\"\U0001F600", "text =",
         "the report text holds a character that CP949, the file's code page, cannot hold"},
        {"[report]", "[stored]\ntocrPickup = 6.0\n[report]", "tocrPickup = 5.0",
         "tocrPickup: the setting no longer shows its value in [stored] (6.0)"},
        {"[report]", "[stored]\ntocrCurve = 99\n[report]", "tocrCurve = 99",
         "tocrCurve in [stored] takes an index into its list of 10 entries"},
        {"[report]", "[file]\nreport_prefix_bytes = 2\n[report]", "report_prefix_bytes",
         "report_prefix_bytes is 1, 3, 7 or 15"},
        {"[report]", "[file]\ntrailing_fields = false\n[report]", "",
         ""},  // no trailing fields in MZR-A01: accepted, the same file
        {"\n[report]\ntext = \"\"\"\n\"\"\"\n", "\n", "", "missing [report] with its text"},
        {"model = \"MZR-A01\"", "model = \"none\"", "[settings]\n",
         "a file with no model (model = \"none\") holds nothing but its type number"},
    };
    for (const Case& c : cases) {
        const std::string text = EditedA01(c.from, c.to);
        const auto result = ReadSettingsText(text);
        const auto* error = std::get_if<SettingsTextError>(&result);
        // Both parts empty mean that the text is accepted. An empty line part with a message is
        // still an error, one that belongs to no line, and an empty message with a line part is a
        // syntax error.
        if (c.linePart.empty() && c.message.empty()) {
            EXPECT_EQ(error, nullptr) << c.to << ": " << (error ? error->what : "");
            continue;
        }
        // Stops the whole test, not just this row, because the error is dereferenced next.
        ASSERT_NE(error, nullptr) << c.to;
        if (!c.message.empty()) {
            EXPECT_TRUE(Has(error->what, c.message)) << c.to << "\n" << error->what;
        } else {
            // The wording of a syntax error is left free; only its line and the presence of a
            // message are fixed.
            EXPECT_FALSE(error->what.empty());
        }
        EXPECT_EQ(error->line, c.linePart.empty() ? 0 : LineOfPart(text, c.linePart))
            << c.to << ": " << error->what;
    }
}

}  // namespace
}  // namespace mzr::doc
