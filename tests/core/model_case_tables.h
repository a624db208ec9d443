#pragma once

// The case tables that the tests of one model's own behaviour share: entries the form takes or
// refuses, enabling rules, fault records, redisplayed texts and payload bytes. Each table row
// names fields by their names in the model, so that a test reads as the model's tables do.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comm/device_identity.h"
#include "comm/reply_view.h"
#include "models/model_description.h"
#include "pages/enabling.h"
#include "pages/input_exchange.h"
#include "pages/redisplay.h"
#include "pages/report_fields.h"
#include "pages/setting_page_model.h"
#include "pages/settings_record.h"
#include "pages/status_page_model.h"
#include "register_reply.h"
#include "ui/scripted_user_interface.h"

namespace mzr::testing_support {

inline models::FieldIndex FieldOf(const models::ModelDescription& model, std::string_view name) {
    const auto index = model.FindField(name);
    EXPECT_TRUE(index.has_value()) << model.modelName << " has no field " << name;
    return index.value_or(0);
}

// One text typed into a new page's edit, and the framework's message it gives when the page is
// read back (nullptr: taken).
struct EntryCase {
    const char* field;
    const char* text;
    const char* message;
};

inline void ExpectEntries(const models::ModelDescription& model, std::span<const EntryCase> cases) {
    for (const EntryCase& c : cases) {
        models::FormValues form = pages::InitialForm(model);
        form.texts[FieldOf(model, c.field)] = c.text;
        pages::SettingsRecord record = pages::SettingsRecord::Initial(model);
        const auto failure = pages::ExchangeIn(model, form, record);
        if (c.message == nullptr) {
            EXPECT_FALSE(failure.has_value())
                << c.field << " = " << c.text << ": " << (failure ? failure->message : "");
            continue;
        }
        ASSERT_TRUE(failure.has_value()) << c.field << " = " << c.text;
        EXPECT_EQ(model.fields[failure->field].name, c.field) << c.text;
        EXPECT_EQ(failure->message, c.message) << c.field << " = " << c.text;
    }
}

// Texts typed into a new page's edits, and the field whose test fails first when the page is
// read back: the first failure in the model's test order stops the read-back.
struct OrderCase {
    std::vector<std::pair<const char*, const char*>> entries;
    const char* failing;
};

inline void ExpectFirstFailures(const models::ModelDescription& model,
                                std::span<const OrderCase> cases) {
    for (const OrderCase& c : cases) {
        models::FormValues form = pages::InitialForm(model);
        for (const auto& [field, text] : c.entries) {
            form.texts[FieldOf(model, field)] = text;
        }
        pages::SettingsRecord record = pages::SettingsRecord::Initial(model);
        const auto failure = pages::ExchangeIn(model, form, record);
        ASSERT_TRUE(failure.has_value()) << c.failing;
        EXPECT_EQ(model.fields[failure->field].name, c.failing);
    }
}

using EnabledFields = std::vector<std::pair<const char*, bool>>;

// A list's selection on a new page and the enable states its rule leaves on named fields.
struct RuleCase {
    const char* list;
    int selection;
    EnabledFields enabled;
};

inline void ExpectRules(const models::ModelDescription& model, std::span<const RuleCase> cases) {
    for (const RuleCase& c : cases) {
        models::FormValues form = pages::InitialForm(model);
        models::EnableStates enables = pages::InitialEnableStates(model, form);
        form.selections[FieldOf(model, c.list)] = c.selection;
        ASSERT_TRUE(pages::ApplyRuleOf(model, FieldOf(model, c.list), form, enables)) << c.list;
        for (const auto& [field, expected] : c.enabled) {
            EXPECT_EQ(enables.IsEnabled(FieldOf(model, field)), expected)
                << c.list << " = " << c.selection << ": " << field;
        }
    }
}

// Selections made one after the other on a new page, each with its list's rule, and the enable
// states they leave on named fields.
struct RuleStepsCase {
    std::vector<std::pair<const char*, int>> selections;
    EnabledFields enabled;
};

inline void ExpectRuleSteps(const models::ModelDescription& model,
                            std::span<const RuleStepsCase> cases) {
    for (const RuleStepsCase& c : cases) {
        models::FormValues form = pages::InitialForm(model);
        models::EnableStates enables = pages::InitialEnableStates(model, form);
        std::string steps;
        for (const auto& [list, selection] : c.selections) {
            form.selections[FieldOf(model, list)] = selection;
            ASSERT_TRUE(pages::ApplyRuleOf(model, FieldOf(model, list), form, enables)) << list;
            steps += std::string(list) + " = " + std::to_string(selection) + "; ";
        }
        for (const auto& [field, expected] : c.enabled) {
            EXPECT_EQ(enables.IsEnabled(FieldOf(model, field)), expected) << steps << field;
        }
    }
}

// Clicks on the list boxes of a Setting page, one after the other, and the enable states they
// leave on named fields.
struct ClickCase {
    std::vector<std::pair<const char*, int>> clicks;
    EnabledFields enabled;
};

// Each case on a page of its own, just made.
inline void ExpectClicksOnNewPages(const models::ModelDescription& model,
                                   std::span<const ClickCase> cases) {
    for (const ClickCase& c : cases) {
        pages::ReportFields fields;
        ui::ScriptedUserInterface user;
        const bool loading = false;
        pages::SettingPageModel fresh(model, fields, user, loading);
        std::string steps;
        for (const auto& [list, selection] : c.clicks) {
            fresh.OnSelectionChanged(FieldOf(model, list), selection);
            steps += std::string(list) + " = " + std::to_string(selection) + "; ";
        }
        for (const auto& [field, expected] : c.enabled) {
            EXPECT_EQ(fresh.IsEnabled(FieldOf(model, field)), expected) << steps << field;
        }
    }
}

// One click of the user and what the UVR element's controls show after it.
struct UvrClickStep {
    const char* list;
    int selection;
    bool pickup, timeDial, dtTime, rstMode, rstTime;
};

// The clicks one after the other on `page`; `untouched`, a control outside the UVR element,
// stays enabled throughout.
inline void ExpectUvrClicks(const models::ModelDescription& model, pages::SettingPageModel& page,
                            std::span<const UvrClickStep> steps, const char* untouched) {
    std::string clicks;
    for (const UvrClickStep& step : steps) {
        page.OnSelectionChanged(FieldOf(model, step.list), step.selection);
        clicks += std::string(step.list) + " = " + std::to_string(step.selection) + "; ";
        EXPECT_EQ(page.IsEnabled(FieldOf(model, "uvrPickup")), step.pickup) << clicks;
        EXPECT_EQ(page.IsEnabled(FieldOf(model, "uvrTimeDial")), step.timeDial) << clicks;
        EXPECT_EQ(page.IsEnabled(FieldOf(model, "uvrDtTime")), step.dtTime) << clicks;
        EXPECT_EQ(page.IsEnabled(FieldOf(model, "rstMode")), step.rstMode) << clicks;
        EXPECT_EQ(page.IsEnabled(FieldOf(model, "rstTime")), step.rstTime) << clicks;
        EXPECT_TRUE(page.IsEnabled(FieldOf(model, untouched))) << clicks;
    }
}

// Lists whose change runs no enabling rule.
inline void ExpectListsWithoutARule(const models::ModelDescription& model,
                                    std::initializer_list<const char*> lists) {
    for (const char* list : lists) {
        EXPECT_EQ(model.RuleOf(FieldOf(model, list)), nullptr) << list;
    }
}

inline void ExpectEnabled(const models::ModelDescription& model,
                          const models::EnableStates& enables, const EnabledFields& expected,
                          std::string_view when) {
    for (const auto& [field, enabled] : expected) {
        EXPECT_EQ(enables.IsEnabled(FieldOf(model, field)), enabled) << when << ": " << field;
    }
}

// The registers of a fault-record reply, the texts of the list box's value lines and the
// fault fields of the report.
struct FaultCase {
    std::vector<std::uint16_t> registers;
    std::vector<std::string> values;
    std::vector<std::string> report;
};

// The list box shows each value on its own line with an empty line between two values.
inline std::vector<std::string> ListLines(const std::vector<std::string>& values) {
    std::vector<std::string> lines;
    for (const std::string& value : values) {
        if (!lines.empty()) {
            lines.emplace_back();
        }
        lines.push_back(value);
    }
    return lines;
}

inline void ExpectFaultRecords(const models::ModelDescription& model,
                               std::span<const FaultCase> cases) {
    for (const FaultCase& c : cases) {
        pages::ReportFields fields;
        pages::StatusPageModel page(model, fields);
        const auto frame = RegisterReply(c.registers);
        page.ShowFaultRecord(comm::ReplyView(frame));
        EXPECT_EQ(page.FaultLines(), ListLines(c.values));
        const std::vector<std::string> report(
            fields.faultFields.begin(),
            fields.faultFields.begin() + static_cast<std::ptrdiff_t>(c.report.size()));
        EXPECT_EQ(report, c.report);
    }
}

// The texts RedisplaySettings gives the record's edits, by field name.
inline std::map<std::string_view, std::string> Redisplayed(const models::ModelDescription& model,
                                                           const pages::SettingsRecord& record) {
    std::map<std::string_view, std::string> shown;
    for (const auto& [field, text] : pages::RedisplayTexts(model, record)) {
        shown[model.fields[field].name] = text;
    }
    return shown;
}

// `count` bytes of a settings file from `payloadOffset` bytes behind its type number.
inline std::vector<std::uint8_t> PayloadBytes(const std::vector<std::uint8_t>& file,
                                              std::size_t payloadOffset, std::size_t count) {
    EXPECT_LE(4 + payloadOffset + count, file.size());
    const auto first = file.begin() + static_cast<std::ptrdiff_t>(4 + payloadOffset);
    return std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(count));
}

// A device-check reply (function 03) that carries a model string over `modelChars` characters
// and a version.
inline std::vector<std::uint8_t> DeviceCheckFrame(std::string_view model, std::size_t modelChars,
                                                  std::string_view version) {
    const auto registers = comm::DeviceCheckRegisters(model, modelChars, version);
    auto frame = RegisterReply({registers.begin(), registers.end()});
    frame[1] = 0x03;
    return frame;
}

// The lamps' visible icons after one state-flags reply.
inline std::vector<int> IconsAfterStateFlags(const models::ModelDescription& model,
                                             std::uint16_t register1100,
                                             std::uint16_t register1101) {
    pages::ReportFields fields;
    pages::StatusPageModel page(model, fields);
    page.ShowStateFlags(register1100, register1101);
    std::vector<int> icons;
    for (std::size_t lamp = 0; lamp < model.lamps.size(); ++lamp) {
        icons.push_back(page.VisibleIconId(lamp));
    }
    return icons;
}

// Counts the changes a Setting page reports.
class ChangeCounter : public pages::SettingPageObserver {
  public:
    void OnSettingChanged() override { ++changes; }
    int changes = 0;
};

// A Setting page of a new document of the model, entered once as the sheet does when it is
// shown; `counter` counts the changes it reports, from its creation on.
template <const models::ModelDescription& (*kModel)()>
class NewSettingPage : public ::testing::Test {
  protected:
    NewSettingPage() : page(kModel(), fields, user, loading) {
        page.SetObserver(&counter);
        page.OnInitDialog();
        page.OnSetActive();
    }

    pages::ReportFields fields;
    ui::ScriptedUserInterface user;
    bool loading = false;
    ChangeCounter counter;
    pages::SettingPageModel page;
};

}  // namespace mzr::testing_support
