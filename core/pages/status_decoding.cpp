/*
 * Turns raw reply registers into the lamps, texts and numbers of the status page and into report
 * fields. A value is either coded, with its first quantity looked up in a table, or numeric, with
 * its quantities scaled and handed to a format; ValueTextOf and ValueNumbersOf both branch on
 * this, and the measurement and fault functions apply them over the model's lists. Results keep
 * the model's order, so entry i belongs to the model's entry i, which WriteFaultReportFields
 * relies on when it pairs texts with formats.
 */
#include "pages/status_decoding.h"

#include "pages/report_value_format.h"
#include "pages/value_text_format.h"

namespace mzr::pages {
namespace {

using models::FactorPrecision;
using models::Quantity;
using models::RegisterDecoding;

// RawValue reads only through here, so a quantity's offset needs no check of its own, not even for
// the second word of a 32-bit pair.
std::uint16_t WordAt(std::span<const std::uint16_t> words, std::size_t k) {
    return k < words.size() ? words[k] : 0;
}

std::int64_t RawValue(const Quantity& quantity, std::span<const std::uint16_t> words) {
    const std::uint16_t low = WordAt(words, quantity.offset);
    switch (quantity.decoding) {
        case RegisterDecoding::kUnsigned16:
            return low;
        case RegisterDecoding::kSigned16:
            // The cast restores the sign: 0xFFFE becomes -2 instead of 65534.
            return static_cast<std::int16_t>(low);
        case RegisterDecoding::kSigned32LowWordFirst: {
            // The high word is held in 32 unsigned bits so that the shift cannot run into a sign
            // bit. With low 0xFFF6 and high 0xFFFF the joined value is 0xFFFFFFF6, which the cast
            // turns into -10.
            const std::uint32_t high = WordAt(words, quantity.offset + std::size_t{1});
            return static_cast<std::int32_t>((high << 16) | low);
        }
    }
    return low;
}

double ScaledValue(const Quantity& quantity, std::span<const std::uint16_t> words) {
    const std::int64_t raw = RawValue(quantity, words);
    // Single precision rounds the raw value, the factor and the product to float before widening,
    // and this can change the digits shown: raw 1 with factor 0.1 gives about 0.1000000015 here,
    // but the double nearest 0.1 below.
    if (quantity.precision == FactorPrecision::kSingle) {
        return static_cast<double>(static_cast<float>(raw) * static_cast<float>(quantity.factor));
    }
    return static_cast<double>(raw) * quantity.factor;
}

}  // namespace

std::vector<LampState> LampStates(const models::ModelDescription& model, std::uint16_t register1100,
                                  std::uint16_t register1101) {
    std::vector<LampState> states;
    states.reserve(model.lamps.size());
    for (const models::StatusLamp& lamp : model.lamps) {
        // Register 1100 goes with flagRegister 0; any other number selects 1101.
        const std::uint16_t flags = lamp.flagRegister == 0 ? register1100 : register1101;
        // Flags of 0x0005 set the lamps on bits 0 and 2 and clear the one on bit 1. kNoData is not
        // produced here, so once flags have been decoded every lamp is either clear or set.
        states.push_back(((flags >> lamp.bit) & 1U) != 0 ? LampState::kSet : LampState::kClear);
    }
    return states;
}

namespace {

// The scaled quantities of a value that is not coded.
std::vector<double> QuantitiesOf(const models::ValueText& value,
                                 std::span<const std::uint16_t> words) {
    std::vector<double> numbers;
    // The count is capped at the size of the quantities array, so a larger count in the model
    // cannot lead the loop past its end.
    const std::size_t count = value.quantityCount < value.quantities.size()
                                  ? value.quantityCount
                                  : value.quantities.size();
    for (std::size_t i = 0; i < count; ++i) {
        numbers.push_back(ScaledValue(value.quantities[i], words));
    }
    return numbers;
}

}  // namespace

std::vector<std::string> ValueNumbersOf(const models::ValueText& value,
                                        std::span<const std::uint16_t> words) {
    // A non-empty code table is what marks a value as coded. Its code is the raw integer, so
    // factor and precision play no part.
    if (!value.codes.empty()) {
        return {std::to_string(RawValue(value.quantities[0], words))};
    }
    return FormatValueNumbers(value.format, QuantitiesOf(value, words));
}

std::vector<std::vector<std::string>> MeasurementNumbers(const models::ModelDescription& model,
                                                         std::span<const std::uint16_t> words) {
    std::vector<std::vector<std::string>> numbers;
    for (const models::Measurement& measurement : model.measurements) {
        // A value without numbers still adds its inner list, which keeps the positions in step
        // with the model.
        numbers.push_back(ValueNumbersOf(measurement.text, words));
    }
    return numbers;
}

std::vector<std::vector<std::string>> FaultNumbers(const models::ModelDescription& model,
                                                   std::span<const std::uint16_t> words) {
    std::vector<std::vector<std::string>> numbers;
    for (const models::FaultValue& value : model.faultValues) {
        numbers.push_back(ValueNumbersOf(value.text, words));
    }
    return numbers;
}

std::string ValueTextOf(const models::ValueText& value, std::span<const std::uint16_t> words) {
    if (!value.codes.empty()) {
        const std::int64_t code = RawValue(value.quantities[0], words);
        // The first entry with the code wins. A code without an entry gives an empty text here,
        // though ValueNumbersOf still returns its number.
        for (const models::CodeText& entry : value.codes) {
            if (entry.code == code) {
                return std::string(entry.text);
            }
        }
        return {};
    }
    return FormatValueText(value.format, QuantitiesOf(value, words));
}

std::vector<std::string> MeasurementTexts(const models::ModelDescription& model,
                                          std::span<const std::uint16_t> words) {
    std::vector<std::string> texts;
    texts.reserve(model.measurements.size());
    for (const models::Measurement& measurement : model.measurements) {
        texts.push_back(ValueTextOf(measurement.text, words));
    }
    return texts;
}

std::vector<std::string> FaultTexts(const models::ModelDescription& model,
                                    std::span<const std::uint16_t> words) {
    std::vector<std::string> texts;
    texts.reserve(model.faultValues.size());
    for (const models::FaultValue& value : model.faultValues) {
        texts.push_back(ValueTextOf(value.text, words));
    }
    return texts;
}

std::vector<std::string> FaultListLines(const std::vector<std::string>& faultTexts) {
    std::vector<std::string> lines;
    for (const std::string& text : faultTexts) {
        // The blank line goes before each text but the first, so none trails: "a" and "b" give
        // "a", "", "b", and no texts give no lines. The test looks at lines and not at the text,
        // so an empty text still takes its own line.
        if (!lines.empty()) {
            lines.emplace_back();
        }
        lines.push_back(text);
    }
    return lines;
}

void WriteFaultReportFields(const models::ModelDescription& model,
                            const std::vector<std::string>& faultTexts, ReportFields& fields) {
    // Stops at the shorter of the two lists, so surplus report fields keep what they held.
    for (std::size_t i = 0; i < model.faultValues.size() && i < faultTexts.size(); ++i) {
        const std::string_view shown = faultTexts[i];
        // Fault fields count from 1, so the value at i = 0 goes to the first one.
        fields.Set(FaultRef(static_cast<int>(i) + 1),
                   FormatReportValue(model.faultValues[i].reportFormat, shown));
    }
}

// The length comes from the caller and not from the reply, so the result has exactly count words.
std::vector<std::uint16_t> RegistersOf(const comm::ReplyView& reply, std::size_t count) {
    std::vector<std::uint16_t> words(count);
    for (std::size_t k = 0; k < count; ++k) {
        words[k] = reply.Register(k);
    }
    return words;
}

}  // namespace mzr::pages
