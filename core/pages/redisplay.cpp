/*
 * Produces the stepped text of each setting in the model's redisplay table, and can turn those
 * texts back into values. TextOf does the formatting for both lookups, and SnappedToSteps parses
 * the full list again, so a downloaded value agrees with the text shown for it.
 */
#include "pages/redisplay.h"

#include "pages/input_exchange.h"
#include "pages/step_format.h"

namespace mzr::pages {
namespace {

std::string TextOf(const models::ModelDescription& model, const models::RedisplayEntry& entry,
                   const SettingsRecord& record) {
    const models::FieldDescription& field = model.fields[entry.field];
    // The entry's format, not the field's storage, decides whether the record is read as an
    // integer or as a real.
    return entry.format == models::RedisplayFormat::kStepInt
               ? FormatStepInt(record.Integer(entry.field), static_cast<std::int32_t>(field.step))
               : FormatStepValue(record.Real(entry.field), field.step, field.decimals);
}

}  // namespace

std::vector<std::pair<models::FieldIndex, std::string>> RedisplayTexts(
    const models::ModelDescription& model, const SettingsRecord& record) {
    std::vector<std::pair<models::FieldIndex, std::string>> texts;
    texts.reserve(model.redisplay.size());
    for (const models::RedisplayEntry& entry : model.redisplay) {
        texts.emplace_back(entry.field, TextOf(model, entry, record));
    }
    return texts;
}

std::optional<std::string> RedisplayText(const models::ModelDescription& model,
                                         models::FieldIndex field, const SettingsRecord& record) {
    for (const models::RedisplayEntry& entry : model.redisplay) {
        if (entry.field == field) {
            return TextOf(model, entry, record);
        }
    }
    return std::nullopt;
}

SettingsRecord SnappedToSteps(const models::ModelDescription& model, const SettingsRecord& record) {
    SettingsRecord snapped = record;
    // The texts are all made from the unchanged `record` before the first Set, so no snapped value
    // can influence another. Fields outside the table keep their copied values.
    for (const auto& [field, text] : RedisplayTexts(model, record)) {
        // A text the step cannot give ("" for a step below the last decimal) leaves the value.
        if (const auto value = ParseNumberText(text)) {
            snapped.Set(field, ValueOfStorage(model.fields[field].storage, *value));
        }
    }
    return snapped;
}

}  // namespace mzr::pages
