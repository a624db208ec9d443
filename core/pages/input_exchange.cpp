/*
 * Converts between the texts and selections of a form and the typed values of a settings record,
 * and words the refusals. An edit's text goes through ReadEdit, which picks the parser by storage
 * type and keeps both the value to store and the number before any cut; RangeFailure then judges
 * the latter. ExchangeIn, ExchangeFailures, EditFailure and AcceptedEditValue share these two
 * steps, so checking one edit and reading back the whole form agree on the same text. List fields
 * bypass both. In the other direction ExchangeOut fills a form whose arrays are already sized, as
 * InitialForm leaves them.
 */
#include "pages/input_exchange.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "pages/data_exchange.h"

namespace mzr::pages {
namespace {

using models::FieldDescription;
using models::Storage;
using models::Validation;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result points into `text`, so it must not outlive that string. A text of blanks only comes
// back empty.
std::string_view Trimmed(const std::string& text) {
    std::string_view view = text;
    while (!view.empty() && IsBlank(view.front())) {
        view.remove_prefix(1);
    }
    while (!view.empty() && IsBlank(view.back())) {
        view.remove_suffix(1);
    }
    return view;
}

// A number past the range of a double: infinity when its digits before the point or its
// exponent make it large, 0 when it is tiny.
double OutOfRangeValue(std::string_view digits, bool negative) {
    const std::size_t exponent = digits.find_first_of("eE");
    const std::string_view mantissa = digits.substr(0, exponent);
    // `digits` arrives with its own sign already stripped, so a '-' can only belong to the
    // exponent: "1e-400" is tiny and gives 0, "1e400" gives infinity.
    const bool tinyExponent = exponent != std::string_view::npos && exponent + 1 < digits.size() &&
                              digits[exponent + 1] == '-';
    const std::string_view whole = mantissa.substr(0, mantissa.find('.'));
    const bool large = !tinyExponent && whole.find_first_not_of('0') != std::string_view::npos;
    if (!large) {
        return negative ? -0.0 : 0.0;
    }
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
}

// Formats as printf's "%.*g" does, without trailing zeros and independent of the locale: 5.0 is
// "5", and 1000000 with 6 digits is "1e+06". Callers ask for at most 15 digits, which fits the
// buffer with room to spare.
std::string GeneralText(double value, int significantDigits) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general,
                                      significantDigits);
    return std::string(text, result.ptr);
}

// "120.0" or "120." as 120; anything that is not an integer with an optional decimal part
// is not read.
std::optional<int> ParseIntegerBeforePoint(const std::string& text) {
    if (const auto whole = ParseIntegerText(text)) {
        return whole;
    }
    const std::string_view view = Trimmed(text);
    const std::size_t point = view.find('.');
    // Only digits may follow the first point, so "1.2.3" and "12.5a" are refused. The decimals are
    // dropped, not rounded: "120.7" reads as 120. For ".5" nothing is left before the point, and
    // ParseIntegerText refuses the empty text.
    if (point == std::string_view::npos ||
        view.substr(point + 1).find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return ParseIntegerText(std::string(view.substr(0, point)));
}

std::optional<int> ParseEditInteger(const FieldDescription& field, const std::string& text) {
    if (field.integerReading == models::IntegerReading::kDigitsBeforePoint) {
        return ParseIntegerBeforePoint(text);
    }
    return ParseIntegerText(text);
}

// Reads one edit: its value in the field's type, or the parse message.
struct EditReading {
    // Empty after a parse failure, and also for a list field, which has no parse message either.
    // Callers turn a missing value's message into a string, so they must sort out list fields
    // before calling ReadEdit.
    std::optional<SettingValue> value;
    // The number as typed, before ValueOfStorage converts it; the range test uses this one and not
    // `value`.
    double tested = 0;
    const char* parseFailure = nullptr;
};

EditReading ReadEdit(const FieldDescription& field, const std::string& text) {
    EditReading reading;
    switch (field.storage) {
        case Storage::kListIndex:
            break;
        case Storage::kInt32:
        case Storage::kInt16: {
            const auto parsed = ParseEditInteger(field, text);
            // An integer outside 16 bits counts as unreadable for a kInt16 field: "40000" gets the
            // integer message, not the range message, and yields no value to store.
            const bool fits = parsed && (field.storage == Storage::kInt32 ||
                                         (*parsed >= std::numeric_limits<std::int16_t>::min() &&
                                          *parsed <= std::numeric_limits<std::int16_t>::max()));
            if (!fits) {
                reading.parseFailure = kEnterIntegerText;
                break;
            }
            reading.tested = *parsed;
            reading.value = ValueOfStorage(field.storage, *parsed);
            break;
        }
        case Storage::kDouble:
        case Storage::kFloat: {
            const auto parsed = ParseNumberText(text);
            if (!parsed) {
                reading.parseFailure = kEnterNumberText;
                break;
            }
            reading.tested = *parsed;
            reading.value = ValueOfStorage(field.storage, *parsed);
            break;
        }
    }
    return reading;
}

}  // namespace

// Both bounds are inclusive. A NaN would pass, since comparing with it is false either way;
// ParseNumberText keeps it out by refusing its letters.
std::optional<std::string> RangeFailure(const FieldDescription& field, double value) {
    switch (field.validation) {
        case Validation::kNone:
            return std::nullopt;
        case Validation::kInt: {
            // The bounds lose any fraction here, and the message shows the same cut bounds that
            // were tested.
            const int low = static_cast<int>(field.low);
            const int high = static_cast<int>(field.high);
            if (value < low || value > high) {
                return IntegerRangeText(low, high);
            }
            return std::nullopt;
        }
        case Validation::kFloat: {
            const float low = static_cast<float>(field.low);
            const float high = static_cast<float>(field.high);
            // Value and bounds are compared in single precision, so typing the bound itself
            // passes: "0.04" against a low of 0.04 becomes the same float on both sides. Compared
            // as a double, the typed 0.04 would differ from 0.04f.
            const float single = static_cast<float>(value);
            if (single < low || single > high) {
                return FloatRangeText(low, high);
            }
            return std::nullopt;
        }
        case Validation::kDouble:
            if (value < field.low || value > field.high) {
                return DoubleRangeText(field.low, field.high);
            }
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> ParseNumberText(const std::string& text) {
    std::string_view view = Trimmed(text);
    bool negative = false;
    // from_chars takes no leading '+', so the sign is removed by hand and applied at the end.
    if (!view.empty() && (view.front() == '+' || view.front() == '-')) {
        negative = view.front() == '-';
        view.remove_prefix(1);
    }
    // from_chars alone would also take "inf", "nan" and a second sign.
    if (view.empty() || view.front() == '+' || view.front() == '-' ||
        view.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
        return std::nullopt;
    }
    double value = 0;
    const char* last = view.data() + view.size();
    const auto result = std::from_chars(view.data(), last, value, std::chars_format::general);
    // This comes before the range check because from_chars moves its end pointer past an
    // out-of-range number too: "1e999" goes on to become infinity, while "1e999.5" is refused for
    // its tail. A text with no number in it, such as "e5", stops at its start and is refused here
    // as well.
    if (result.ptr != last) {
        return std::nullopt;
    }
    if (result.ec == std::errc::result_out_of_range) {
        return OutOfRangeValue(view, negative);
    }
    if (result.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string FloatRangeText(float low, float high) {
    // The framework prints a float bound with FLT_DIG (6) significant digits, so 0.04f
    // (0.039999999105930328) reads "0.04".
    return "Please enter a number between " +
           GeneralText(static_cast<double>(low), std::numeric_limits<float>::digits10) + " and " +
           GeneralText(static_cast<double>(high), std::numeric_limits<float>::digits10) + ".";
}

std::string DoubleRangeText(double low, double high) {
    return "Please enter a number between " +
           GeneralText(low, std::numeric_limits<double>::digits10) + " and " +
           GeneralText(high, std::numeric_limits<double>::digits10) + ".";
}

std::optional<ExchangeFailure> ExchangeIn(const models::ModelDescription& model,
                                          const models::FormValues& form, SettingsRecord& record) {
    for (const models::FieldIndex index : model.exchangeOrder) {
        const FieldDescription& field = model.fields[index];
        if (field.IsList()) {
            // A selection is stored as it stands, with no range test, so a list field cannot stop
            // the exchange.
            record.Set(index, static_cast<std::int32_t>(form.selections[index]));
            continue;
        }
        const EditReading reading = ReadEdit(field, form.texts[index]);
        if (!reading.value) {
            return ExchangeFailure{index, reading.parseFailure};
        }
        // Must stay ahead of the range test to keep the contract that a field out of range still
        // changes the record. A caller that needs the old values after a failure has to keep its
        // own copy.
        record.Set(index, *reading.value);
        if (auto failure = RangeFailure(field, reading.tested)) {
            return ExchangeFailure{index, std::move(*failure)};
        }
    }
    return std::nullopt;
}

// Uses the same order and tests as ExchangeIn but touches no record, so its first entry is the
// failure ExchangeIn would return for the same form.
std::vector<ExchangeFailure> ExchangeFailures(const models::ModelDescription& model,
                                              const models::FormValues& form) {
    std::vector<ExchangeFailure> failures;
    for (const models::FieldIndex index : model.exchangeOrder) {
        const FieldDescription& field = model.fields[index];
        if (field.IsList()) {
            continue;
        }
        const EditReading reading = ReadEdit(field, form.texts[index]);
        if (!reading.value) {
            failures.push_back({index, reading.parseFailure});
        } else if (auto failure = RangeFailure(field, reading.tested)) {
            failures.push_back({index, std::move(*failure)});
        }
    }
    return failures;
}

std::optional<std::string> EditFailure(const FieldDescription& field, const std::string& text) {
    if (field.IsList()) {
        // No failure here means that a list field passes; the same return in AcceptedEditValue
        // means that it gives no value.
        return std::nullopt;
    }
    const EditReading reading = ReadEdit(field, text);
    if (!reading.value) {
        return std::string(reading.parseFailure);
    }
    return RangeFailure(field, reading.tested);
}

std::optional<SettingValue> AcceptedEditValue(const FieldDescription& field,
                                              const std::string& text) {
    if (field.IsList()) {
        return std::nullopt;
    }
    const EditReading reading = ReadEdit(field, text);
    if (!reading.value || RangeFailure(field, reading.tested)) {
        return std::nullopt;
    }
    // The range was judged on the number as typed, while this is that number in the field's
    // storage type.
    return reading.value;
}

// Applies the same casts to the bounds as RangeFailure, so both give the same sentence for a
// field; a change to one belongs in the other and in RangeBoundsText.
std::string RangeMessage(const FieldDescription& field) {
    switch (field.validation) {
        case Validation::kNone:
            return {};
        case Validation::kInt:
            return IntegerRangeText(static_cast<int>(field.low), static_cast<int>(field.high));
        case Validation::kFloat:
            return FloatRangeText(static_cast<float>(field.low), static_cast<float>(field.high));
        case Validation::kDouble:
            return DoubleRangeText(field.low, field.high);
    }
    return {};
}

std::string RangeBoundsText(const FieldDescription& field) {
    switch (field.validation) {
        case Validation::kNone:
            return {};
        case Validation::kInt:
            return std::to_string(static_cast<int>(field.low)) + " to " +
                   std::to_string(static_cast<int>(field.high));
        case Validation::kFloat:
            // Narrowing to float first and printing 6 digits matches FloatRangeText, so hint and
            // message show the same bounds.
            return GeneralText(static_cast<double>(static_cast<float>(field.low)),
                               std::numeric_limits<float>::digits10) +
                   " to " +
                   GeneralText(static_cast<double>(static_cast<float>(field.high)),
                               std::numeric_limits<float>::digits10);
        case Validation::kDouble:
            return GeneralText(field.low, std::numeric_limits<double>::digits10) + " to " +
                   GeneralText(field.high, std::numeric_limits<double>::digits10);
    }
    return {};
}

std::string ExchangeText(models::Storage storage, const SettingValue& value) {
    switch (storage) {
        case Storage::kListIndex:
        case Storage::kInt32:
        case Storage::kInt16:
            // Widening to 64 bits lets one branch print whichever integer type the value holds.
            // The real types below use std::get, which throws std::bad_variant_access if the
            // value's type does not match `storage`.
            return std::visit([](auto v) { return std::to_string(static_cast<std::int64_t>(v)); },
                              value);
        case Storage::kDouble:
            return GeneralText(std::get<double>(value), std::numeric_limits<double>::digits10);
        case Storage::kFloat:
            return GeneralText(static_cast<double>(std::get<float>(value)),
                               std::numeric_limits<float>::digits10);
    }
    return {};
}

void ExchangeOut(const models::ModelDescription& model, const SettingsRecord& record,
                 models::FormValues& form) {
    // Runs over the fields in index order, not the exchange order, as nothing here can stop
    // halfway. Entries are assigned in place, so both arrays of `form` must already have one slot
    // per field.
    for (models::FieldIndex index = 0; index < model.fields.size(); ++index) {
        const FieldDescription& field = model.fields[index];
        if (field.IsList()) {
            form.selections[index] = record.Integer(index);
        } else {
            form.texts[index] = ExchangeText(field.storage, record.Value(index));
        }
    }
}

models::FormValues InitialForm(const models::ModelDescription& model) {
    models::FormValues form;
    form.texts.resize(model.fields.size());
    // Texts and selections are both indexed by field, so each array has a slot for the other kind
    // too: an edit keeps selection -1, a list an empty text.
    form.selections.assign(model.fields.size(), -1);
    for (models::FieldIndex index = 0; index < model.fields.size(); ++index) {
        const FieldDescription& field = model.fields[index];
        if (field.IsList()) {
            form.selections[index] = static_cast<int>(field.initialValue);
        } else {
            // Taken verbatim from the model, not formatted by ExchangeText, so a new page may show
            // "0.0" where ExchangeOut would write "0".
            form.texts[index] = std::string(field.initialText);
        }
    }
    return form;
}

}  // namespace mzr::pages
