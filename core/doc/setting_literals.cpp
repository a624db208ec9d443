/*
 * Turns a setting's value into the words the settings text uses for it: what the page shows, a
 * TOML literal of that, an exact literal of the value itself, and the comment beside it. PageText
 * comes first and its result is handed to SettingLiteral; StoredLiteral works from the value alone
 * and goes to BitsLiteral for a NaN. No state is kept between calls, and the model description
 * supplies storage, step, list and form. A value is expected in its field's own storage type, as
 * the record holds it.
 */
#include "doc/setting_literals.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>

#include "doc/toml_text.h"
#include "models/model_catalogue.h"
#include "pages/data_exchange.h"
#include "pages/input_exchange.h"
#include "pages/step_format.h"

namespace mzr::doc::literals {

using models::FieldDescription;
using models::FieldIndex;
using models::ModelDescription;
using models::Storage;
using pages::SettingValue;
using toml_text::BasicString;
using toml_text::CommentText;

namespace {

// ModelOfName tries types up to and including this one; a model numbered above it cannot be found
// by name.
constexpr int kHighestType = 17;

}  // namespace

bool SameBits(const SettingValue& a, const SettingValue& b) {
    // An int32 5 and an int16 5 differ here, and the test also makes sure that std::get below
    // finds its type in b instead of throwing.
    if (a.index() != b.index()) {
        return false;
    }
    return std::visit(
        [&b](auto x) {
            using T = decltype(x);
            const T y = std::get<T>(b);
            if constexpr (std::is_same_v<T, double>) {
                return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
            } else if constexpr (std::is_same_v<T, float>) {
                return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
            } else {
                return x == y;
            }
        },
        a);
}

double RealOf(const SettingValue& value) {
    return std::visit([](auto v) { return static_cast<double>(v); }, value);
}

std::int32_t IntegerOf(const SettingValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        return *i;
    }
    if (const auto* s = std::get_if<std::int16_t>(&value)) {
        return *s;
    }
    return 0;
}

// The text the Setting page shows for a value: snapped to its step where the page redisplays
// it, else as the framework writes it into the edit.
std::string PageText(const ModelDescription& model, FieldIndex field, const SettingValue& value) {
    const FieldDescription& description = model.fields[field];
    const double real = RealOf(value);
    // Snapping is defined for the values a page can hold; nonsense from a damaged file is
    // shown as it stands.
    const bool snappable = std::isfinite(real) && std::fabs(real) < 1e9;
    if (model.switches.enterRedisplays && snappable) {
        // The first entry of the field that yields text wins; where the formatter returns nothing,
        // the loop goes on and ends at ExchangeText.
        for (const models::RedisplayEntry& entry : model.redisplay) {
            if (entry.field != field) {
                continue;
            }
            const std::string text =
                entry.format == models::RedisplayFormat::kStepInt
                    ? pages::FormatStepInt(IntegerOf(value),
                                           static_cast<std::int32_t>(description.step))
                    : pages::FormatStepValue(real, description.step, description.decimals);
            if (!text.empty()) {
                return text;
            }
        }
    }
    return pages::ExchangeText(description.storage, value);
}

// A real as a TOML float: the shortest text that reads back to the same double.
std::string ExactRealLiteral(double value) {
    // Returned early because the suffix test below would make it inf.0. A NaN would meet the same
    // end, so callers test for one before they call.
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    std::string literal(text, result.ptr);
    // A whole number needs a fraction, or TOML would read an integer: 5 becomes 5.0, while 1e+05
    // has its exponent and stays.
    if (literal.find_first_of(".e") == std::string::npos) {
        literal += ".0";
    }
    return literal;
}

// The bits of a NaN, which no TOML float keeps.
std::string BitsLiteral(const SettingValue& value) {
    std::uint64_t bits = 0;
    int digits = 16;
    if (const auto* f = std::get_if<float>(&value)) {
        bits = std::bit_cast<std::uint32_t>(*f);
        digits = 8;
    } else {
        bits = std::bit_cast<std::uint64_t>(std::get<double>(value));
    }
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, bits, 16);
    const std::string hex(text, result.ptr);
    // to_chars drops leading zeros, and ReadStored accepts the full width alone, so they are put
    // back: float bits 800000 become 0x00800000.
    return "\"0x" + std::string(static_cast<std::size_t>(digits) - hex.size(), '0') + hex + "\"";
}

// The [settings] literal of the page's text: a list's entry, an integer, a real.
std::string SettingLiteral(const FieldDescription& description, const std::string& pageText,
                           const SettingValue& value) {
    switch (description.storage) {
        case Storage::kListIndex:
            // The file reader has checked the index against its list.
            return BasicString(description.list[static_cast<std::size_t>(IntegerOf(value))]);
        case Storage::kInt32:
        case Storage::kInt16: {
            // An integer the page shows with a decimal ("120.0") is the integer before it.
            if (const auto whole = pages::ParseIntegerText(pageText)) {
                return std::to_string(*whole);
            }
            const auto number = pages::ParseNumberText(pageText);
            // Cuts toward zero, so 120.0 gives 120. Text that is no number, a NaN or anything from
            // 2e9 up falls through to the value itself.
            if (number && std::fabs(*number) < 2e9) {
                return std::to_string(static_cast<std::int64_t>(std::trunc(*number)));
            }
            return std::to_string(IntegerOf(value));
        }
        case Storage::kDouble:
        case Storage::kFloat:
            break;
    }
    if (pageText.find("nan") != std::string::npos || pageText.find("inf") != std::string::npos) {
        return pageText;
    }
    std::string literal = pageText;
    if (literal.find_first_of(".eE") == std::string::npos) {
        literal += ".0";
    }
    return literal;
}

// The [stored] literal of a value as the file holds it.
std::string StoredLiteral(const SettingValue& value) {
    // A list field's value is an int32 too, so it is written as its index, where SettingLiteral
    // gives the entry's text.
    if (std::holds_alternative<std::int32_t>(value) ||
        std::holds_alternative<std::int16_t>(value)) {
        return std::to_string(IntegerOf(value));
    }
    // A float is widened first, so its literal has the digits of a double: 0.1F gives
    // 0.10000000149011612, which ReadStored turns back into the same float.
    const double real = RealOf(value);
    return std::isnan(real) ? BitsLiteral(value) : ExactRealLiteral(real);
}

std::string ListEntries(const FieldDescription& description) {
    std::string text;
    for (std::size_t i = 0; i < description.list.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::string(description.list[i]);
    }
    return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The size test comes first, since this std::equal reads as many bytes from b as a has. The
    // casts keep bytes above 0x7F from reaching tolower as negative numbers, which it does not
    // define.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

namespace {

// Takes the first row in form order. The group is set only when a row is found, and it is a view
// of the title the model holds, not a copy.
const models::FormRow* RowOf(const ModelDescription& model, FieldIndex field,
                             std::string_view& group) {
    for (const models::FormGroup& formGroup : model.form.groups) {
        for (const models::FormRow& row : formGroup.rows) {
            if (row.field == field) {
                group = formGroup.title;
                return &row;
            }
        }
    }
    return nullptr;
}

}  // namespace

std::string FieldComment(const ModelDescription& model, FieldIndex field) {
    const FieldDescription& description = model.fields[field];
    std::string_view group;
    const models::FormRow* row = RowOf(model, field, group);
    std::string comment;
    if (row != nullptr) {
        comment = std::string(group);
        if (!row->label.empty()) {
            comment += (comment.empty() ? "" : ", ") + std::string(row->label);
        }
    }
    std::string range;
    // A list's entries come first, then the form's own range text, and the limits low ~ high only
    // when the field has neither.
    if (description.IsList()) {
        range = ListEntries(description);
    } else if (row != nullptr && !row->rangeText.empty()) {
        range = std::string(row->rangeText);
        // With unit A, 2.0 ~ 12.5A already names it and stays; 1 ~ 10 with unit s becomes 1 ~ 10
        // s.
        if (!row->unit.empty() && range.find(row->unit) == std::string::npos) {
            range += " " + std::string(row->unit);
        }
    } else if (description.validation != models::Validation::kNone) {
        range = pages::ExchangeText(Storage::kDouble, description.low) + " ~ " +
                pages::ExchangeText(Storage::kDouble, description.high);
    }
    if (!range.empty()) {
        comment += (comment.empty() ? "" : ": ") + range;
    }
    return CommentText(comment);
}

// The fields the file holds, in its order.
std::vector<FieldIndex> HeldFields(const ModelDescription& model, bool trailingFields) {
    // Payload first, then trailing fields: the order in which WriteSettingsFileWithLayout writes
    // them.
    std::vector<FieldIndex> fields(model.payloadOrder.begin(), model.payloadOrder.end());
    if (trailingFields) {
        fields.insert(fields.end(), model.trailingFields.begin(), model.trailingFields.end());
    }
    return fields;
}

const ModelDescription* ModelOfName(std::string_view name) {
    for (int type = 1; type <= kHighestType; ++type) {
        const ModelDescription* model = models::FindModelDescription(type);
        if (model != nullptr && SameIgnoringCase(model->modelName, name)) {
            return model;
        }
    }
    return nullptr;
}

}  // namespace mzr::doc::literals
