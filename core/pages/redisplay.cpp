/*
 * Builds the step-snapped texts for the fields in the model's redisplay table, in table order, and
 * leaves writing them to the controls to the caller.
 */
#include "pages/redisplay.h"

#include "pages/step_format.h"

namespace mzr::pages {

std::vector<std::pair<models::FieldIndex, std::string>> RedisplayTexts(
    const models::ModelDescription& model, const SettingsRecord& record) {
    std::vector<std::pair<models::FieldIndex, std::string>> texts;
    texts.reserve(model.redisplay.size());
    for (const models::RedisplayEntry& entry : model.redisplay) {
        const models::FieldDescription& field = model.fields[entry.field];
        // The table entry's format, not the field's storage type, decides whether the record is
        // read as an integer or as a real.
        std::string text =
            entry.format == models::RedisplayFormat::kStepInt
                ? FormatStepInt(record.Integer(entry.field), static_cast<std::int32_t>(field.step))
                : FormatStepValue(record.Real(entry.field), field.step, field.decimals);
        texts.emplace_back(entry.field, std::move(text));
    }
    return texts;
}

}  // namespace mzr::pages
