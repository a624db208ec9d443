#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "models/model_description.h"
#include "pages/settings_record.h"

namespace mzr::pages {

// One setting that two records of the same model hold differently, worded as the Setting
// page shows it.
struct SettingDifference {
    models::FieldIndex field = models::kNoField;
    // The group box the field sits in and its label there; a field the form does not show
    // has no group and its field name as its label.
    std::string_view group;
    std::string_view label;
    // Each side's value as the form shows it, with its unit: "5.0 A", "VI", "19200 bps".
    std::string ours;
    std::string theirs;
};

// Where a compared record comes from, which decides what of it counts.
enum class RecordSource : std::uint8_t {
    // A document or the page: what a download would send, each value snapped to its step as
    // the download snaps it (an angle of 21 on steps of 2 goes out as 20).
    kToSend,
    // Read from the relay: what it holds, as it holds it (a relay holding 21 does not hold 20).
    kRelay,
};

struct ComparedRecord {
    const SettingsRecord& record;
    RecordSource source;
};

inline ComparedRecord ToSend(const SettingsRecord& record) {
    return {record, RecordSource::kToSend};
}
inline ComparedRecord HeldByRelay(const SettingsRecord& record) {
    return {record, RecordSource::kRelay};
}

// The settings `ours` and `theirs` hold differently, in the order of the Setting page (its
// groups, then their rows), then any field the form does not show. A setting that goes to
// the relay compares by the register it is sent as, since that is what the relay keeps: 2.99
// and 2.9 with one decimal both go out as 29 and are the same setting, and so are 21 and 20 on
// steps of 2. A setting that is kept only in the file compares by its value.
//
// Each side is worded as the form shows it; a value of a record to send that lies off its step
// is shown as it is stored and as it goes out: "21 ° (sent as 20 °)".
std::vector<SettingDifference> CompareSettings(const models::ModelDescription& model,
                                               ComparedRecord ours, ComparedRecord theirs);

// A field's value as the form shows it (snapped to its step, a list as its entry text) with
// the field's unit.
std::string ShownValueText(const models::ModelDescription& model, models::FieldIndex field,
                           const SettingsRecord& record);

}  // namespace mzr::pages
