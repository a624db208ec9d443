// MZR-TH's own behaviour, worked out by hand from its tables: the four variants of the device
// check and the one found as the report's model name, the real-valued Inst. OCR pickup, the
// lower Time OCR range and the current called Ia.

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "app/stored_address_source.h"
#include "comm/reply_view.h"
#include "doc/settings_file.h"
#include "model_case_tables.h"
#include "models/model_catalogue.h"
#include "pages/enabling.h"
#include "pages/input_exchange.h"
#include "pages/redisplay.h"
#include "pages/report_builder.h"
#include "pages/report_fields.h"
#include "pages/setting_page_model.h"
#include "pages/setting_transaction.h"
#include "pages/settings_encoding.h"
#include "pages/status_page_model.h"
#include "pages/status_transaction.h"
#include "report_slots.h"
#include "runtime/manual_timers.h"
#include "store/memory_store.h"
#include "transaction_fakes.h"
#include "ui/scripted_user_interface.h"

namespace mzr::pages {
namespace {

using models::FieldIndex;
using testing_support::EntryCase;
using testing_support::RuleCase;

const models::ModelDescription& Th() {
    return models::MzrThDescription();
}

// Looks a setting up by name, so the tests stay valid when fields move in the model's table.
FieldIndex Field(std::string_view name) {
    return testing_support::FieldOf(Th(), name);
}

// Position in the vector is register number minus 4000, so word 5 is 4005, the Inst. pickup. The
// tests below that read or overwrite words[5] rely on this. The 26 words cover 4000 to 4025.
TEST(MzrTh, InitialSettingsDownloadAsWorkedOutByHand) {
    // 4000 curve KVI = 6; 4001 pickup 5.0 x 10; 4002 time dial 10.0 x 10;
    // 4003 (0.04 + 0.0005) x 100 = 4.05 -> 4; 4004 mode DT = 2;
    // 4005 Inst. pickup (0.5 + 0.0005) x 10 = 5.005 -> 5; 4006 4; 4007 60 Hz = 1; 4008 CT 5;
    // 4009..4023 contact, reset, delay of T/S 1..5 (contacts 1, 2, 3, 1, 1);
    // 4024 19200 bps = 6; 4025 address 1.
    const std::vector<std::uint16_t> expected = {
        6, 50, 100, 4, 2, 5, 4, 1, 5, 1, 0, 0, 2, 0, 0, 3, 0, 0, 1, 0, 0, 1, 0, 0, 6, 1,
    };
    EXPECT_EQ(EncodeSettings(Th(), SettingsRecord::Initial(Th())), expected);
}

TEST(MzrTh, InstPickupIsARealShownAndSentToOneDecimal) {
    // 2.35: shown snapped to 2.3 and sent as (2.35 + 0.0005) x 10 = 23.505 -> 23; the top of
    // the range (10.0 + 0.0005) x 10 -> 100. An uploaded 77 comes back as 7.7.
    SettingsRecord record = SettingsRecord::Initial(Th());
    record.Set(Field("iocrPickup"), 2.35);
    // The lowest Time OCR pickup: (0.2 + 0.0005) x 10 = 2.005 -> 2, checked in word 1.
    record.Set(Field("tocrPickup"), 0.2);
    EXPECT_EQ(EncodeSettings(Th(), record)[5], 23);
    EXPECT_EQ(EncodeSettings(Th(), record)[1], 2);
    auto shown = testing_support::Redisplayed(Th(), record);
    EXPECT_EQ(shown["iocrPickup"], "2.3");
    EXPECT_EQ(shown["tocrPickup"], "0.2");

    record.Set(Field("iocrPickup"), 10.0);
    auto words = EncodeSettings(Th(), record);
    EXPECT_EQ(words[5], 100);
    // Only the pickup word changes. The others are still the ones just encoded, so a refusal could
    // come from nothing but the 77.
    words[5] = 77;
    ASSERT_FALSE(DecodeUpload(Th(), words, record).has_value());
    // The comparison is exact, so the expected side is written as the product 77 * 0.1. A decode
    // that scaled in another way could differ from it in the last bit.
    EXPECT_EQ(record.Real(Field("iocrPickup")), 77 * 0.1);
}

// Each case gives a field, the text typed and the message expected, with nullptr for an accepted
// entry. Just below 0.5 neighbouring floats are about 3e-8 apart: 0.49999999 is 1e-8 short and
// rounds up to 0.5, while 0.4999999 is 1e-7 short and stays below. Just above 10 the step is about
// 1e-6, so 10.0000001 becomes 10.
TEST(MzrTh, PickupRangesAreTestedInSinglePrecision) {
    const EntryCase cases[] = {
        // The Inst. OCR pickup as its form text says, 0.5 to 10.0: a whole-part test against
        // 0..10 would take 0.3 and 10.9.
        {"iocrPickup", "0.3", "Please enter a number between 0.5 and 10."},
        {"iocrPickup", "10.9", "Please enter a number between 0.5 and 10."},
        {"iocrPickup", "0.4999999", "Please enter a number between 0.5 and 10."},
        // 0.49999999 and 10.0000001 round to 0.5f and 10.0f.
        {"iocrPickup", "0.49999999", nullptr},
        {"iocrPickup", "10.0000001", nullptr},
        {"iocrPickup", "7", nullptr},
        {"iocrPickup", "2,5", "Please enter a number."},
        {"tocrPickup", "0.19", "Please enter a number between 0.2 and 5."},
        {"tocrPickup", "5.01", "Please enter a number between 0.2 and 5."},
        {"tocrPickup", "0.2", nullptr},
        {"phaseCtRatio", "10005", "Please enter an integer between 5 and 10000."},
    };
    testing_support::ExpectEntries(Th(), cases);
}

// ExchangeIn returns a single failure. With several entries changed at once, the field it names
// shows which one is tested first.
TEST(MzrTh, TheInstPickupIsTestedAfterTheAddressAndBeforeItsDtTime) {
    models::FormValues form = InitialForm(Th());
    form.texts[Field("iocrPickup")] = "11";
    form.texts[Field("iocrDtTime")] = "0";
    SettingsRecord record = SettingsRecord::Initial(Th());
    auto failure = ExchangeIn(Th(), form, record);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->field, Field("iocrPickup"));

    // The pickup of 11 is still in the form, yet the address is now the one reported, which puts
    // its test ahead of the pickup's.
    form.texts[Field("modbusAddress")] = "0";
    failure = ExchangeIn(Th(), form, record);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->field, Field("modbusAddress"));
}

// --- Enabling rules: MZR-A01's ---

TEST(MzrTh, EnablingRules) {
    // Each case sets one field to a choice index and lists other fields with the enabled state
    // expected. Curve 5 leaves the time dial disabled and curve 8 the definite time. The
    // tsContact[4] case also lists tsDelay[5], so that a rule reaching into the next output is
    // noticed, and the tsReset[1] case checks that the reset choice itself stays enabled.
    const RuleCase cases[] = {
        {"tocrCurve", 0, {{"tocrPickup", false}, {"tocrTimeDial", false}, {"tocrDtTime", false}}},
        {"tocrCurve", 5, {{"tocrPickup", true}, {"tocrTimeDial", false}, {"tocrDtTime", true}}},
        {"tocrCurve", 8, {{"tocrPickup", true}, {"tocrTimeDial", true}, {"tocrDtTime", false}}},
        {"iocrMode", 0, {{"iocrPickup", false}, {"iocrDtTime", false}}},
        {"iocrMode", 1, {{"iocrPickup", true}, {"iocrDtTime", false}}},
        {"tsContact[4]", 0, {{"tsReset[4]", false}, {"tsDelay[4]", false}, {"tsDelay[5]", true}}},
        {"tsReset[1]", 1, {{"tsReset[1]", true}, {"tsDelay[1]", false}}},
    };
    testing_support::ExpectRules(Th(), cases);
}

// --- The variant found by the device check ---

class IdentifiedVariants : public SettingPageObserver {
  public:
    // Copies the name out of the view, which need not outlive the call. Every call adds an entry,
    // so comparing the whole vector also catches a second notification.
    void OnDeviceIdentified(std::string_view model) override { found.emplace_back(model); }
    std::vector<std::string> found;
};

// The order of the members matters, because they are constructed from top to bottom: timers and
// link take the clock, shared takes the link, storedAddress takes the store, and context takes
// four of the members above it.
class MzrThLink : public ::testing::Test {
  protected:
    ManualClock clock;
    ManualTimers timers{clock};
    test::FakeLink link{clock};
    comm::CommSession shared{link};
    store::MemoryStore store;
    app::StoredAddressSource storedAddress{store};
    ui::ScriptedUserInterface ui;
    test::FakeInputLock lock;
    ReportFields fields;
    TransactionContext context{shared, storedAddress, ui, lock};
};

TEST_F(MzrThLink, AnUploadFromAnMzrTh05ReportsThatVariant) {
    const bool loading = false;
    SettingPageModel page(Th(), fields, ui, loading);
    IdentifiedVariants observer;
    // The observer has to be in place before the device-check reply arrives, or the variant's name
    // would not be recorded.
    page.SetObserver(&observer);
    page.OnInitDialog();
    SettingTransaction tx(context, timers, page, AutoDownload{});

    // The test takes the input lock itself before it starts the transaction.
    lock.Acquire();
    ASSERT_TRUE(tx.StartTransaction(SettingTransaction::OP_UPLOAD));
    // The reply names a variant, and accepting it has two effects checked below: the name is
    // passed on, and the upload request follows as the second frame sent.
    tx.OnFrame(test::DeviceCheckReply("MZR-TH05", 8, "1.20"));
    EXPECT_EQ(observer.found, std::vector<std::string>{"MZR-TH05"}) << "for the status bar";
    EXPECT_EQ(fields.modelName, "MZR-TH05");
    // 01 04 | 04B0 = 1200 | 001A = 26 registers | CRC
    ASSERT_EQ(link.sent.size(), 2U);
    EXPECT_EQ(link.Last(), (comm::Frame{0x01, 0x04, 0x04, 0xB0, 0x00, 0x1A, 0x71, 0x16}));

    std::vector<std::uint16_t> words = EncodeSettings(Th(), SettingsRecord::Initial(Th()));
    words[5] = 23;  // Inst. OCR pickup 2.3 A
    // Answers the request with all 26 registers, of which only the pickup differs from the initial
    // settings. It must reach the page, the report slot and the record of the relay type.
    tx.OnFrame(test::RegisterReply(4, words));
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(page.EditText(Field("iocrPickup")), "2.3");
    EXPECT_EQ(fields.reportRelayType, 17);
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "ThOcr").instPickup, "2.3 A");

    // Only the TYPE line is looked at, so the time can stay zeroed.
    const std::tm now{};
    const std::string report = BuildReport(fields, now);
    EXPECT_NE(report.find("     TYPE         : MZR-TH05 (ver 1.20)\r\n"), std::string::npos)
        << report;
}

// The three names are near misses: a TH number that is not a variant, another model, and a variant
// number without its leading zero.
TEST_F(MzrThLink, OtherModelStringsFailBothDeviceChecks) {
    for (const char* model : {"MZR-TH00", "MZR-A01", "MZR-TH5"}) {
        SCOPED_TRACE(model);
        ui.Clear();
        // The fixture lives through all three rounds, and the Status part of a round ends with the
        // link closed. Frames, open state and close count are therefore set back before the next
        // name.
        link.sent.clear();
        link.open = true;
        link.closeCount = 0;
        const bool loading = false;
        SettingPageModel settingPage(Th(), fields, ui, loading);
        settingPage.OnInitDialog();
        SettingTransaction setting(context, timers, settingPage, AutoDownload{});
        lock.Acquire();
        ASSERT_TRUE(setting.StartTransaction(SettingTransaction::OP_UPLOAD));
        setting.OnFrame(test::DeviceCheckReply(model, 8));
        // The one frame is the device check itself.
        EXPECT_EQ(link.sent.size(), 1U) << "no upload";
        // The refused name must not reach the report, which would print it in its TYPE line.
        EXPECT_EQ(fields.modelName, "none");
        EXPECT_EQ(ui.messages().size(), 1U);
        EXPECT_EQ(link.closeCount, 0) << "the Setting page leaves the port open";

        StatusPageModel statusPage(Th(), fields);
        StatusTransaction status(context, timers, statusPage);
        // Drops the Setting page's frame, so the count below covers the Status page's own device
        // check alone.
        link.sent.clear();
        status.Enter(true);
        status.OnFrame(test::DeviceCheckReply(model, 8));
        EXPECT_EQ(link.closeCount, 1) << "the Status page closes it";
        EXPECT_EQ(link.sent.size(), 1U) << "no poll";
    }
}

TEST_F(MzrThLink, AnyVariantStartsThePolling) {
    for (const char* model : {"MZR-TH03", "MZR-TH07", "MZR-TH09"}) {
        SCOPED_TRACE(model);
        link.sent.clear();
        StatusPageModel page(Th(), fields);
        StatusTransaction tx(context, timers, page);
        tx.Enter(true);
        tx.OnFrame(test::DeviceCheckReply(model, 8));
        // 01 04 | 044C = 1100 | 0002 | CRC
        ASSERT_EQ(link.sent.size(), 2U);
        EXPECT_EQ(link.Last(), (comm::Frame{0x01, 0x04, 0x04, 0x4C, 0x00, 0x02, 0xB1, 0x2C}));
        // Leaves the page before tx goes out of scope, since polling has begun and the timers and
        // link outlive it.
        tx.OnKillActive();
    }
}

// --- Status page ---

TEST(MzrTh, StatusTextsNameTheCurrentIa) {
    ReportFields fields;
    StatusPageModel page(Th(), fields);
    ASSERT_EQ(Th().measurements.size(), 1U);
    EXPECT_EQ(Th().measurements[0].label, "Ia");
    // Index 3 follows count, element and time, the same order as the four words of the fault reply
    // below.
    EXPECT_EQ(Th().faultValues[3].label, "Ia");

    // The measurement has a scale of 0.001, so 12345 becomes 12.345.
    page.ShowMeasurements(comm::ReplyView(test::RegisterReply(4, {12345})));
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{"12.345"});

    // Count 2, element 2 (IOCR), time 150 x 0.01 s, Ia 1234 x 0.01 A.
    page.ShowFaultRecord(comm::ReplyView(test::RegisterReply(4, {2, 2, 150, 1234})));
    // The page's lines have empty ones between the values and no units; the report fields below
    // hold the same values without gaps and with "sec" and "A" added.
    EXPECT_EQ(page.FaultLines(),
              (std::vector<std::string>{"2", "", "IOCR", "", "1.500", "", "12.34"}));
    const std::vector<std::string> report(fields.faultFields.begin(),
                                          fields.faultFields.begin() + 4);
    EXPECT_EQ(report, (std::vector<std::string>{"2", "IOCR", "1.500 sec", "12.34 A"}));
}

// --- Document ---

TEST(MzrTh, PayloadHoldsTheInstPickupAsADouble) {
    // Sixteen ints and ten doubles: 16 x 4 + 10 x 8 = 144, 4 more than MZR-A01's 140.
    EXPECT_EQ(doc::PayloadSize(Th()), 144U);
    // After the type number (4 bytes): five T/S outputs of 4 + 4 + 8 bytes (80), frequency,
    // CT ratio and Inst. mode (12): the pickup's 8 bytes start at 4 + 92 = 96. 2.5 is the
    // double 0x4004000000000000, little-endian.
    SettingsRecord record = SettingsRecord::Initial(Th());
    record.Set(Field("iocrPickup"), 2.5);
    const std::vector<std::uint8_t> bytes = doc::WriteSettingsFile(Th(), record, "");
    // Must stop the test on failure, as the iterators below would run past the end of a shorter
    // file. The 4 is the type number, which PayloadSize does not count.
    ASSERT_GE(bytes.size(), 4U + 144U);
    // 0x11 is 17, the relay type number, with its low byte first.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
              (std::vector<std::uint8_t>{0x11, 0x00, 0x00, 0x00}));
    // 2.5 is 1.25 x 2, so the exponent field is 1023 + 1 = 0x400 and the fraction 0.25 gives the
    // following 4.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 96, bytes.begin() + 104),
              (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40}));
}

}  // namespace
}  // namespace mzr::pages
