// What every model description must satisfy, whatever the model: one suite over the catalogue.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/relay_catalogue.h"
#include "app/relay_line_sizes.h"
#include "doc/settings_file.h"
#include "models/model_catalogue.h"
#include "pages/enabling.h"
#include "pages/input_exchange.h"
#include "pages/report_builder.h"
#include "pages/report_fields.h"
#include "pages/setting_page_model.h"
#include "pages/settings_encoding.h"
#include "pages/settings_record.h"
#include "ui/scripted_user_interface.h"

namespace mzr::models {
namespace {

// "2.0 ~ 12.5A (0.1 step)", "5 ~ 10000 (5 step) : 5": the bounds and the step a range text
// states; empty for a text that says no range.
struct StatedRange {
    // For "2.0 ~ 12.5A (0.1 step)" these are 2.0, 12.5 and 0.1; the unit and whatever follows
    // "step)" are not kept.
    double low;
    double high;
    double step;
};

// Reads the number at `at` and leaves `at` on the first character behind it, so that the caller
// goes on searching from there. std::from_chars takes no leading blanks, hence the loop before it.
// An empty rest or a text that starts with no number gives nullopt.
std::optional<double> NumberAt(std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc{}) {
        return std::nullopt;
    }
    at = static_cast<std::size_t>(end - text.data());
    return value;
}

std::optional<StatedRange> ParseRangeText(std::string_view text) {
    std::size_t at = 0;
    const auto low = NumberAt(text, at);
    const std::size_t tilde = text.find('~', at);
    if (!low || tilde == std::string_view::npos) {
        return std::nullopt;
    }
    at = tilde + 1;
    const auto high = NumberAt(text, at);
    const std::size_t open = text.find('(', at);
    if (!high || open == std::string_view::npos) {
        return std::nullopt;
    }
    at = open + 1;
    const auto step = NumberAt(text, at);
    // No blank or unit may come between the step and the word: "(0.1A step)" is no range text.
    // `at` is at most the text's length here, so substr does not throw.
    if (!step || text.substr(at, 6) != " step)") {
        return std::nullopt;
    }
    return StatedRange{*low, *high, *step};
}

// A number parsed from a text and the bound in the table may differ in their last bits, so exact
// equality is too strict. The tolerance is 1e-9 up to a magnitude of 1 and grows with `b` above
// it: 1e-5 at 10000.
bool Same(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

// The parameter is a pointer to the description itself, not a copy, which lets tests compare
// addresses with what the lookups return.
class ModelContract : public ::testing::TestWithParam<const ModelDescription*> {
  protected:
    const ModelDescription& model() const { return *GetParam(); }

    // How often each field appears in a list of field indexes.
    std::map<FieldIndex, int> Occurrences(std::span<const FieldIndex> fields) const {
        std::map<FieldIndex, int> count;
        for (const FieldIndex field : fields) {
            // This is where an index past the table shows up: ExpectEveryFieldOnce walks the
            // table's own indexes and would pass over a stray key. The expectation does not stop
            // the count.
            EXPECT_LT(field, model().fields.size()) << "a field index past the table";
            ++count[field];
        }
        return count;
    }

    // Walks the table rather than the map, because a forgotten field has no entry in the map; it
    // is reported as 0 times.
    void ExpectEveryFieldOnce(const std::map<FieldIndex, int>& count, const char* what) const {
        for (FieldIndex field = 0; field < model().fields.size(); ++field) {
            const auto it = count.find(field);
            EXPECT_TRUE(it != count.end() && it->second == 1)
                << model().fields[field].name << " in " << what << ": "
                << (it == count.end() ? 0 : it->second) << " times";
        }
    }
};

TEST_P(ModelContract, AnEditLeftShowsWhatTheFileKeepsAndTheRelayGets) {
    // For every snapped field, values on, between and at the ends of its steps: the text the
    // edit keeps when left is what a save reads and what a download, which redisplays the page
    // first, reads again and sends.
    for (const RedisplayEntry& entry : model().redisplay) {
        const FieldDescription& field = model().fields[entry.field];
        const double step = field.step;
        // Both ends, two values off the grid and the last step below the top. With 2.0 ~ 12.5 in
        // steps of 0.1 they are 2.0, 12.5, 2.17, 7.287 and 12.4, so the middle ones have to be
        // snapped.
        const double values[] = {field.low, field.high, field.low + 1.7 * step,
                                 (field.low + field.high) / 2 + 0.37 * step, field.high - step};
        for (const double value : values) {
            // An integer edit gets a text without a decimal point: low 5 and step 5 give 13.5,
            // typed as "13". Other edits get four decimals, such as "7.2870".
            const bool integer = field.validation == Validation::kInt;
            char typed[64];
            const auto end = integer ? std::to_chars(typed, typed + sizeof typed,
                                                     static_cast<long long>(std::trunc(value)))
                                     : std::to_chars(typed, typed + sizeof typed, value,
                                                     std::chars_format::fixed, 4);
            // std::to_chars writes no terminating zero, so the text's length has to come from
            // `end`.
            const std::string text(typed, end.ptr);
            SCOPED_TRACE(std::string(field.name) + " \"" + text + "\"");
            pages::ReportFields reportFields;
            ui::ScriptedUserInterface user;
            const bool loading = false;
            pages::SettingPageModel page(model(), reportFields, user, loading);
            // Typing and leaving are separate events. The text has to be changed first, and
            // `shown` is taken after the edit is left but before the redisplay it is compared
            // with.
            page.OnEditChanged(entry.field, text);
            page.OnEditLeft(entry.field);
            const std::string shown = page.EditText(entry.field);
            // GoogleTest evaluates the streamed message only when the assertion fails, so front()
            // is not called on an empty message list after a successful read.
            ASSERT_TRUE(page.ReadControls()) << user.messages().front().text;
            // A copy taken before RedisplaySettings: the last expectation needs the record as a
            // save would have found it, not as the redisplay leaves it.
            const pages::SettingsRecord saved = page.Record();
            page.RedisplaySettings();
            EXPECT_EQ(page.EditText(entry.field), shown);
            EXPECT_EQ(page.EncodeSettings(), pages::EncodeSettings(model(), saved));
        }
    }
}

// The shell's tables and the model description state the same facts separately, joined by the type
// number; a change to one has to be made in the other. The assertions on the lookups guard the
// dereferences that follow.
TEST_P(ModelContract, AgreesWithTheShellsTables) {
    const auto entry = app::FindRelayModel(model().type);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(model().modelName, entry->modelName);
    const auto sizes = app::FindRelayLineSizes(model().type);
    ASSERT_TRUE(sizes.has_value());
    EXPECT_EQ(model().RegisterCount(), sizes->registerCount) << "N";
    EXPECT_EQ(model().modelChars, static_cast<std::size_t>(sizes->modelChars)) << "C";
    ASSERT_FALSE(model().acceptedModels.empty());
    for (const std::string_view accepted : model().acceptedModels) {
        // The device-check reply gives the model string modelChars characters, so a longer
        // accepted name could not arrive whole.
        EXPECT_LE(accepted.size(), model().modelChars) << accepted;
    }
    // Compares addresses, not contents: if two descriptions shared a type number, the lookup could
    // return only one of them and the other's run would fail here.
    EXPECT_EQ(FindModelDescription(model().type), &model());
}

// FindField gives a single index for a name, so of two fields with the same name one could not be
// reached by it. The loop also ties the kind of a field to its data: a list has entries and no
// validation, and a field that is no list has no entries.
TEST_P(ModelContract, FieldNamesAreUnique) {
    std::set<std::string_view> names;
    for (const FieldDescription& field : model().fields) {
        EXPECT_TRUE(names.insert(field.name).second) << field.name;
        EXPECT_EQ(field.IsList(), !field.list.empty()) << field.name;
        if (field.IsList()) {
            EXPECT_EQ(field.validation, Validation::kNone) << field.name;
        }
    }
}

TEST_P(ModelContract, RegisterMapHoldsEveryFieldOnce) {
    std::vector<FieldIndex> fields;
    for (const RegisterSlot& slot : model().registers) {
        fields.push_back(slot.field);
        if (model().fields[slot.field].IsList()) {
            // A list's register carries the selection itself, with no conversion on the way.
            EXPECT_EQ(slot.encoding, RegisterEncoding::kAsIs) << model().fields[slot.field].name;
        }
    }
    ExpectEveryFieldOnce(Occurrences(fields), "the register map");
}

// The three lists together must split the field table: all of them add to one count, so a field
// named in two of them fails with 2 just as a forgotten one fails with 0.
TEST_P(ModelContract, DocumentHoldsEveryFieldOnceOrSaysItDoesNot) {
    auto count = Occurrences(model().payloadOrder);
    for (const FieldIndex field : model().trailingFields) {
        ++count[field];
    }
    for (const FieldIndex field : model().notInDocument) {
        ++count[field];
    }
    ExpectEveryFieldOnce(count,
                         "the payload, the trailing fields or the fields not in the document");
}

TEST_P(ModelContract, ExchangeReadsEveryFieldOnce) {
    ExpectEveryFieldOnce(Occurrences(model().exchangeOrder), "the exchange order");
}

TEST_P(ModelContract, FormShowsEveryFieldOnce) {
    std::vector<FieldIndex> fields;
    for (const FormGroup& group : model().form.groups) {
        for (const FormRow& row : group.rows) {
            // Rows may stand in the form without a field; they are left out so that only indexes
            // into the field table are counted.
            if (row.field != kNoField) {
                fields.push_back(row.field);
            }
        }
    }
    ExpectEveryFieldOnce(Occurrences(fields), "the form");
}

// A range text states the bounds the field is tested with and the step it is snapped to,
// unless the row says that its text differs (and then it really does).
TEST_P(ModelContract, RangeTextsStateTheValidatedBoundsAndSteps) {
    for (const FormGroup& group : model().form.groups) {
        for (const FormRow& row : group.rows) {
            if (row.field == kNoField || row.rangeText.empty()) {
                // The flag has a meaning only beside a text, so a row without a field or without a
                // text must leave it unset.
                EXPECT_FALSE(row.rangeTextDiffers) << row.label << ": no text to differ";
                continue;
            }
            const FieldDescription& field = model().fields[row.field];
            const auto stated = ParseRangeText(row.rangeText);
            ASSERT_TRUE(stated.has_value()) << field.name << ": \"" << row.rangeText << "\"";
            const bool agrees = Same(stated->low, field.low) && Same(stated->high, field.high) &&
                                Same(stated->step, field.step);
            // Checks both directions. "5 ~ 10000 (5 step) : 5" on a field with 5, 10000 and 5
            // agrees, so the flag must be false; were the field's high bound 9999, the flag would
            // have to be true. A flag left set after the text was corrected therefore fails too.
            EXPECT_EQ(agrees, !row.rangeTextDiffers)
                << field.name << ": \"" << row.rangeText << "\" against " << field.low << " ~ "
                << field.high << " (" << field.step << " step)";
        }
    }
}

// A selection counts from 0: a list of three entries allows 0 to 2. A list without entries fails
// here whatever its initial value.
TEST_P(ModelContract, InitialListSelectionsLieInsideTheirLists) {
    for (const FieldDescription& field : model().fields) {
        if (field.IsList()) {
            EXPECT_GE(field.initialValue, 0) << field.name;
            EXPECT_LT(field.initialValue, static_cast<double>(field.list.size())) << field.name;
        }
    }
}

TEST_P(ModelContract, InitialTextsPassTheirOwnValidationAndGiveTheInitialRecord) {
    pages::SettingsRecord record = pages::SettingsRecord::Initial(model());
    // ExchangeIn writes into `record`, so the state before it is kept for the comparison.
    const pages::SettingsRecord initial = record;
    const auto failure = pages::ExchangeIn(model(), pages::InitialForm(model()), record);
    // `failure` is dereferenced only in the message, which is evaluated only if the expectation
    // fails, that is, when there is a failure to name.
    EXPECT_FALSE(failure.has_value())
        << model().fields[failure->field].name << ": " << failure->message;
    EXPECT_EQ(record, initial);
}

TEST_P(ModelContract, ValuesWrittenToTheControlsReadBackUnchanged) {
    const pages::SettingsRecord initial = pages::SettingsRecord::Initial(model());
    FormValues form = pages::InitialForm(model());
    // Overwrites the form with texts made from the record, so the read-back tests the output
    // formatting rather than the initial texts of the table.
    pages::ExchangeOut(model(), initial, form);
    pages::SettingsRecord record = initial;
    EXPECT_FALSE(pages::ExchangeIn(model(), form, record).has_value());
    EXPECT_EQ(record, initial);
}

// The record at every field's upper bound (the last entry of a list), as decoded from the
// relay: encoding it again gives the same words and decoding those the same record.
TEST_P(ModelContract, EncodeThenDecodeGivesBackTheRecord) {
    pages::SettingsRecord initial = pages::SettingsRecord::Initial(model());
    pages::SettingsRecord decoded = initial;
    // First the initial record, which must survive the trip through the registers unchanged; the
    // upper bounds follow below.
    const auto initialWords = pages::EncodeSettings(model(), initial);
    ASSERT_EQ(initialWords.size(), model().RegisterCount());
    ASSERT_FALSE(pages::DecodeUpload(model(), initialWords, decoded).has_value());
    EXPECT_EQ(decoded, initial);

    pages::SettingsRecord high = initial;
    for (FieldIndex i = 0; i < model().fields.size(); ++i) {
        const FieldDescription& field = model().fields[i];
        // The last selection is one less than the number of entries: 3 for a list of four.
        // ValueOfStorage then turns the number into the type the field is stored in.
        const double top = field.IsList() ? static_cast<double>(field.list.size() - 1) : field.high;
        high.Set(i, pages::ValueOfStorage(field.storage, top));
    }
    const auto words = pages::EncodeSettings(model(), high);
    // `high` is not compared with a decoded record. What must be stable is what has been through
    // the registers: `once` encodes to the same words, and decoding those again gives `once`.
    pages::SettingsRecord once = initial;
    ASSERT_FALSE(pages::DecodeUpload(model(), words, once).has_value());
    EXPECT_EQ(pages::EncodeSettings(model(), once), words);
    pages::SettingsRecord twice = initial;
    ASSERT_FALSE(pages::DecodeUpload(model(), pages::EncodeSettings(model(), once), twice));
    EXPECT_EQ(twice, once);
}

TEST_P(ModelContract, RulesAndRedisplayNameFieldsOfTheirKind) {
    std::set<FieldIndex> listsWithRules;
    for (const EnablingRule& rule : model().enablingRules) {
        EXPECT_TRUE(model().fields[rule.list].IsList()) << model().fields[rule.list].name;
        // A change of a list runs the one rule that belongs to it, so a second rule for the same
        // list is refused.
        EXPECT_TRUE(listsWithRules.insert(rule.list).second) << "two rules for one list";
        EXPECT_NE(rule.apply, nullptr);
    }
    for (const RedisplayEntry& entry : model().redisplay) {
        const FieldDescription& field = model().fields[entry.field];
        EXPECT_TRUE(field.IsEdit()) << field.name;
        // Snapping needs a grid, and AnEditLeftShowsWhatTheFileKeepsAndTheRelayGets derives its
        // values from the step; zero would give neither.
        EXPECT_GT(field.step, 0) << field.name;
    }
}

TEST_P(ModelContract, ReportRowsNameExistingReportFields) {
    pages::ReportFields fields;
    for (const ReportRow& row : model().report) {
        EXPECT_LT(row.field, model().fields.size());
        EXPECT_NE(fields.Find(row.target), nullptr) << model().fields[row.field].name;
        // A row without a format would write an empty text over its report field.
        EXPECT_FALSE(row.format.empty()) << model().fields[row.field].name;
    }
}

// The report prints the outputs the model has and a fault line for each fault value, under
// its own label.
TEST_P(ModelContract, ReportLayoutFollowsTheOutputsAndTheFaultValues) {
    const ReportLayout& layout = model().reportLayout;
    // The outputs are counted by their names, from "tsContact[1]" up to the first number that is
    // missing, so a model must number its contacts from 1 without a gap.
    std::size_t outputs = 0;
    while (model().FindField("tsContact[" + std::to_string(outputs + 1) + "]").has_value()) {
        ++outputs;
    }
    EXPECT_EQ(layout.outputCount, outputs);
    std::set<int> reportedOutputs;
    for (const ReportRow& row : model().report) {
        if (row.target.area == ReportFieldRef::Area::kOutput) {
            // Several rows write texts of one output; the set keeps each output number once, so
            // its size is the number of outputs written.
            reportedOutputs.insert(row.target.group);
        }
    }
    EXPECT_EQ(reportedOutputs.size(), outputs) << "every output's texts are written";

    // Must stop the test on a mismatch, since the loop uses one index for both tables.
    ASSERT_EQ(layout.faultLabels.size(), model().faultValues.size());
    for (std::size_t i = 0; i < layout.faultLabels.size(); ++i) {
        const std::string_view label = layout.faultLabels[i];
        const std::string_view name = model().faultValues[i].label;
        // Labels may be indented for the printed page; the blanks are skipped before the
        // comparison. The label must then begin with the fault value's own label, and further text
        // may stand between that and the closing " : ".
        const std::size_t at = label.find_first_not_of(' ');
        EXPECT_EQ(label.substr(at, name.size()), name) << "fault line " << i + 1;
        EXPECT_TRUE(label.ends_with(" : ")) << label;
    }

    EXPECT_FALSE(layout.settingBlocks.empty());
    // Slots are told apart by address, so a report row and the block that prints it must point to
    // the same ReportSlot object; an equal copy would count as another slot.
    std::set<const ReportSlot*> slotsWritten;
    for (const ReportRow& row : model().report) {
        if (row.target.area == ReportFieldRef::Area::kSlot) {
            slotsWritten.insert(row.target.slot);
        }
    }
    std::set<const ReportSlot*> slotsPrinted;
    for (const SettingBlock& block : layout.settingBlocks) {
        ASSERT_NE(block.slot, nullptr);
        EXPECT_TRUE(slotsWritten.contains(block.slot))
            << "a printed block that the model never writes: " << block.slot->name;
        slotsPrinted.insert(block.slot);
    }
    // The loop above names a block that is printed but not written; comparing the sets also
    // catches a slot that is written but not printed.
    EXPECT_EQ(slotsWritten, slotsPrinted) << "a slot the model writes but never prints";
    EXPECT_FALSE(model().classPrefix.empty());
}

// The T/S outputs follow one rule in every model: "OFF" disables the reset and the delay,
// the reset rule waits while the contact is "OFF", a contact back on runs it, and "Manual"
// keeps the delay disabled.
TEST_P(ModelContract, EveryOutputsResetAndDelayFollowItsContactAndReset) {
    const int outputs = static_cast<int>(model().reportLayout.outputCount);
    for (int k = 1; k <= outputs; ++k) {
        const std::string contact = "tsContact[" + std::to_string(k) + "]";
        const std::string reset = "tsReset[" + std::to_string(k) + "]";
        const std::string delay = "tsDelay[" + std::to_string(k) + "]";
        const auto contactField = model().FindField(contact);
        const auto resetField = model().FindField(reset);
        const auto delayField = model().FindField(delay);
        ASSERT_TRUE(contactField && resetField && delayField) << "T/S " << k;
        // A new form and new enable states for each output, so that the clicks on one do not carry
        // over to the next.
        models::FormValues form = pages::InitialForm(model());
        models::EnableStates enables = pages::InitialEnableStates(model(), form);
        // Does what a click does: the selection goes into the form first, because the rule is
        // applied to the form as it then stands. The result tells whether the list has a rule at
        // all.
        const auto click = [&](FieldIndex list, int selection) {
            form.selections[list] = selection;
            return pages::ApplyRuleOf(model(), list, form, enables);
        };
        ASSERT_TRUE(click(*contactField, 0)) << contact;
        EXPECT_FALSE(enables.IsEnabled(*resetField)) << contact << " OFF";
        EXPECT_FALSE(enables.IsEnabled(*delayField)) << contact << " OFF";
        // Choosing "Self" would enable the delay if the contact were on; while it is "OFF" the
        // click must change nothing.
        ASSERT_TRUE(click(*resetField, 0)) << reset;
        EXPECT_FALSE(enables.IsEnabled(*delayField))
            << reset << " Self while " << contact << " OFF";
        // "Manual" is chosen while the contact is still "OFF". Turning the contact on must then
        // apply the reset rule by itself: the reset becomes enabled and the delay stays disabled,
        // without another click on the reset list.
        ASSERT_TRUE(click(*resetField, 1));
        ASSERT_TRUE(click(*contactField, 1));
        EXPECT_TRUE(enables.IsEnabled(*resetField)) << contact << " on";
        EXPECT_FALSE(enables.IsEnabled(*delayField)) << reset << " Manual";
        ASSERT_TRUE(click(*resetField, 0));
        EXPECT_TRUE(enables.IsEnabled(*delayField)) << reset << " Self";
    }
}

TEST_P(ModelContract, StatusDataLiesInsideItsReplies) {
    for (const StatusLamp& lamp : model().lamps) {
        // A state-flags reply gives ShowStateFlags two registers of 16 bits, so a lamp can only
        // name register 0 or 1 and bits 0 to 15.
        EXPECT_TRUE(lamp.flagRegister == 0 || lamp.flagRegister == 1) << lamp.label;
        EXPECT_LT(lamp.bit, 16) << lamp.label;
    }
    auto expectInside = [](const ValueText& text, std::uint16_t count, std::string_view label) {
        for (std::size_t i = 0; i < text.quantityCount; ++i) {
            const Quantity& q = text.quantities[i];
            // A 32-bit quantity takes two registers, and both must lie in the reply. With 10
            // registers one at offset 8 just fits (8 + 2 = 10), while one at offset 9 would reach
            // past the end.
            const int width = q.decoding == RegisterDecoding::kSigned32LowWordFirst ? 2 : 1;
            EXPECT_LE(q.offset + width, count) << label;
        }
    };
    for (const Measurement& measurement : model().measurements) {
        expectInside(measurement.text, model().measurementRegisters, measurement.label);
    }
    for (const FaultValue& value : model().faultValues) {
        expectInside(value.text, model().faultRegisters, value.label);
    }
}

// GoogleTest accepts only letters, digits and underscores in the name of a parameter, so the
// hyphens of a model name are dropped. The names must still differ from each other afterwards.
std::string ModelName(const ::testing::TestParamInfo<const ModelDescription*>& info) {
    std::string name(info.param->modelName);
    std::erase(name, '-');
    return name;
}

// Every model's layout names no more fault fields and outputs than the report record holds,
// and its blocks print slots of their own kind.
TEST(Catalogue, EveryReportLayoutFitsTheReportRecord) {
    for (const CatalogueRow& row : Catalogue()) {
        const ReportLayout* layout = &row.describe().reportLayout;
        EXPECT_LE(layout->faultLabels.size(), static_cast<std::size_t>(kFaultFieldCount))
            << row.modelName;
        EXPECT_GE(layout->outputCount, 5U) << row.modelName;
        EXPECT_LE(layout->outputCount, static_cast<std::size_t>(kMaxOutputCount)) << row.modelName;
        EXPECT_FALSE(layout->settingBlocks.empty()) << row.modelName;
        // The lookup must lead back to this very row, which fails if an earlier row has the same
        // type number.
        EXPECT_EQ(FindCatalogueRow(row.type), &row) << row.modelName;
    }
}

// All seventeen types are described: each opens from a file, goes into its register block and
// comes back from it, and reports its settings under its own blocks.
TEST(Catalogue, EveryTypeOpensDownloadsUploadsAndReports) {
    // The loop below relies on this: the types run from 1 to kCatalogueSize without a gap, and a
    // number without a description stops the test.
    ASSERT_EQ(ModelDescriptions().size(), kCatalogueSize);
    for (int type = 1; type <= static_cast<int>(kCatalogueSize); ++type) {
        SCOPED_TRACE("relay type " + std::to_string(type));
        const ModelDescription* model = FindModelDescription(type);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->type, type);
        const pages::SettingsRecord initial = pages::SettingsRecord::Initial(*model);

        const auto file = doc::WriteSettingsFile(type, initial, "");
        const auto read = doc::ReadSettingsFile(file);
        // std::get_if gives nullptr when the result holds something other than a document. The
        // pointer refers into `read`, which therefore has to stay alive as long as it is used.
        const auto* document = std::get_if<doc::SettingsDocument>(&read);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->model, model);
        EXPECT_EQ(document->record, initial);

        const auto words = pages::EncodeSettings(*model, initial);
        ASSERT_EQ(words.size(), model->RegisterCount());
        pages::SettingsRecord uploaded = pages::SettingsRecord::Initial(*model);
        EXPECT_FALSE(pages::DecodeUpload(*model, words, uploaded).has_value());
        // Compared as register words, so what counts is that a download after the upload would
        // send the same settings.
        EXPECT_EQ(pages::EncodeSettings(*model, uploaded), words);

        pages::ReportFields fields;
        ui::ScriptedUserInterface user;
        const bool loading = false;
        pages::SettingPageModel page(*model, fields, user, loading);
        // The calls come in the order in which a sheet shows and leaves a page. BuildReport sees
        // only `fields`, not the page, so the page must have been left successfully before the
        // report is built.
        page.OnInitDialog();
        page.OnSetActive();
        EXPECT_TRUE(page.OnKillActive());
        EXPECT_EQ(fields.reportRelayType, type);
        const std::string report = pages::BuildReport(fields, std::tm{});
        for (const SettingBlock& block : model->reportLayout.settingBlocks) {
            // The line break belongs to the search text, so that a title counts only where its
            // line ends with it.
            EXPECT_NE(report.find(std::string(block.heading.title) + "\r\n"), std::string::npos)
                << block.heading.title;
        }
        EXPECT_EQ(report.find(": none\r\n     T/S 1"), std::string::npos)
            << "the Modbus address is reported";
    }
}

// Runs each TEST_P above once for every description that ModelDescriptions() returns; a model
// added there is covered without a change here.
INSTANTIATE_TEST_SUITE_P(EveryModel, ModelContract, ::testing::ValuesIn(ModelDescriptions()),
                         ModelName);

}  // namespace
}  // namespace mzr::models
