#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "models/model_description.h"
#include "pages/settings_record.h"

// The settings text's words for a setting, without the TOML reader: the text the Setting page
// shows for a value, the literals written for it, and the comment beside it.
namespace mzr::doc::literals {

// The same value in the same type, bit for bit (-0.0 is not 0.0; a NaN is its own bits).
bool SameBits(const pages::SettingValue& a, const pages::SettingValue& b);

double RealOf(const pages::SettingValue& value);
// A list index or an integer; 0 for a real.
std::int32_t IntegerOf(const pages::SettingValue& value);

// The text the Setting page shows for a value: snapped to its step where the page redisplays
// it, else as the framework writes it into the edit ("%.15g", "%.6g", "%d").
std::string PageText(const models::ModelDescription& model, models::FieldIndex field,
                     const pages::SettingValue& value);

// The [settings] literal of the page's text: a list's entry in quotes, an integer, a real as
// a TOML float ("5.0", "1e+21", "nan").
std::string SettingLiteral(const models::FieldDescription& description, const std::string& pageText,
                           const pages::SettingValue& value);

// A real as the shortest TOML float that reads back to the same double.
std::string ExactRealLiteral(double value);
// A real's bits as a quoted hex number: "0x7ff8000000000001", 8 digits for a float.
std::string BitsLiteral(const pages::SettingValue& value);
// The [stored] literal: an integer, the exact real, a NaN's bits.
std::string StoredLiteral(const pages::SettingValue& value);

// "OFF, Inst., DT"
std::string ListEntries(const models::FieldDescription& description);
bool SameIgnoringCase(std::string_view a, std::string_view b);

// "Time OCR, Pickup: 2.0 ~ 12.5A (0.1 step)": the field's group and label on the form, and
// its range (a list's entries); empty for a field the form does not show and that has no range.
std::string FieldComment(const models::ModelDescription& model, models::FieldIndex field);

// The fields a file of the model holds, in the file's order.
std::vector<models::FieldIndex> HeldFields(const models::ModelDescription& model,
                                           bool trailingFields);

// The model of a name in any case ("mzr-a01"); null for none.
const models::ModelDescription* ModelOfName(std::string_view name);

}  // namespace mzr::doc::literals
