#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/form_state.h"
#include "models/model_description.h"
#include "pages/settings_record.h"

namespace mzr::pages {

// A real as an edit field holds it: blanks around it, an optional sign, decimal digits with an
// optional point and exponent ("1e1" is 10); the whole text must be the number. Texts such as
// "inf", "nan" or "0x10" are not numbers. A number too large for a double reads as infinity
// (and then fails its range test), one too small as 0.
std::optional<double> ParseNumberText(const std::string& text);

// "Please enter a number between 0.04 and 60.", the bounds as the form framework prints them:
// single-precision bounds with 6 significant digits, double bounds with 15.
std::string FloatRangeText(float low, float high);
std::string DoubleRangeText(double low, double high);

// The range test ExchangeIn applies to a field's value as read, before any cut to its storage
// type: the framework's message, or nothing when the value passes or the field has no test.
std::optional<std::string> RangeFailure(const models::FieldDescription& field, double value);

// The first field that failed, and the framework's message for it.
struct ExchangeFailure {
    models::FieldIndex field;
    std::string message;
};

// Reads the page back into the record (the framework's save-and-validate exchange): every
// field in the model's exchange order, each edit parsed by its storage type and tested at once
// against its range. The first failure stops the exchange: the fields before it keep what was
// read, a field that parsed but failed its range test keeps its new value (the value is stored
// before it is tested), and the fields after it are not read.
std::optional<ExchangeFailure> ExchangeIn(const models::ModelDescription& model,
                                          const models::FormValues& form, SettingsRecord& record);

// Every field of the form that its exchange would refuse, in the model's exchange order, each
// with the framework's message; unlike ExchangeIn, the fields after a failure are tested too.
std::vector<ExchangeFailure> ExchangeFailures(const models::ModelDescription& model,
                                              const models::FormValues& form);

// Whether one edit's text would pass its exchange: none when it would, else the framework's
// message for it ("Please enter a number.", "Please enter a number between 2 and 12.5.").
std::optional<std::string> EditFailure(const models::FieldDescription& field,
                                       const std::string& text);

// The value an edit's text gives in the field's own type when it reads and passes its range
// test; none otherwise.
std::optional<SettingValue> AcceptedEditValue(const models::FieldDescription& field,
                                              const std::string& text);

// The framework's range message of a field ("Please enter an integer between 1 and 254."),
// which says what the field takes; empty for a field without a range test.
std::string RangeMessage(const models::FieldDescription& field);

// The bounds a field's range test takes, as the framework's message prints them: "5 to
// 10000", "0.04 to 60". Empty for a field without a range test.
std::string RangeBoundsText(const models::FieldDescription& field);

// Copies the record into the controls (the framework's other direction): list fields as their
// index, edits as the framework writes numbers: ints "%d", doubles "%.15g", floats "%.6g".
void ExchangeOut(const models::ModelDescription& model, const SettingsRecord& record,
                 models::FormValues& form);

// The text ExchangeOut gives one edit field: 5.0 is "5", 0.04 is "0.04".
std::string ExchangeText(models::Storage storage, const SettingValue& value);

// An empty form of the right size showing the values and texts of a new page.
models::FormValues InitialForm(const models::ModelDescription& model);

}  // namespace mzr::pages
