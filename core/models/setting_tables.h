#pragma once

#include <array>
#include <cstddef>

#include "models/joined_tables.h"
#include "models/model_description.h"
#include "models/setting_rows.h"
#include "models/status_registers.h"
#include "models/ts_output_rules.h"

// The tables of a description that follow from a model's rows and its orders, made and checked
// whole in one place, so that a model file holds only its rows, its orders and the rest of its
// choices:
//
//   using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder,
//                                kRedisplayOrder, kGroupRuns>;
//   constexpr ModelDescription kDescription = Tables::Describe({.type = 1, ...});
namespace mzr::models {

inline constexpr std::array<FieldIndex, 0> kNoTrailingFields{};

template <const auto& kRows, const auto& kRegisterOrder, const auto& kPayloadOrder,
          const auto& kExchangeOrder, const auto& kRedisplayOrder, const auto& kGroupRuns,
          const auto& kTrailingFields = kNoTrailingFields>
struct SettingTables {
    static constexpr std::size_t kFieldCount = kRows.size();
    static_assert(KeysFollowPositions(kRows),
                  "row k describes field k, and a reported row says how");
    static_assert(EachFieldOnce(kRegisterOrder, kFieldCount),
                  "the register block holds each field once");
    static_assert(EachFieldOnce(Joined(kPayloadOrder, kTrailingFields), kFieldCount),
                  "the document holds each field once");
    static_assert(EachFieldOnce(kExchangeOrder, kFieldCount),
                  "reading the page back takes each field once");
    static_assert(RunsTileTheFields(kGroupRuns, kFieldCount),
                  "the group boxes hold the fields in order, each once");

    static constexpr auto kFields = FieldsOf(kRows);
    static_assert(SteppedEditsAtMostOnce(kFields, kRedisplayOrder),
                  "the redisplay names stepped edits, none twice");

    static constexpr auto kFormRows = FormRowsOf(kRows);
    static constexpr auto kFormGroups = FormGroupsOf<kFormRows>(kGroupRuns);
    static constexpr auto kReport = ReportRowsOf<kRows>();
    static constexpr auto kRegisters = RegisterMap(kFields, kRegisterOrder);
    static constexpr auto kRedisplay = RedisplayOf(kFields, kRedisplayOrder);

    // The model's own choices (identity, rules, Status page, report layout, switches) with
    // these tables and the Status page's register counts put in.
    static constexpr ModelDescription Describe(ModelDescription model) {
        model.fields = kFields;
        model.registers = kRegisters;
        model.payloadOrder = kPayloadOrder;
        model.trailingFields = kTrailingFields;
        model.exchangeOrder = kExchangeOrder;
        model.redisplay = kRedisplay;
        model.form.groups = kFormGroups;
        model.report = kReport;
        model.measurementRegisters = RegistersSpanned(model.measurements);
        model.faultRegisters = RegistersSpanned(model.faultValues);
        return model;
    }
};

// The tables of a model with its enabling rules and its T/S outputs (anything TsOutputsOf
// takes): Describe puts the rules and the number of outputs in as well.
template <class Tables, const auto& kEnablingRules, const auto& kOutputs>
struct TablesWithRules {
    static constexpr ModelDescription Describe(ModelDescription model) {
        model.enablingRules = kEnablingRules;
        model.reportLayout.outputCount = kTsOutputCount<kOutputs>;
        return Tables::Describe(model);
    }
};

}  // namespace mzr::models
