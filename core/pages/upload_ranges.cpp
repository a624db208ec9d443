/*
 * Tries an upload out on the form's own range checks and words what they refuse. The relay's
 * record is written into an initial form, that form is tested as a whole, and the refused fields
 * come out as lines in form order, which a second function joins into one message.
 */
#include "pages/upload_ranges.h"

#include "pages/edit_check.h"
#include "pages/input_exchange.h"
#include "pages/redisplay.h"
#include "pages/settings_compare.h"

namespace mzr::pages {
namespace {

std::string Line(const models::ModelDescription& model, models::FieldIndex field,
                 const SettingsRecord& relay) {
    std::string line = FieldLabel(model, field) + ": " + ShownValueText(model, field, relay);
    const std::string bounds = RangeBoundsText(model.fields[field]);
    if (!bounds.empty()) {
        line += " (range " + bounds + ")";
    }
    return line;
}

}  // namespace

std::vector<OutOfRangeSetting> OutOfRangeSettings(const models::ModelDescription& model,
                                                  const SettingsRecord& relay) {
    // The form as the upload would leave it: the relay's values, the redisplayed ones snapped.
    models::FormValues form = InitialForm(model);
    ExchangeOut(model, relay, form);
    // These texts must go in after the exchange, since they overwrite whatever the form holds for
    // their fields.
    for (auto& [field, text] : RedisplayTexts(model, relay)) {
        form.texts[field] = std::move(text);
    }
    std::vector<bool> refused(model.fields.size(), false);
    // One flag per field folds several failures of the same field into a single entry.
    for (const ExchangeFailure& failure : ExchangeFailures(model, form)) {
        refused[failure.field] = true;
    }
    std::vector<OutOfRangeSetting> settings;
    for (const models::FormGroup& group : model.form.groups) {
        for (const models::FormRow& row : group.rows) {
            // The size test skips a row whose index lies outside the model's fields.
            if (row.field < refused.size() && refused[row.field]) {
                // Clearing the flag lists a field shown in two rows only once, and leaves set just
                // those that no row shows, for the last loop.
                refused[row.field] = false;
                settings.push_back({row.field, Line(model, row.field, relay)});
            }
        }
    }
    // A field that the form does not show is named by its own name.
    for (models::FieldIndex field = 0; field < refused.size(); ++field) {
        if (refused[field]) {
            settings.push_back({field, Line(model, field, relay)});
        }
    }
    return settings;
}

std::string OutOfRangeText(const std::vector<OutOfRangeSetting>& settings, bool asking) {
    std::string text = "The relay holds settings outside the form's ranges:\n";
    for (const OutOfRangeSetting& setting : settings) {
        text += "\n" + setting.line;
    }
    if (asking) {
        text += "\n\nTake the relay's values anyway? No keeps the values on the page.";
    }
    return text + "   ";
}

}  // namespace mzr::pages
