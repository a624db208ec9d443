/*
 * Translates between a settings record and the relay's register block, driven by the model's
 * register table: slot k names the field and the encoding of word k. EncodeSettings emits one word
 * per slot, and DecodeUpload turns each word back into the field's storage type through
 * DecodeWord. Decoding works on a copy that replaces the caller's record only after the last word
 * has passed.
 */
#include "pages/settings_encoding.h"

#include "comm/register_encoding.h"

namespace mzr::pages {
namespace {

using models::RegisterEncoding;
using models::Storage;

// An empty result means that no factor applies, and both directions branch on it: when encoding,
// such a slot is read with Integer, a scaled one with Real.
std::optional<comm::Scale> ScaleOf(RegisterEncoding encoding) {
    switch (encoding) {
        case RegisterEncoding::kAsIs:
            return std::nullopt;
        case RegisterEncoding::kTimes10:
            return comm::Scale::kTenths;
        case RegisterEncoding::kTimes100:
            return comm::Scale::kHundredths;
        case RegisterEncoding::kTimes1000:
            return comm::Scale::kThousandths;
    }
    return std::nullopt;
}

// The float literals keep the product in DecodeWord in single precision; a double factor would
// widen it and could round differently.
float SingleFactor(comm::Scale scale) {
    switch (scale) {
        case comm::Scale::kTenths:
            return 0.1f;
        case comm::Scale::kHundredths:
            return 0.01f;
        case comm::Scale::kThousandths:
            return 0.001f;
    }
    return 0.1f;
}

// The variant type returned has to be the one the record holds for this storage, or Set would
// refuse the value. That is why the 16-bit quotient is cast back: the division itself yields an
// int.
SettingValue DecodeWord(Storage storage, std::optional<comm::Scale> scale, std::uint16_t word) {
    if (storage == Storage::kInt16) {
        // The cast restores the sign, and the division then cuts toward zero: 0xFFF1 is -15, which
        // in tenths becomes -1.
        const auto value = static_cast<std::int16_t>(word);
        return scale ? static_cast<std::int16_t>(value / static_cast<std::int16_t>(*scale)) : value;
    }
    if (storage == Storage::kDouble) {
        return scale ? comm::DecodeScaled(word, *scale) : static_cast<double>(word);
    }
    if (storage == Storage::kFloat) {
        return scale ? static_cast<float>(word) * SingleFactor(*scale) : static_cast<float>(word);
    }
    // An integer sent with a factor comes back cut: 1259 / 10 is 125.
    const std::int32_t value = word;
    return scale ? value / static_cast<std::int32_t>(*scale) : value;
}

}  // namespace

std::vector<std::uint16_t> EncodeSettings(const models::ModelDescription& model,
                                          const SettingsRecord& record) {
    std::vector<std::uint16_t> words;
    words.reserve(model.registers.size());
    for (const models::RegisterSlot& slot : model.registers) {
        const auto scale = ScaleOf(slot.encoding);
        words.push_back(scale ? comm::EncodeScaled(record.Real(slot.field), *scale)
                              : comm::EncodeInteger(record.Integer(slot.field)));
    }
    return words;
}

std::optional<std::string> DecodeUpload(const models::ModelDescription& model,
                                        std::span<const std::uint16_t> words,
                                        SettingsRecord& record) {
    SettingsRecord decoded = record;
    for (std::size_t k = 0; k < model.registers.size(); ++k) {
        const models::RegisterSlot& slot = model.registers[k];
        const models::FieldDescription& field = model.fields[slot.field];
        // A block shorter than the register table counts as 0 for its missing words, which for a
        // list selects the first entry.
        const std::uint16_t word = k < words.size() ? words[k] : 0;
        // The word is unsigned, so only the upper end needs a test: in a list of 4 entries, 3
        // passes and 4 is refused. The message numbers registers from 1200, so k = 3 is named as
        // 1203.
        if (field.IsList() && word >= field.list.size()) {
            return "Relay -> PC refused: register " + std::to_string(1200 + k) + " (" +
                   std::string(field.name) + ") holds " + std::to_string(word) +
                   ", but its list has entries 0 to " + std::to_string(field.list.size() - 1) +
                   " only.   ";
        }
        decoded.Set(slot.field, DecodeWord(field.storage, ScaleOf(slot.encoding), word));
    }
    record = std::move(decoded);
    return std::nullopt;
}

}  // namespace mzr::pages
