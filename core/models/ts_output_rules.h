#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "models/form_state.h"
#include "models/model_description.h"
#include "pages/report_fields.h"

namespace mzr::models {

// The three controls of one T/S output contact, as field indexes of its model.
struct TsOutputFields {
    FieldIndex contact;
    FieldIndex reset;
    FieldIndex delay;
};

// The T/S rules every model shares (contact index 0 is "OFF", reset index 1 is "Manual"):
// Contact "OFF" disables the output's Reset and Delay; any other contact enables Reset and
// then runs the Reset rule.
void ApplyTsContactRule(const FormValues& form, EnableStates& enables, TsOutputFields output);

// Only while the contact is not "OFF": Delay enabled for "Self", disabled for "Manual".
// While it is "OFF" nothing changes.
void ApplyTsResetRule(const FormValues& form, EnableStates& enables, TsOutputFields output);

// --- The T/S tables of a model, built from its std::array<TsOutputFields, N> kOutputs ---
// T/S k is kOutputs[k - 1].

template <const auto& kOutputs>
inline constexpr std::size_t kTsOutputCount =
    std::tuple_size_v<std::remove_cvref_t<decltype(kOutputs)>>;

template <const auto& kOutputs, std::size_t kOutput>
void TsContactRule(const FormValues& form, EnableStates& enables) {
    ApplyTsContactRule(form, enables, kOutputs[kOutput]);
}

template <const auto& kOutputs, std::size_t kOutput>
void TsResetRule(const FormValues& form, EnableStates& enables) {
    ApplyTsResetRule(form, enables, kOutputs[kOutput]);
}

// The contact rules of T/S 1 to N, then their reset rules.
template <const auto& kOutputs>
constexpr auto TsEnablingRules() {
    return []<std::size_t... kOutput>(std::index_sequence<kOutput...>) {
        return std::array<EnablingRule, 2 * sizeof...(kOutput)>{{
            {kOutputs[kOutput].contact, &TsContactRule<kOutputs, kOutput>}...,
            {kOutputs[kOutput].reset, &TsResetRule<kOutputs, kOutput>}...,
        }};
    }
    (std::make_index_sequence<kTsOutputCount<kOutputs>>{});
}

template <const auto& kOutputs, std::size_t kOutput>
inline constexpr std::array<FormRow, 3> kTsFormRows = {{
    {"Contact", kOutputs[kOutput].contact, "", ""},
    {"Reset", kOutputs[kOutput].reset, "", ""},
    {"Delay Time", kOutputs[kOutput].delay, "", "sec"},
}};

// A relay has at most seven T/S outputs.
inline constexpr std::array<std::string_view, 7> kTsGroupTitles = {
    "T/S 1", "T/S 2", "T/S 3", "T/S 4", "T/S 5", "T/S 6", "T/S 7",
};

// The group boxes "T/S 1" to "T/S N", all under the right heading.
template <const auto& kOutputs>
constexpr auto TsFormGroups() {
    static_assert(kTsOutputCount<kOutputs> <= kTsGroupTitles.size());
    return []<std::size_t... kOutput>(std::index_sequence<kOutput...>) {
        return std::array<FormGroup, sizeof...(kOutput)>{{
            {kTsGroupTitles[kOutput], 1, kTsFormRows<kOutputs, kOutput>}...,
        }};
    }
    (std::make_index_sequence<kTsOutputCount<kOutputs>>{});
}

// The report's contact, reset and delay of T/S 1, then of T/S 2 and on to T/S N.
template <const auto& kOutputs>
constexpr auto TsReportRows() {
    using pages::OutputFields;
    using pages::OutputRef;
    std::array<ReportRow, 3 * kTsOutputCount<kOutputs>> rows{};
    for (std::size_t k = 0; k < kTsOutputCount<kOutputs>; ++k) {
        const int number = static_cast<int>(k + 1);
        rows[3 * k] = {OutputRef(number, &OutputFields::contact), kOutputs[k].contact, "%s"};
        rows[3 * k + 1] = {OutputRef(number, &OutputFields::reset), kOutputs[k].reset, "%s"};
        rows[3 * k + 2] = {OutputRef(number, &OutputFields::delay), kOutputs[k].delay, "%.2f sec"};
    }
    return rows;
}

}  // namespace mzr::models
