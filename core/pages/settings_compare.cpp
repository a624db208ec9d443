#include "pages/settings_compare.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "pages/input_exchange.h"
#include "pages/redisplay.h"
#include "pages/settings_encoding.h"
#include "pages/step_format.h"

namespace mzr::pages {
namespace {

using models::FieldIndex;

// The row is borrowed from the model's form tables and is non-null in every Placement that
// PlacementOf returns.
struct Placement {
    std::string_view group;
    const models::FormRow* row = nullptr;
};

// Takes the first match in form order, so a field with two rows gets its group, label and unit
// from the earlier one, the same row that sets its position in FormOrder.
std::optional<Placement> PlacementOf(const models::ModelDescription& model, FieldIndex field) {
    for (const models::FormGroup& group : model.form.groups) {
        for (const models::FormRow& row : group.rows) {
            if (row.field == field) {
                return Placement{group.title, &row};
            }
        }
    }
    return std::nullopt;
}

// The text after a report format's conversion: " A" of "%.1f A", " : 5" of "%d : 5". The
// report is where every model words its units, also for the rows whose form shows the unit
// inside the range text.
std::string_view ReportUnit(std::string_view format) {
    const std::size_t percent = format.find('%');
    if (percent == std::string_view::npos) {
        return {};
    }
    // Skips flags, width and precision to reach the conversion letter: in "%.1f A" the search
    // starts at the '.' and stops at the 'f', which leaves " A".
    const std::size_t conversion = format.find_first_of("dfis", percent + 1);
    if (conversion == std::string_view::npos) {
        return {};
    }
    std::string_view rest = format.substr(conversion + 1);
    // ShownValueText puts its own space before the unit, so leading ones are dropped here: " A"
    // becomes "A" and " : 5" becomes ": 5". A format that ends at its conversion leaves an empty
    // unit.
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    return rest;
}

// A unit on the form row wins. The report format is the fallback for a field that is off the form
// or whose row has no unit, and the first report row of the field decides, even when its format
// yields an empty text.
std::string_view UnitOf(const models::ModelDescription& model, FieldIndex field) {
    if (const auto placement = PlacementOf(model, field);
        placement && !placement->row->unit.empty()) {
        return placement->row->unit;
    }
    for (const models::ReportRow& row : model.report) {
        if (row.field == field) {
            return ReportUnit(row.format);
        }
    }
    return {};
}

// The first redisplay entry of the field chooses the step formatter and ends the loop. A field
// without an entry is worded from its storage type and value alone.
std::string ShownNumber(const models::ModelDescription& model, FieldIndex field,
                        const SettingsRecord& record) {
    const models::FieldDescription& description = model.fields[field];
    for (const models::RedisplayEntry& entry : model.redisplay) {
        if (entry.field != field) {
            continue;
        }
        return entry.format == models::RedisplayFormat::kStepInt
                   ? FormatStepInt(record.Integer(field),
                                   static_cast<std::int32_t>(description.step))
                   : FormatStepValue(record.Real(field), description.step, description.decimals);
    }
    return ExchangeText(description.storage, record.Value(field));
}

// Register k of the block for each field it carries; a field sent twice is not known to any
// model, but would compare by all of its registers.
std::vector<std::vector<std::size_t>> RegistersOfFields(const models::ModelDescription& model) {
    // A field that no register carries keeps an empty list, which CompareSettings takes as the
    // sign to compare by value.
    std::vector<std::vector<std::size_t>> registers(model.fields.size());
    for (std::size_t k = 0; k < model.registers.size(); ++k) {
        // EncodeSettings emits one word per register slot in this same order, so k is also the
        // position of the field's word in both encoded blocks.
        registers[model.registers[k].field].push_back(k);
    }
    return registers;
}

// The fields in the order the form shows them, then those it does not show.
std::vector<FieldIndex> FormOrder(const models::ModelDescription& model) {
    std::vector<FieldIndex> order;
    std::vector<bool> placed(model.fields.size(), false);
    for (const models::FormGroup& group : model.form.groups) {
        for (const models::FormRow& row : group.rows) {
            // The range test comes first so that a row naming a field beyond the table is skipped
            // instead of read past the end of placed. A field already placed is dropped, which
            // keeps it from being reported twice.
            if (row.field < placed.size() && !placed[row.field]) {
                placed[row.field] = true;
                order.push_back(row.field);
            }
        }
    }
    // The remaining fields follow in index order, so the result holds each field of the model
    // exactly once.
    for (FieldIndex field = 0; field < model.fields.size(); ++field) {
        if (!placed[field]) {
            order.push_back(field);
        }
    }
    return order;
}

}  // namespace

// The field must be an index of this model and the record must have been built for it; both
// lookups go by position without a check.
std::string ShownValueText(const models::ModelDescription& model, FieldIndex field,
                           const SettingsRecord& record) {
    const models::FieldDescription& description = model.fields[field];
    std::string text;
    if (description.IsList()) {
        const std::int32_t index = record.Integer(field);
        // An index outside the list is shown as a number instead of being used: with 5 entries, 4
        // gives the last text and 5 gives "(entry 5)".
        text = index >= 0 && static_cast<std::size_t>(index) < description.list.size()
                   ? std::string(description.list[static_cast<std::size_t>(index)])
                   : "(entry " + std::to_string(index) + ")";
    } else {
        text = ShownNumber(model, field, record);
    }
    const std::string_view unit = UnitOf(model, field);
    if (!unit.empty()) {
        text += ' ';
        text += unit;
    }
    return text;
}

namespace {

// One side of the compare: its values snapped as a download snaps them, and the registers of
// the values that count (the snapped ones of a record to send, the relay's own).
struct Side {
    ComparedRecord compared;
    SettingsRecord snapped;
    std::vector<std::uint16_t> words;

    const SettingsRecord& Counted() const {
        return compared.source == RecordSource::kToSend ? snapped : compared.record;
    }
};

Side SideOf(const models::ModelDescription& model, ComparedRecord compared) {
    Side side{compared, SnappedToSteps(model, compared.record), {}};
    side.words = EncodeSettings(model, side.Counted());
    return side;
}

// The form's text of a value on its step. A value off it is shown as it is stored (as the edit
// would show it), and when it is to be sent, also as it goes out.
std::string DifferenceText(const models::ModelDescription& model, FieldIndex field,
                           const Side& side) {
    const SettingsRecord& record = side.compared.record;
    if (side.snapped.Value(field) == record.Value(field)) {
        return ShownValueText(model, field, record);
    }
    std::string stored = ExchangeText(model.fields[field].storage, record.Value(field));
    if (const std::string_view unit = UnitOf(model, field); !unit.empty()) {
        stored += ' ';
        stored += unit;
    }
    if (side.compared.source == RecordSource::kRelay) {
        return stored;
    }
    return stored + " (sent as " + ShownValueText(model, field, side.snapped) + ")";
}

}  // namespace

std::vector<SettingDifference> CompareSettings(const models::ModelDescription& model,
                                               ComparedRecord ours, ComparedRecord theirs) {
    const Side ourSide = SideOf(model, ours);
    const Side theirSide = SideOf(model, theirs);
    const auto registers = RegistersOfFields(model);
    std::vector<SettingDifference> differences;
    for (const FieldIndex field : FormOrder(model)) {
        const bool differs =
            registers[field].empty()
                ? ours.record.Value(field) != theirs.record.Value(field)
                : std::any_of(registers[field].begin(), registers[field].end(), [&](std::size_t k) {
                      return ourSide.words[k] != theirSide.words[k];
                  });
        if (!differs) {
            continue;
        }
        SettingDifference difference;
        difference.field = field;
        if (const auto placement = PlacementOf(model, field)) {
            difference.group = placement->group;
            difference.label = placement->row->label;
        } else {
            difference.label = model.fields[field].name;
        }
        difference.ours = DifferenceText(model, field, ourSide);
        difference.theirs = DifferenceText(model, field, theirSide);
        differences.push_back(std::move(difference));
    }
    return differences;
}

}  // namespace mzr::pages
