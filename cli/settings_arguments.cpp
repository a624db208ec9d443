/*
 * Turns command words into a model and into changed settings. ApplyAssignments takes the way of
 * the Setting page: the record fills a form, the assignments overwrite form fields, and the form
 * is read back into a record, once as typed and once with the values snapped to their steps.
 * Errors come back as text for the caller to print.
 */
#include "settings_arguments.h"

#include <algorithm>
#include <cctype>

#include "app/relay_catalogue.h"
#include "arguments.h"
#include "models/model_catalogue.h"
#include "pages/input_exchange.h"
#include "pages/redisplay.h"
#include "run.h"

namespace mzr::cli {
namespace {

// Sizes are compared first, since std::equal reads as many characters of b as a has. tolower is
// undefined for negative values, hence the casts to unsigned char.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A list entry by its index or by its text ("KVI", any case).
std::optional<int> ListSelection(const models::FieldDescription& field, const std::string& value) {
    // The index is tried before the text: with three entries, "0" to "2" are indexes, while "3" is
    // compared with the entries.
    const int last = static_cast<int>(field.list.size()) - 1;
    if (const auto index = ParseInt(value, 0, last)) {
        return index;
    }
    for (std::size_t i = 0; i < field.list.size(); ++i) {
        if (SameIgnoringCase(field.list[i], value)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::string ListEntries(const models::FieldDescription& field) {
    std::string text;
    for (std::size_t i = 0; i < field.list.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(i) + " " + std::string(field.list[i]);
    }
    return text;
}

}  // namespace

// Takes a type number from 1 to kModelCount or a model name; a number outside that range is looked
// up as a name. An unknown word gives null and sets error and exitCode.
const models::ModelDescription* ModelOfWord(const std::string& word, std::string& error,
                                            int& exitCode) {
    std::optional<app::RelayModelEntry> entry;
    if (const auto type = ParseInt(word, 1, app::kModelCount)) {
        entry = app::FindRelayModel(*type);
    } else {
        entry = app::FindRelayModelByName(word);
    }
    if (!entry) {
        error = "'" + word + "' is not a model (see 'mzr models')";
        exitCode = kExitUsage;
        return nullptr;
    }
    return models::FindModelDescription(entry->type);
}

bool ApplyAssignments(const models::ModelDescription& model,
                      const std::vector<std::string>& assignments, pages::SettingsRecord& record,
                      std::string& error) {
    // The form starts from the record, so settings without an assignment keep their values.
    models::FormValues form = pages::InitialForm(model);
    pages::ExchangeOut(model, record, form);
    for (const std::string& assignment : assignments) {
        // Only the first '=' splits: "a=b=c" sets a to "b=c". An empty name is refused here, an
        // empty value is not.
        const std::size_t eq = assignment.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "'" + assignment + "' is not NAME=VALUE";
            return false;
        }
        const std::string name = assignment.substr(0, eq);
        const std::string value = assignment.substr(eq + 1);
        const auto field = model.FindField(name);
        if (!field) {
            error = name + ": " + std::string(model.modelName) +
                    " has no such setting (see 'mzr show FILE')";
            return false;
        }
        const models::FieldDescription& description = model.fields[*field];
        if (description.IsList()) {
            const auto selection = ListSelection(description, value);
            if (!selection) {
                error = name + ": '" + value + "' is not in its list (" + ListEntries(description) +
                        ")";
                return false;
            }
            // Assignments are applied in order, so the last one for a field counts.
            form.selections[*field] = *selection;
        } else {
            form.texts[*field] = value;
        }
    }

    // Both read-backs work on a copy, so any failure leaves the caller's record as it was.
    pages::SettingsRecord changed = record;
    if (const auto failure = pages::ExchangeIn(model, form, changed)) {
        error = std::string(model.fields[failure->field].name) + ": " + failure->message;
        return false;
    }
    // The page shows the values snapped to their steps, and the next read-back takes them.
    for (const auto& [field, text] : pages::RedisplayTexts(model, changed)) {
        form.texts[field] = text;
    }
    // Snapped texts pass the same checks as typed ones, so a value accepted as typed can still be
    // refused here.
    if (const auto failure = pages::ExchangeIn(model, form, changed)) {
        error = std::string(model.fields[failure->field].name) +
                " (snapped to its step): " + failure->message;
        return false;
    }
    record = changed;
    return true;
}

// Returns a copy in which each word that is exactly "-o" becomes "--output"; a joined "-oFILE"
// stays as it is.
std::vector<std::string> WithLongOutputOption(const std::vector<std::string>& words) {
    std::vector<std::string> result = words;
    for (std::string& word : result) {
        if (word == "-o") {
            word = "--output";
        }
    }
    return result;
}

}  // namespace mzr::cli
