/*
 * Builds the settings part of a model's help. PrintSettingsHelp walks the model's fields in index
 * order and prints one row each, described by ListText for a list and by EditText for a number.
 * The unit is held by the form, not the field, so it is looked up by field index through
 * FormRowOf. Everything is read from the model description and nothing is changed.
 */
#include "settings_help.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "command_help.h"

namespace mzr::cli {
namespace {

// The form row that shows a field, for its unit; none for a field the form does not show.
const models::FormRow* FormRowOf(const models::ModelDescription& model, models::FieldIndex field) {
    // The loops go by reference, so the returned pointer refers to the model's own row and not to
    // a copy that dies with the loop.
    for (const models::FormGroup& group : model.form.groups) {
        for (const models::FormRow& row : group.rows) {
            if (row.field == field) {
                return &row;
            }
        }
    }
    return nullptr;
}

// A bound or step with the decimals the field is shown with: "2.0", "0.01", "90".
std::string Number(double value, int decimals) {
    // A negative precision would make printf fall back to six decimals, hence the floor of 0;
    // snprintf cuts an overlong number to fit the buffer.
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", std::max(decimals, 0), value);
    return text;
}

// Entries NI and VI with initial value 1 give "list: 0=NI, 1=VI; initial VI".
std::string ListText(const models::FieldDescription& field) {
    std::string text = "list:";
    for (std::size_t i = 0; i < field.list.size(); ++i) {
        // "1=NI": the index and the entry either of which NAME= takes, kept on one line.
        text += (i == 0 ? " " : ", ") + std::to_string(i) + "=" + std::string(field.list[i]);
    }
    const auto initial = static_cast<std::size_t>(field.initialValue);
    // An initial index past the last entry leaves this part out instead of reading beyond the
    // list.
    if (initial < field.list.size()) {
        text += "; initial " + std::string(field.list[initial]);
    }
    return text;
}

// Low 2, high 12.5, step 0.1, initial 2, one decimal and unit "s" give "2.0 ~ 12.5 s, step 0.1;
// initial 2.0". Without a form row the unit is left out, and without a positive step so is the
// step.
std::string EditText(const models::FieldDescription& field, const models::FormRow* row) {
    std::string text;
    if (field.validation == models::Validation::kNone) {
        text = "any number";
    } else {
        text = Number(field.low, field.decimals) + " ~ " + Number(field.high, field.decimals);
    }
    if (row != nullptr && !row->unit.empty()) {
        text += " " + std::string(row->unit);
    }
    if (field.step > 0) {
        text += ", step " + Number(field.step, field.decimals);
    }
    text += "; initial ";
    // A field's own initial text takes precedence over its formatted number.
    text += field.initialText.empty() ? Number(field.initialValue, field.decimals)
                                      : std::string(field.initialText);
    return text;
}

}  // namespace

void PrintSettingsHelp(std::ostream& out, const models::ModelDescription& model) {
    out << "\nsettings of " << model.modelName
        << " as NAME=VALUE: a list by its index or its entry (any case), a number\n"
           "within its range, snapped down to its step:\n";
    // The longest name has to be known before the first row is printed, so that every row gets the
    // same width.
    std::size_t width = 0;
    for (const models::FieldDescription& field : model.fields) {
        width = std::max(width, field.name.size());
    }
    for (models::FieldIndex i = 0; i < model.fields.size(); ++i) {
        const models::FieldDescription& field = model.fields[i];
        PrintHelpRow(out, field.name, width + 4,
                     field.IsList() ? ListText(field) : EditText(field, FormRowOf(model, i)));
    }
}

}  // namespace mzr::cli
