#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "models/model_description.h"
#include "models/report_refs.h"

// A model describes each of its fields once, in one row: the field itself, the row of the
// form that shows it and the report field it fills. The tables of the description (fields,
// form rows, report rows, register map, redisplay) are made from these rows, and the orders a
// model chooses (registers, document, exchange, redisplay) are lists of its field names that
// are checked here, whole, at compile time.
namespace mzr::models {

struct SettingRow {
    FieldIndex key = kNoField;  // the field's index: the row's position in the model's table
    FieldDescription field;
    FormRow form;  // form.field is the key
    ReportFieldRef reportTarget{};
    std::string_view reportFormat;  // "%.1f A"; a list's entry goes in as "%s"
    bool reported = false;

    // The text the report field gets from this setting.
    constexpr SettingRow Format(std::string_view format) const {
        SettingRow row = *this;
        row.reportFormat = format;
        return row;
    }
    constexpr SettingRow Reported(ReportFieldRef target, std::string_view format) const {
        SettingRow row = Format(format);
        row.reportTarget = target;
        row.reported = true;
        return row;
    }
    // The row as the field of this index: the blocks that lay out an element's fields give
    // the rows a model hands them their keys.
    constexpr SettingRow At(FieldIndex fieldKey) const {
        SettingRow row = *this;
        row.key = fieldKey;
        row.form.field = fieldKey;
        return row;
    }
    // A real tested in single precision, where its shared row tests it in double precision.
    constexpr SettingRow TestedInSinglePrecision() const {
        SettingRow row = *this;
        row.field.validation = Validation::kFloat;
        return row;
    }
    // The text the edit shows on a new page, before the first entry redisplays it.
    constexpr SettingRow FirstShowing(std::string_view text) const {
        SettingRow row = *this;
        row.field.initialText = text;
        return row;
    }
    constexpr SettingRow RangeTextDiffers() const {
        SettingRow row = *this;
        row.form.rangeTextDiffers = true;
        return row;
    }
};

// A field with its form row: label, range text and unit. A list reports its entry's text.
constexpr SettingRow Setting(FieldIndex key, FieldDescription field, std::string_view label,
                             std::string_view rangeText = {}, std::string_view unit = {}) {
    SettingRow row;
    row.key = key;
    row.field = field;
    row.form = {label, key, rangeText, unit};
    row.reportFormat = field.IsList() ? "%s" : "";
    return row;
}

namespace setting_rows_detail {
// Never defined: reaching a call in a constant evaluation stops the compilation with its name.
void AnElementRowPrintedInAnotherBlockKind();
void AReportedRowWithoutAFormat();
}  // namespace setting_rows_detail

// The rows of one protection element (or of two printed as one block, as the time and the
// instantaneous element of an OCR block), in the order of the block's fields: row i fills
// field i of the slot.
template <class Block, std::size_t N>
constexpr std::array<SettingRow, N> PrintedIn(const ReportSlot& slot,
                                              std::array<SettingRow, N> rows) {
    static_assert(N == Block::kFields.size(), "one row per field of the block");
    if (KindOf(slot) != Block::kKind) {
        setting_rows_detail::AnElementRowPrintedInAnotherBlockKind();
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].reportFormat.empty()) {
            setting_rows_detail::AReportedRowWithoutAFormat();
        }
        rows[i].reportTarget = SlotFieldRef(slot, static_cast<int>(i));
        rows[i].reported = true;
    }
    return rows;
}

// ---- Checks over a whole table ----

template <std::size_t N>
constexpr bool KeysFollowPositions(const std::array<SettingRow, N>& rows) {
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].key != i || rows[i].form.field != i) {
            return false;
        }
        if (rows[i].reported && rows[i].reportFormat.empty()) {
            return false;
        }
    }
    return true;
}

// Every field of 0..fieldCount-1 exactly once.
template <std::size_t M>
constexpr bool EachFieldOnce(const std::array<FieldIndex, M>& order, std::size_t fieldCount) {
    if (M != fieldCount) {
        return false;
    }
    for (FieldIndex field = 0; field < fieldCount; ++field) {
        std::size_t seen = 0;
        for (const FieldIndex listed : order) {
            seen += listed == field ? 1 : 0;
        }
        if (seen != 1) {
            return false;
        }
    }
    return true;
}

// Edits with a step, none twice: the fields a redisplay may name.
template <std::size_t N, std::size_t M>
constexpr bool SteppedEditsAtMostOnce(const std::array<FieldDescription, N>& fields,
                                      const std::array<FieldIndex, M>& order) {
    for (std::size_t i = 0; i < M; ++i) {
        if (order[i] >= N || fields[order[i]].IsList() || !(fields[order[i]].step > 0)) {
            return false;
        }
        for (std::size_t j = i + 1; j < M; ++j) {
            if (order[j] == order[i]) {
                return false;
            }
        }
    }
    return true;
}

// ---- Tables made from the rows ----

template <std::size_t N>
constexpr std::array<FieldDescription, N> FieldsOf(const std::array<SettingRow, N>& rows) {
    std::array<FieldDescription, N> fields{};
    for (std::size_t i = 0; i < N; ++i) {
        fields[i] = rows[i].field;
    }
    return fields;
}

template <std::size_t N>
constexpr std::array<FormRow, N> FormRowsOf(const std::array<SettingRow, N>& rows) {
    std::array<FormRow, N> form{};
    for (std::size_t i = 0; i < N; ++i) {
        form[i] = rows[i].form;
    }
    return form;
}

template <std::size_t N>
constexpr std::size_t ReportedCount(const std::array<SettingRow, N>& rows) {
    std::size_t count = 0;
    for (const SettingRow& row : rows) {
        count += row.reported ? 1 : 0;
    }
    return count;
}

template <const auto& kRows>
constexpr auto ReportRowsOf() {
    std::array<ReportRow, ReportedCount(kRows)> report{};
    std::size_t next = 0;
    for (const SettingRow& row : kRows) {
        if (row.reported) {
            report[next] = {row.reportTarget, row.key, row.reportFormat};
            ++next;
        }
    }
    return report;
}

// The fields of a list of names, in the list's order.
template <class... Keys>
constexpr std::array<FieldIndex, sizeof...(Keys)> Order(Keys... keys) {
    return {static_cast<FieldIndex>(keys)...};
}

// Register k of the block is the k-th field of the order, sent as its field says.
template <std::size_t N, std::size_t M>
constexpr std::array<RegisterSlot, M> RegisterMap(const std::array<FieldDescription, N>& fields,
                                                  const std::array<FieldIndex, M>& order) {
    std::array<RegisterSlot, M> registers{};
    for (std::size_t k = 0; k < M; ++k) {
        registers[k] = {order[k], fields[order[k]].encoding};
    }
    return registers;
}

// An integer shown without decimals is redisplayed as an integer (FormatStepInt); a real, or
// an integer shown with decimals, as a real (FormatStepValue).
template <std::size_t N, std::size_t M>
constexpr std::array<RedisplayEntry, M> RedisplayOf(const std::array<FieldDescription, N>& fields,
                                                    const std::array<FieldIndex, M>& order) {
    std::array<RedisplayEntry, M> entries{};
    for (std::size_t i = 0; i < M; ++i) {
        const FieldDescription& field = fields[order[i]];
        const bool integer = field.storage == Storage::kInt32 || field.storage == Storage::kInt16;
        entries[i] = {order[i], integer && field.decimals == 0 ? RedisplayFormat::kStepInt
                                                               : RedisplayFormat::kStepValue};
    }
    return entries;
}

// ---- Form groups: runs of consecutive fields ----

struct GroupRun {
    std::string_view title;
    int column = 0;  // 0 under the left heading, 1 under the right one
    FieldIndex first = 0;
    FieldIndex last = 0;
};

// The runs cover the fields from the first to the last, in order, without a gap.
template <std::size_t G>
constexpr bool RunsTileTheFields(const std::array<GroupRun, G>& runs, std::size_t fieldCount) {
    FieldIndex next = 0;
    for (const GroupRun& run : runs) {
        if (run.first != next || run.last < run.first) {
            return false;
        }
        next = run.last + 1;
    }
    return next == fieldCount;
}

template <const auto& kFormRows, std::size_t G>
constexpr std::array<FormGroup, G> FormGroupsOf(const std::array<GroupRun, G>& runs) {
    std::array<FormGroup, G> groups{};
    for (std::size_t g = 0; g < G; ++g) {
        groups[g] = {runs[g].title, runs[g].column,
                     std::span<const FormRow>(kFormRows).subspan(runs[g].first,
                                                                 runs[g].last - runs[g].first + 1)};
    }
    return groups;
}

}  // namespace mzr::models
