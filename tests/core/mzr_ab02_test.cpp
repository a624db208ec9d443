// MZR-AB02 where it departs from MZR-AB01, worked out by hand from its tables: five T/S
// outputs (34 registers, a 188-byte payload, a report of T/S 1 to T/S 5), the Inst. OCR pickup
// from 5 A and its own model string; the Status page is MZR-AB01's.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "comm/device_identity.h"
#include "comm/reply_view.h"
#include "doc/settings_file.h"
#include "model_case_tables.h"
#include "models/model_catalogue.h"
#include "pages/input_exchange.h"
#include "pages/report_builder.h"
#include "pages/report_fields.h"
#include "pages/setting_page_model.h"
#include "pages/settings_encoding.h"
#include "pages/status_page_model.h"
#include "pages/transaction_support.h"
#include "register_reply.h"
#include "report_sections.h"
#include "report_slots.h"
#include "ui/scripted_user_interface.h"

namespace mzr::pages {
namespace {

using models::FieldIndex;
using testing_support::SomeTime;

const models::ModelDescription& AB02() {
    return models::MzrAb02Description();
}

const models::ModelDescription& AB01() {
    return models::MzrAb01Description();
}

// The index it returns belongs to AB02's own field table, so it must not be used with another
// model's record or form; cases that also run on AB01 look the name up in their own model.
FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(AB02(), name);
}

TEST(MzrAb02, InitialSettingsDownloadAsWorkedOutByHand) {
    // 4000..4016 as MZR-AB01's: Time OCR 6, 50, 100, 4; Inst. OCR 2, 50, 4; Time OCGR 6, 5,
    // 100, 4; Inst. OCGR 2, 5, 4; 60 Hz = 1; CT ratios 5, 5. 4017..4031 contact, reset, delay
    // of T/S 1..5 (contacts 1, 2, 6, 13, 14); 4032 19200 bps = 6; 4033 address 1.
    const std::vector<std::uint16_t> expected = {
        6, 50, 100, 4, 2, 50, 4, 6, 5, 100, 4, 2, 5,  4, 1, 5, 5,
        1, 0,  0,   2, 0, 0,  6, 0, 0, 13,  0, 0, 14, 0, 0, 6, 1,
    };
    // Comparing whole vectors checks order and length as well as values: 17 words for registers
    // 4000..4016, 15 for the five outputs, then the baud rate and the address, 34 in all.
    EXPECT_EQ(EncodeSettings(AB02(), SettingsRecord::Initial(AB02())), expected);
    // The name lookup returns an empty optional for an unknown name, which shows that the sixth
    // and seventh outputs are absent from the model and not merely hidden.
    EXPECT_FALSE(AB02().FindField("tsContact[6]").has_value());
    EXPECT_FALSE(AB02().FindField("tsDelay[7]").has_value());
}

TEST(MzrAb02, TheInstOcrPickupStartsAtFiveAmperes) {
    // MZR-AB01 refuses pickups below 10 A; MZR-AB02 takes them from 5 A. Both stop at 90 A.
    struct PickupCase {
        const models::ModelDescription& model;
        const char* text;
        const char* message;  // nullptr: taken
    };
    const PickupCase cases[] = {
        {AB02(), "5", nullptr},
        {AB02(), "9", nullptr},
        {AB02(), "90", nullptr},
        {AB02(), "4", "Please enter an integer between 5 and 90."},
        {AB02(), "91", "Please enter an integer between 5 and 90."},
        {AB01(), "9", "Please enter an integer between 10 and 90."},
        {AB01(), "10", nullptr},
    };
    for (const auto& c : cases) {
        // The lookup goes through the case's model because the cases mix AB01 and AB02, and
        // Field() resolves names in AB02 only.
        const FieldIndex pickup = *c.model.FindField("iocrPickup");
        models::FormValues form = InitialForm(c.model);
        form.texts[pickup] = c.text;
        // Each case gets a fresh record, so a value accepted by one case cannot make the next one
        // pass.
        SettingsRecord record = SettingsRecord::Initial(c.model);
        const auto failure = ExchangeIn(c.model, form, record);
        if (c.message == nullptr) {
            EXPECT_FALSE(failure.has_value()) << c.model.modelName << " " << c.text;
            // The pickup starts at 50 A and no accepted case uses 50, so reading back 5, 9, 90 or
            // 10 proves that the exchange stored the typed number.
            EXPECT_EQ(record.Integer(pickup), std::stoi(c.text));
            continue;
        }
        // This has to be an ASSERT: the next lines dereference the failure, which must not happen
        // on an empty optional.
        ASSERT_TRUE(failure.has_value()) << c.model.modelName << " " << c.text;
        EXPECT_EQ(failure->field, pickup);
        EXPECT_EQ(failure->message, c.message);
    }
    // Its range text says so on the form.
    bool found = false;
    // The form keeps rows inside groups, so the pickup's row is found by its field index. The flag
    // makes the test fail if no row matches, when the range text would otherwise go unchecked.
    for (const auto& group : AB02().form.groups) {
        for (const auto& row : group.rows) {
            if (row.field == *AB02().FindField("iocrPickup")) {
                EXPECT_EQ(row.rangeText, "5 ~ 90A (1 step)");
                found = true;
            }
        }
    }
    EXPECT_TRUE(found);
}

TEST(MzrAb02, ANewPageStartsWithItsFiveContacts) {
    ReportFields fields;
    ui::ScriptedUserInterface user;
    const bool loading = false;
    SettingPageModel page(AB02(), fields, user, loading);
    page.OnInitDialog();
    page.OnSetActive();
    const int contacts[] = {1, 2, 6, 13, 14};
    for (int n = 1; n <= 5; ++n) {
        // Field names count outputs from 1 and the array from 0: for n = 5, tsContact[5] is
        // compared with contacts[4], which is 14.
        EXPECT_EQ(page.Selection(Field("tsContact[" + std::to_string(n) + "]")), contacts[n - 1]);
    }
    EXPECT_EQ(page.EditText(Field("iocrPickup")), "50");
    EXPECT_EQ(page.EditText(Field("tsDelay[5]")), "0.00");
    // Nineteen entries make 18 the highest contact index, the value the upload test puts into T/S
    // 5.
    EXPECT_EQ(AB02().fields[Field("tsContact[5]")].list.size(), 19U);
}

TEST(MzrAb02, UploadReadsTheBaudRateAndAddressAfterTheFifthOutput) {
    // Starting from the encoded initial settings keeps every word that is not overwritten below
    // valid, so a decoding failure can only come from the edited ones.
    auto words = EncodeSettings(AB02(), SettingsRecord::Initial(AB02()));
    ASSERT_EQ(words.size(), 34U);
    words[5] = 5;      // iocrPickup 5 A, valid here
    // Output n starts at word 17 + 3 x (n - 1), so T/S 5 takes words 29 to 31 and the baud rate
    // follows at 32. With a seven-output layout words 32 and 33 would belong to T/S 6.
    words[29] = 18;    // tsContact[5] TOCR+TOCGR
    words[30] = 1;     // tsReset[5] Manual
    words[31] = 4321;  // tsDelay[5] 43.21
    words[32] = 2;     // 1200 bps
    words[33] = 99;
    SettingsRecord record = SettingsRecord::Initial(AB02());
    ASSERT_FALSE(DecodeUpload(AB02(), words, record).has_value());
    EXPECT_EQ(record.Integer(Field("iocrPickup")), 5);
    EXPECT_EQ(record.Integer(Field("tsContact[5]")), 18);
    EXPECT_EQ(record.Integer(Field("tsReset[5]")), 1);
    // The expected value is written as the product, not as 43.21, because the comparison is exact
    // and the two doubles may differ in their last bit.
    EXPECT_EQ(record.Real(Field("tsDelay[5]")), 4321 * 0.01);
    EXPECT_EQ(record.Integer(Field("baudRate")), 2);
    EXPECT_EQ(record.Integer(Field("modbusAddress")), 99);
}

// --- Device check and Status page ---

std::vector<std::uint8_t> DeviceCheckReply(std::string_view model) {
    return testing_support::DeviceCheckFrame(model, 9, "2.00");
}

TEST(MzrAb02, TheDeviceCheckWantsItsOwnNameAndAZeroInTheNinthCharacter) {
    ReportFields fields;
    StatusPageModel status(AB02(), fields);
    // The reply is a temporary that lives until the end of the full expression, so the view over
    // it must be used up within this one statement. Replies needed for longer are held in a named
    // variable, as the Status page test does.
    EXPECT_EQ(MatchedModel(comm::ReplyView(DeviceCheckReply("MZR-AB02")), status.Identity()),
              "MZR-AB02");
    // This name has the right eight characters and then a ninth, so a comparison that stopped
    // after eight would wrongly accept it.
    EXPECT_EQ(MatchedModel(comm::ReplyView(DeviceCheckReply("MZR-AB022")), status.Identity()), "");
    EXPECT_EQ(MatchedModel(comm::ReplyView(DeviceCheckReply("MZR-AB01")), status.Identity()), "");
}

TEST(MzrAb02, ItsStatusPageIsMzrAb01s) {
    // Equal sizes must be established first, since the loop indexes both lamp lists with the same
    // i.
    ASSERT_EQ(AB02().lamps.size(), AB01().lamps.size());
    for (std::size_t i = 0; i < AB01().lamps.size(); ++i) {
        const models::StatusLamp& mine = AB02().lamps[i];
        const models::StatusLamp& theirs = AB01().lamps[i];
        EXPECT_EQ(mine.label, theirs.label) << i;
        // The tuples compare a lamp's register, bit, three icon ids and amber flag in one step,
        // and the label in the message tells which lamp differs.
        EXPECT_EQ(std::make_tuple(mine.flagRegister, mine.bit, mine.noDataId, mine.clearId,
                                  mine.setId, mine.amber),
                  std::make_tuple(theirs.flagRegister, theirs.bit, theirs.noDataId, theirs.clearId,
                                  theirs.setId, theirs.amber))
            << mine.label;
    }
    EXPECT_EQ(AB02().measurementRegisters, 4);
    EXPECT_EQ(AB02().faultRegisters, 7);
    // The same texts from the same registers.
    ReportFields fields;
    StatusPageModel page(AB02(), fields);
    // The registers count thousandths and are shown with three decimals: 1234 gives 1.234 and 5
    // gives 0.005.
    const auto measurements = testing_support::RegisterReply({1234, 5, 6, 7000});
    page.ShowMeasurements(comm::ReplyView(measurements));
    EXPECT_EQ(page.MeasurementTexts(),
              (std::vector<std::string>{"1.234", "0.005", "0.006", "7.000"}));
    // In order: count 9, element code 8 (IOCGR), time 100 in hundredths shown with three decimals
    // as 1.000, then four currents in hundredths, 400 giving 4.00. The page puts an empty line
    // between values, so seven registers give thirteen lines.
    const auto fault = testing_support::RegisterReply({9, 8, 100, 1, 2, 3, 400});
    page.ShowFaultRecord(comm::ReplyView(fault));
    EXPECT_EQ(page.FaultLines(),
              (std::vector<std::string>{"9", "", "IOCGR", "", "1.000", "", "0.01", "", "0.02", "",
                                        "0.03", "", "4.00"}));
}

// --- Report and file ---

TEST(MzrAb02, TheReportListsFiveOutputsWhateverTheRecordHoldsForTheOthers) {
    ReportFields fields;
    ui::ScriptedUserInterface user;
    const bool loading = false;
    SettingPageModel page(AB02(), fields, user, loading);
    page.OnInitDialog();
    page.OnSetActive();
    // 7 A lies below AB01's minimum of 10, so leaving the page succeeds only if AB02's own range
    // is applied. The value must then appear in the report block as "7 A".
    page.OnEditChanged(*AB02().FindField("iocrPickup"), "7");
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(fields.reportRelayType, 8);
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "AbOcr"),
              (OcrBlock{"KVI", "5.0 A", "10.0", "0.04 sec", "DT", "7 A", "0.04 sec"}));
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "AbOcgr"),
              (OcrBlock{"KVI", "0.5 A", "10.0", "0.04 sec", "DT", "5 A", "0.04 sec"}));
    // T/S 6 and 7 as a seven-output model left them.
    fields.outputs[5] = {"IOCR+TOCR", "Self", "1.00 sec"};
    // The array counts from 0, so indices 5 and 6 are T/S 6 and 7. Filling them after the page has
    // written its fields makes sure stale text is there when the report is built.
    fields.outputs[6] = {"IOCGR+TOCGR", "Self", "2.00 sec"};

    const std::string report = BuildReport(fields, SomeTime());
    EXPECT_EQ(testing_support::ReportSection(report, " 2. Setting Data  ").size(), 22U)
        << "the OCR and OCGR blocks";
    const auto system = testing_support::ReportSection(report, " 3. System Configuration  ");
    ASSERT_EQ(system.size(), 7U + 5 * 4);
    EXPECT_EQ(system[1], "     Phase CT Ratio          : 5 : 5");
    EXPECT_EQ(system[2], "     Ground CT Ratio         : 5 : 5");
    EXPECT_EQ(system[7 + 4 * 4], "     T/S 5 Output  - Contact : TOCGR");
    EXPECT_EQ(report.find("T/S 6"), std::string::npos);
    EXPECT_EQ(testing_support::ReportSection(report, " 4. Fault Record  ").size(), 8U)
        << "Fault Count, Element, Time, Ia, Ib, Ic, In and a blank line";
}

TEST(MzrAb02, PayloadIsTheHandCountedBytes) {
    // T/S 1..5: 80; frequency and the two CT ratios: 92; Inst. OCR: 108; Time OCR: 136;
    // Inst. OCGR: 152; Time OCGR: 180; address and baud rate: 188.
    EXPECT_EQ(doc::PayloadSize(AB02()), 188U);
    SettingsRecord record = SettingsRecord::Initial(AB02());
    // 300 does not fit in one byte, so the bytes checked below also show the little-endian order:
    // 0x2C, then 0x01.
    record.Set(Field("groundCtRatio"), std::int32_t{300});
    record.Set(Field("iocrPickup"), std::int32_t{5});
    record.Set(Field("tocgrDtTime"), 0.75);
    record.Set(Field("modbusAddress"), std::int32_t{3});
    const auto file = doc::WriteSettingsFile(AB02(), record, "");
    ASSERT_EQ(file.size(), 4U + 188U + 1U);
    // Offsets count from the start of the payload, after the four type bytes, so they match the
    // running totals above: payload offset 80 is file offset 84.
    auto bytesAt = [&file](std::size_t payloadOffset, std::size_t count) {
        return testing_support::PayloadBytes(file, payloadOffset, count);
    };
    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{8, 0, 0, 0}));
    // An output takes 16 bytes, contact 4, reset 4 and delay 8, so T/S 5 starts at 4 x 16 = 64.
    EXPECT_EQ(bytesAt(64, 4), (Bytes{14, 0, 0, 0})) << "tsContact[5]";
    EXPECT_EQ(bytesAt(80, 12), (Bytes{1, 0, 0, 0, 5, 0, 0, 0, 0x2C, 0x01, 0, 0}))
        << "frequency, phase CT, ground CT 300 = 0x12C";
    EXPECT_EQ(bytesAt(92, 8), (Bytes{2, 0, 0, 0, 5, 0, 0, 0})) << "iocrMode, iocrPickup";
    // The Inst. OCR block is 4 + 4 + 8 = 16 bytes, 92 to 108. The Time OCR block is a 4-byte curve
    // and three doubles, 28 bytes, and ends at 136.
    EXPECT_EQ(bytesAt(108, 4), (Bytes{6, 0, 0, 0})) << "tocrCurve";
    EXPECT_EQ(bytesAt(136, 8), (Bytes{2, 0, 0, 0, 5, 0, 0, 0})) << "iocgrMode, iocgrPickup";
    EXPECT_EQ(bytesAt(152, 4), (Bytes{6, 0, 0, 0})) << "tocgrCurve";
    // 0.75 = 1.5 x 2^-1: exponent 0x3FE, fraction 0x8 -> 0x3FE8000000000000.
    EXPECT_EQ(bytesAt(172, 8), (Bytes{0, 0, 0, 0, 0, 0, 0xE8, 0x3F})) << "tocgrDtTime";
    // The file stores the address before the baud rate, the reverse of the register block, where
    // the baud rate is word 32 and the address word 33.
    EXPECT_EQ(bytesAt(180, 8), (Bytes{3, 0, 0, 0, 6, 0, 0, 0})) << "address, baud rate";
}

TEST(MzrAb02, AnAb01DocumentDoesNotReadAsAnAb02One) {
    // The type number keeps the layouts apart: with an AB02 type, an AB01 payload has T/S 6's
    // contact (15) where AB02 keeps its frequency, a list of two entries.
    auto bytes = doc::WriteSettingsFile(AB01(), SettingsRecord::Initial(AB01()), "");
    // AB01's payload is AB02's 188 bytes plus two more outputs of 16 bytes each, 220.
    ASSERT_EQ(bytes.size(), 4U + 220U + 1U);
    // Only the type number changes; the payload stays AB01's, so the reader walks it with AB02's
    // layout and meets 15 at payload offset 80, where just 0 and 1 are valid.
    bytes[0] = 8;
    const auto result = doc::ReadSettingsFile(bytes);
    // The result is a variant, and std::get below would throw if it held a document instead of an
    // error.
    ASSERT_TRUE(std::holds_alternative<doc::FileError>(result));
    EXPECT_EQ(std::get<doc::FileError>(result).what,
              "frequency is 15, outside its list of 2 entries");
}

}  // namespace
}  // namespace mzr::pages
