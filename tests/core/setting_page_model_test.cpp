// The Setting page without its window, on MZR-A01: what a window is told, and the page's
// part of the download, the upload and a document load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/reply_view.h"
#include "models/model_catalogue.h"
#include "pages/setting_page_model.h"
#include "pages/settings_encoding.h"
#include "register_reply.h"
#include "report_slots.h"
#include "ui/application_title.h"
#include "ui/scripted_user_interface.h"

namespace mzr::pages {
namespace {

using models::FieldIndex;

class RecordingObserver final : public SettingPageObserver {
  public:
    void OnPageChanged() override { ++pageChanges; }
    void OnSettingChanged() override { ++settingChanges; }
    void OnFocusField(FieldIndex field) override { focused.push_back(field); }
    void OnDeviceIdentified(std::string_view model) override { identified = model; }
    void OnUploadOutsideRanges(const std::vector<FieldIndex>& fields) override {
        outsideRanges = fields;
    }
    void OnStepTaken(PageStep step, const PageContent& before, const PageContent& after) override {
        steps.push_back({step, before, after});
    }

    struct Step {
        PageStep step;
        PageContent before;
        PageContent after;
    };
    std::vector<Step> steps;

    int pageChanges = 0;
    int settingChanges = 0;
    std::vector<FieldIndex> focused;
    std::string identified;
    std::vector<FieldIndex> outsideRanges;
};

// The page is built before the fixture's constructor body attaches the observer, so anything it
// does while being built is not counted. A test's counts therefore start at zero with the page
// already showing its initial values.
class SettingPageModelTest : public ::testing::Test {
  protected:
    SettingPageModelTest() { page.SetObserver(&observer); }

    // A name the description does not know gives index 0, so the spelling, with its 1-based
    // bracket such as tsDelay[1], must match the description.
    static FieldIndex Field(std::string_view name) {
        return models::MzrA01Description().FindField(name).value_or(0);
    }

    // These three must be declared before the page, which takes them in its initialiser. It works
    // on the objects themselves: tests flip documentLoading or read the report fields later and
    // see the effect.
    ReportFields fields;
    ui::ScriptedUserInterface user;
    bool documentLoading = false;
    SettingPageModel page{models::MzrA01Description(), fields, user, documentLoading};
    RecordingObserver observer;
};

TEST_F(SettingPageModelTest, TypedValueIsShownAndSentSnappedToItsStep) {
    // The main window reads the page back and redisplays it before a download; the page
    // then reads the snapped text back and encodes it. An edit still being typed in is left
    // first, so the record holds what the page shows.
    page.OnEditChanged(Field("tocrPickup"), "2.99");
    ASSERT_TRUE(page.ReadControls());
    EXPECT_EQ(page.EditText(Field("tocrPickup")), "2.9");
    EXPECT_EQ(page.Record().Real(Field("tocrPickup")), 2.9);
    page.RedisplaySettings();
    EXPECT_EQ(page.EditText(Field("tocrPickup")), "2.9");
    EXPECT_EQ(page.EncodeSettings()[1], 29);
}

// Leaving an edit: a text that would be taken is snapped to its step at once, one that would
// be refused stays as typed and is marked with the field's range in the framework's words.
TEST_F(SettingPageModelTest, LeavingAnEditSnapsItOrMarksIt) {
    struct Case {
        const char* field;
        const char* typed;
        const char* shown;
        const char* mark;
    };
    const Case cases[] = {
        {"tocrPickup", "6.47", "6.4", ""},
        {"tocrPickup", " 2.35", "2.3", ""},
        {"tocrPickup", "12.5", "12.5", ""},
        {"phaseCtRatio", "13", "10", ""},
        {"tsDelay[2]", "0.129", "0.12", ""},
        // Tested as typed, as the read-back tests it: snapped first, 12.55 would pass.
        {"tocrPickup", "12.55", "12.55", "Please enter a number between 2 and 12.5."},
        {"tocrPickup", "20", "20", "Please enter a number between 2 and 12.5."},
        {"tocrTimeDial", "abc", "abc", "Please enter a number between 0.1 and 10."},
        {"iocrPickup", "50.5", "50.5", "Please enter an integer between 10 and 90."},
        {"modbusAddress", "", "", "Please enter an integer between 1 and 254."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.typed + "\"");
        page.OnEditChanged(Field(c.field), c.typed);
        page.OnEditLeft(Field(c.field));
        EXPECT_EQ(page.EditText(Field(c.field)), c.shown);
        EXPECT_EQ(page.Mark(Field(c.field)), c.mark);
    }
    EXPECT_TRUE(user.messages().empty()) << "a mark is no message";
}

TEST_F(SettingPageModelTest, AMarkGoesAsSoonAsTheTextWouldBeTakenAndComesOnlyWhenLeft) {
    const FieldIndex pickup = Field("tocrPickup");
    page.OnEditChanged(pickup, "1");
    EXPECT_EQ(page.Mark(pickup), "") << "not while typing";
    page.OnEditLeft(pickup);
    EXPECT_NE(page.Mark(pickup), "");
    const int drawn = observer.pageChanges;
    page.OnEditChanged(pickup, "1");
    EXPECT_NE(page.Mark(pickup), "");
    page.OnEditChanged(pickup, "11");
    EXPECT_EQ(page.Mark(pickup), "");
    EXPECT_GT(observer.pageChanges, drawn) << "the window draws the mark away";
    // A page that writes its controls marks what it writes: an upload taken outside the
    // ranges leaves its refused edits marked.
    const auto zeros = testing_support::RegisterReply(std::vector<std::uint16_t>(26, 0));
    user.QueueAnswer(true);
    ASSERT_EQ(page.ApplyUpload(comm::ReplyView(zeros)).result, UploadResult::kTaken);
    EXPECT_EQ(page.Mark(Field("phaseCtRatio")), "Please enter an integer between 5 and 10000.");
    EXPECT_EQ(page.Mark(Field("tsDelay[1]")), "");
}

// The window names every refused field in one message, in the exchange's order, each with
// its label and the framework's own message; the first has the focus. The form framework's
// way (the first field's message alone) stays for every other reader of the page.
TEST_F(SettingPageModelTest, ARefusedReadBackNamesEveryRefusedFieldInOneMessage) {
    page.SetRefusalReport(RefusalReport::kEveryField);
    page.OnEditChanged(Field("modbusAddress"), "300");
    page.OnEditChanged(Field("tocrTimeDial"), "abc");
    page.OnEditChanged(Field("tocrPickup"), "20");
    EXPECT_FALSE(page.ReadControls());
    ASSERT_EQ(user.messages().size(), 1U);
    // MZR-A01 exchanges the Modbus address first.
    EXPECT_EQ(user.messages()[0].text,
              "Modbus / Address: Please enter an integer between 1 and 254.\n"
              "Time OCR / Pickup: Please enter a number between 2 and 12.5.\n"
              "Time OCR / Time Dial: Please enter a number.");
    EXPECT_EQ(user.messages()[0].caption, ui::kApplicationTitle);
    EXPECT_EQ(user.messages()[0].icon, ui::MessageIcon::kExclamation);
    EXPECT_EQ(observer.focused, std::vector<FieldIndex>{Field("modbusAddress")});
    EXPECT_EQ(page.Mark(Field("tocrTimeDial")), "Please enter a number between 0.1 and 10.");
    EXPECT_EQ(page.Mark(Field("modbusAddress")), "Please enter an integer between 1 and 254.");

    user.Clear();
    page.SetRefusalReport(RefusalReport::kFirstField);
    EXPECT_FALSE(page.ReadControls());
    ASSERT_EQ(user.messages().size(), 1U);
    EXPECT_EQ(user.messages()[0].text, "Please enter an integer between 1 and 254.");
}

TEST_F(SettingPageModelTest, AFailedReadBackShowsTheMessageAndAsksForTheFocus) {
    // 300 lies above the upper limit of 254. OnKillActive runs the same check again, so the
    // unchanged entry brings a second message and the count goes from 1 to 2.
    page.OnEditChanged(Field("modbusAddress"), "300");
    EXPECT_FALSE(page.ReadControls());
    ASSERT_EQ(user.messages().size(), 1U);
    EXPECT_EQ(user.messages()[0].text, "Please enter an integer between 1 and 254.");
    EXPECT_EQ(user.messages()[0].caption, ui::kApplicationTitle);
    EXPECT_EQ(user.messages()[0].icon, ui::MessageIcon::kExclamation);
    EXPECT_EQ(observer.focused, std::vector<FieldIndex>{Field("modbusAddress")});
    EXPECT_FALSE(page.OnKillActive()) << "the page is not left with an invalid entry";
    EXPECT_EQ(user.messages().size(), 2U);
}

// The user's changes come as steps, each with the page before and after it, which put back
// give the page as it was: an edit left with a new text (typing alone is none), a list item
// picked with what its rule enabled, an upload taken whole.
TEST_F(SettingPageModelTest, EachCommittedChangeIsOneStepThatPutsThePageBack) {
    const PageContent initial = page.Content();
    page.OnEditChanged(Field("tocrPickup"), "6");
    page.OnEditChanged(Field("tocrPickup"), "6.47");
    EXPECT_TRUE(observer.steps.empty()) << "typing is no step";
    page.OnEditLeft(Field("tocrPickup"));
    ASSERT_EQ(observer.steps.size(), 1U);
    EXPECT_EQ(observer.steps[0].step, PageStep::kEdit);
    EXPECT_EQ(observer.steps[0].before.form.texts[Field("tocrPickup")], "5.0");
    EXPECT_EQ(observer.steps[0].after.form.texts[Field("tocrPickup")], "6.4");
    page.OnEditLeft(Field("tocrPickup"));
    page.OnEditChanged(Field("tocrTimeDial"), "10.0");
    page.OnEditLeft(Field("tocrTimeDial"));
    EXPECT_EQ(observer.steps.size(), 1U) << "left again, or with the text it had: no step";

    page.OnSelectionChanged(Field("tocrCurve"), 0);
    ASSERT_EQ(observer.steps.size(), 2U);
    EXPECT_EQ(observer.steps[1].step, PageStep::kSelection);
    EXPECT_FALSE(page.IsEnabled(Field("tocrPickup")));
    page.OnSelectionChanged(Field("tocrCurve"), 0);
    EXPECT_EQ(observer.steps.size(), 2U) << "the same item again";

    const auto words = EncodeSettings(models::MzrA01Description(),
                                      SettingsRecord::Initial(models::MzrA01Description()));
    const auto frame = testing_support::RegisterReply(words);
    page.OnEditChanged(Field("iocrPickup"), "70");  // typed, not left, when the upload comes
    ASSERT_EQ(page.ApplyUpload(comm::ReplyView(frame)).result, UploadResult::kTaken);
    ASSERT_EQ(observer.steps.size(), 4U);
    EXPECT_EQ(observer.steps[2].step, PageStep::kEdit) << "the typing is a step of its own";
    EXPECT_EQ(observer.steps[3].step, PageStep::kUpload);
    EXPECT_EQ(observer.steps[3].before.form.texts[Field("iocrPickup")], "70");
    EXPECT_EQ(page.EditText(Field("iocrPickup")), "50");
    EXPECT_TRUE(page.IsEnabled(Field("tocrPickup")));

    // Back step by step, as an undo stack takes them; putting back reports no step.
    const int changes = observer.settingChanges;
    for (std::size_t i = observer.steps.size(); i-- > 0;) {
        page.Restore(observer.steps[i].before);
    }
    EXPECT_EQ(observer.steps.size(), 4U);
    EXPECT_GT(observer.settingChanges, changes) << "the document hears of it";
    EXPECT_TRUE(page.Content().ShowsTheSameAs(initial));
    EXPECT_EQ(page.Record(), initial.record);
    page.Restore(observer.steps[1].after);
    EXPECT_EQ(page.EditText(Field("tocrPickup")), "6.4");
    EXPECT_FALSE(page.IsEnabled(Field("tocrPickup")));
}

TEST_F(SettingPageModelTest, RevertsPutBackTheSavedOrTheRelaysSettingsAsOneStep) {
    EXPECT_FALSE(page.HasRelayRead());
    page.RevertToRelayRead();
    EXPECT_TRUE(observer.steps.empty()) << "nothing read, nothing to put back";

    // The relay holds 12.3 A.
    SettingsRecord relay = SettingsRecord::Initial(models::MzrA01Description());
    relay.Set(Field("tocrPickup"), 12.3);
    const auto frame =
        testing_support::RegisterReply(EncodeSettings(models::MzrA01Description(), relay));
    ASSERT_EQ(page.ApplyUpload(comm::ReplyView(frame)).result, UploadResult::kTaken);
    EXPECT_TRUE(page.HasRelayRead());
    page.OnEditChanged(Field("tocrPickup"), "7.3");
    page.OnEditLeft(Field("tocrPickup"));
    page.OnSelectionChanged(Field("tocrCurve"), 0);
    observer.steps.clear();

    page.RevertToRelayRead();
    ASSERT_EQ(observer.steps.size(), 1U);
    EXPECT_EQ(observer.steps[0].step, PageStep::kRevertToRelay);
    EXPECT_EQ(page.EditText(Field("tocrPickup")), "12.3");
    EXPECT_EQ(page.EditText(Field("tsDelay[1]")), "0.00") << "shown as the upload showed it";
    EXPECT_EQ(page.Selection(Field("tocrCurve")), 6);
    EXPECT_TRUE(page.IsEnabled(Field("tocrPickup")));
    page.RevertToRelayRead();
    EXPECT_EQ(observer.steps.size(), 1U) << "the page holds them already";

    // The saved file's settings as a document load shows them, off their step as a file may
    // hold them.
    SettingsRecord saved = SettingsRecord::Initial(models::MzrA01Description());
    saved.Set(Field("tocrDtTime"), 2.555);
    page.OnEditChanged(Field("iocrPickup"), "70");
    page.RevertTo(saved, PageStep::kRevertToSaved);
    ASSERT_EQ(observer.steps.size(), 3U);
    EXPECT_EQ(observer.steps[1].step, PageStep::kEdit);
    EXPECT_EQ(observer.steps[2].step, PageStep::kRevertToSaved);
    EXPECT_EQ(page.EditText(Field("tocrDtTime")), "2.555");
    EXPECT_EQ(page.EditText(Field("iocrPickup")), "50");
    ASSERT_TRUE(page.ReadControls());
    EXPECT_EQ(page.Record(), saved);
}

TEST_F(SettingPageModelTest, EnteringThePageRewritesTheDelaysWithTwoDecimals) {
    EXPECT_EQ(page.EditText(Field("tsDelay[1]")), "0");
    // Entering the page reformats each edit with its own number of decimals: two for the delays,
    // one for the pickup, none for the address. The 11 changes counted below all come from this
    // call.
    page.OnSetActive();
    EXPECT_EQ(page.EditText(Field("tsDelay[1]")), "0.00");
    EXPECT_EQ(page.EditText(Field("tocrPickup")), "5.0");
    EXPECT_EQ(page.EditText(Field("modbusAddress")), "1");
    // Each redisplayed edit reports its new text as a change, as an edit does.
    EXPECT_EQ(observer.settingChanges, 11);
}

TEST_F(SettingPageModelTest, ListsStayQuietWhileADocumentLoadsButTheBaudRateDoesNot) {
    // Index 5 disables the time dial and reports one change. Under loading, index 0 still disables
    // the pickup, so a quiet list skips the report but not its enabling rule. The baud rate and
    // the edit then add one each: 1 + 2 = 3.
    page.OnSelectionChanged(Field("tocrCurve"), 5);
    EXPECT_EQ(observer.settingChanges, 1);
    EXPECT_FALSE(page.IsEnabled(Field("tocrTimeDial"))) << "the curve's rule ran";

    documentLoading = true;
    page.OnSelectionChanged(Field("tocrCurve"), 0);
    page.OnSelectionChanged(Field("tsContact[1]"), 0);
    EXPECT_EQ(observer.settingChanges, 1);
    EXPECT_FALSE(page.IsEnabled(Field("tocrPickup")));
    page.OnSelectionChanged(Field("baudRate"), 3);
    page.OnEditChanged(Field("tsDelay[1]"), "1");
    EXPECT_EQ(observer.settingChanges, 3);
}

TEST_F(SettingPageModelTest, LoadingADocumentShowsItsRecordAndAppliesTheRules) {
    SettingsRecord record = SettingsRecord::Initial(models::MzrA01Description());
    record.Set(Field("iocrMode"), std::int32_t{1});
    record.Set(Field("tsContact[4]"), std::int32_t{0});
    // Three decimals show which formatting ran: loading writes the value as it is, 60.004, and
    // only entering the page cuts the text to 60.00.
    record.Set(Field("tocrDtTime"), 60.004);
    record.Set(Field("phaseCtRatio"), std::int32_t{1500});
    documentLoading = true;
    page.LoadRecord(record);
    EXPECT_EQ(page.Record(), record);
    EXPECT_EQ(page.Selection(Field("iocrMode")), 1);
    EXPECT_FALSE(page.IsEnabled(Field("iocrDtTime")));
    EXPECT_FALSE(page.IsEnabled(Field("tsDelay[4]")));
    EXPECT_EQ(page.EditText(Field("tocrDtTime")), "60.004");
    EXPECT_EQ(page.EditText(Field("phaseCtRatio")), "1500");
    EXPECT_EQ(page.EditText(Field("tocrPickup")), "5") << "the framework writes 5.0 as 5";
    // Only the edits whose text changed reported (pickup "5.0" to "5", time dial "10.0" to
    // "10", DT time, CT ratio); the lists' handlers stayed quiet.
    EXPECT_EQ(observer.settingChanges, 4);
    page.OnSetActive();
    EXPECT_EQ(page.EditText(Field("tocrDtTime")), "60.00");
}

TEST_F(SettingPageModelTest, UploadReplacesTheRecordAndRefreshesThePage) {
    auto words = EncodeSettings(models::MzrA01Description(),
                                SettingsRecord::Initial(models::MzrA01Description()));
    words[0] = 0;    // curve OFF
    words[1] = 123;  // pickup 12.3
    words[22] = 1;   // tsReset[5] Manual
    const auto frame = testing_support::RegisterReply(words);
    EXPECT_EQ(page.ApplyUpload(comm::ReplyView(frame)).result, UploadResult::kTaken);
    EXPECT_EQ(page.Selection(Field("tocrCurve")), 0);
    EXPECT_FALSE(page.IsEnabled(Field("tocrPickup")));
    EXPECT_FALSE(page.IsEnabled(Field("tsDelay[5]")));
    EXPECT_EQ(page.EditText(Field("tocrPickup")), "12.3");
    EXPECT_EQ(page.EditText(Field("tsDelay[5]")), "0.00");
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "A01Ocr").timedCurve, "OFF");
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "A01Ocr").timedPickup, "12.3 A");
    EXPECT_EQ(fields.outputs[4].reset, "Manual");
    EXPECT_GT(observer.settingChanges, 0) << "an upload changes the settings";
    EXPECT_TRUE(user.messages().empty());
}

TEST_F(SettingPageModelTest, RefusedUploadLeavesThePageAsItWas) {
    page.OnEditChanged(Field("tocrPickup"), "7.5");
    auto words = EncodeSettings(models::MzrA01Description(),
                                SettingsRecord::Initial(models::MzrA01Description()));
    words[24] = 7;  // baud list has entries 0 to 6
    const auto frame = testing_support::RegisterReply(words);
    const UploadApplied applied = page.ApplyUpload(comm::ReplyView(frame));
    ASSERT_EQ(applied.result, UploadResult::kRefused);
    EXPECT_NE(applied.refusal.find("baudRate"), std::string::npos);
    EXPECT_EQ(page.EditText(Field("tocrPickup")), "7.5");
    EXPECT_EQ(page.Record(), SettingsRecord::Initial(models::MzrA01Description()));
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "A01Ocr").timedPickup, "none") << "no report refresh";
}

// A relay that was never set holds zeros: seven settings of MZR-A01 lie outside the form's
// ranges. One question names them all, in the order of the page, with the value the page
// would show and the range the form takes; "no" keeps the user's values, "yes" takes the
// relay's without a message of the framework for each. A reader that must see what the relay
// holds takes them and is told in one message.
TEST_F(SettingPageModelTest, AnUploadOutsideTheRangesIsSaidOnceAndTakenOnlyWhenAccepted) {
    const std::string list =
        "The relay holds settings outside the form's ranges:\n"
        "\n"
        "Time OCR / Pickup: 0.0 A (range 2 to 12.5)\n"
        "Time OCR / Time Dial: 0.0 (range 0.1 to 10)\n"
        "Time OCR / DT Time: 0.00 sec (range 0.04 to 60)\n"
        "Inst. OCR / Pickup: 0 A (range 10 to 90)\n"
        "Inst. OCR / DT Time: 0.00 sec (range 0.04 to 60)\n"
        "Power System / Phase CT Ratio: 0 : 5 (range 5 to 10000)\n"
        "Modbus / Address: 0 (range 1 to 254)";
    const auto zeros = testing_support::RegisterReply(std::vector<std::uint16_t>(26, 0));
    const SettingsRecord initial = SettingsRecord::Initial(models::MzrA01Description());

    page.OnEditChanged(Field("tocrPickup"), "7.5");
    observer.settingChanges = 0;
    EXPECT_EQ(page.ApplyUpload(comm::ReplyView(zeros)).result, UploadResult::kKept);
    ASSERT_EQ(user.questions().size(), 1U);
    EXPECT_EQ(user.questions()[0].text,
              list + "\n\nTake the relay's values anyway? No keeps the values on the page.   ");
    EXPECT_EQ(user.questions()[0].caption, "Relay -> PC");
    EXPECT_TRUE(user.messages().empty());
    EXPECT_EQ(page.EditText(Field("tocrPickup")), "7.5");
    EXPECT_EQ(page.EditText(Field("phaseCtRatio")), "5");
    EXPECT_EQ(page.Record(), initial);
    EXPECT_EQ(observer.settingChanges, 0);
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "A01Ocr").timedPickup, "none") << "no report refresh";

    user.Clear();
    user.QueueAnswer(true);
    EXPECT_EQ(page.ApplyUpload(comm::ReplyView(zeros)).result, UploadResult::kTaken);
    EXPECT_EQ(user.questions().size(), 1U);
    EXPECT_TRUE(user.messages().empty()) << "no \"Please enter ...\" on top";
    EXPECT_EQ(page.EditText(Field("tocrPickup")), "0.0");
    EXPECT_EQ(page.EditText(Field("phaseCtRatio")), "0");
    EXPECT_EQ(page.Record().Integer(Field("phaseCtRatio")), 0);
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "A01Ocr").timedPickup, "0.0 A");
    EXPECT_EQ(observer.outsideRanges.size(), 7U);
    EXPECT_EQ(observer.outsideRanges.front(), Field("tocrPickup"));
    EXPECT_EQ(observer.outsideRanges.back(), Field("modbusAddress"));
    // The page holds them now; a download reads the page back and stops at the first in the
    // exchange's order.
    EXPECT_FALSE(page.ReadControls());
    ASSERT_EQ(user.messages().size(), 1U);
    EXPECT_EQ(user.messages()[0].text, "Please enter an integer between 5 and 10000.");

    ui::ScriptedUserInterface reader;
    SettingPageModel taking{models::MzrA01Description(), fields, reader, documentLoading};
    taking.SetOutOfRangeUpload(OutOfRangeUpload::kTake);
    EXPECT_EQ(taking.ApplyUpload(comm::ReplyView(zeros)).result, UploadResult::kTaken);
    EXPECT_TRUE(reader.questions().empty());
    ASSERT_EQ(reader.messages().size(), 1U);
    EXPECT_EQ(reader.messages()[0].text, list + "   ");
    EXPECT_EQ(reader.messages()[0].caption, "Relay -> PC");
    EXPECT_EQ(taking.Record().Integer(Field("phaseCtRatio")), 0);

    // Inside the ranges nothing is asked.
    user.Clear();
    const auto inRange =
        testing_support::RegisterReply(EncodeSettings(models::MzrA01Description(), initial));
    EXPECT_EQ(page.ApplyUpload(comm::ReplyView(inRange)).result, UploadResult::kTaken);
    EXPECT_TRUE(user.questions().empty());
    EXPECT_TRUE(user.messages().empty());
}

TEST_F(SettingPageModelTest, DeviceCheckStoresTheFirmwareVersion) {
    EXPECT_EQ(page.Identity().acceptedModels, std::vector<std::string_view>{"MZR-A01"});
    EXPECT_EQ(page.Identity().modelChars, 7U);
    EXPECT_EQ(page.RegisterCount(), 26);
    // Set beforehand so that the later check proves the call leaves the model name alone, while
    // the version is stored and the model is passed to the observer.
    fields.modelName = "none";
    page.OnDeviceIdentified("MZR-A01", "1.02");
    EXPECT_EQ(fields.firmwareVersion, "1.02");
    EXPECT_EQ(fields.modelName, "none") << "the Report page writes the model name";
    EXPECT_EQ(observer.identified, "MZR-A01");
}

TEST_F(SettingPageModelTest, ANewPageResetsTheReportFields) {
    ASSERT_TRUE(fields.Set(SlotFieldOf(fields, "A01Ocr", &OcrBlock::timedPickup), "9.9 A"));
    fields.faultFields[0] = "3";
    page.OnInitDialog();
    EXPECT_EQ(SlotBlock<OcrBlock>(fields, "A01Ocr").timedPickup, "none");
    EXPECT_EQ(fields.faultFields[0], "none");
}

}  // namespace
}  // namespace mzr::pages
