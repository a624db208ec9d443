#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "models/form_state.h"
#include "models/model_description.h"
#include "models/report_refs.h"
#include "models/setting_rows.h"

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

// --- The T/S tables of a model, built from its std::array<TsOutputFields, N> kOutputs (or a
// block that holds one, see TsOutputsOf) ---
// T/S k is kOutputs[k - 1].

template <std::size_t N>
constexpr const std::array<TsOutputFields, N>& TsOutputsOf(
    const std::array<TsOutputFields, N>& outputs) {
    return outputs;
}

template <const auto& kOutputs>
inline constexpr std::size_t kTsOutputCount =
    std::tuple_size_v<std::remove_cvref_t<decltype(TsOutputsOf(kOutputs))>>;

template <const auto& kOutputs, std::size_t kOutput>
void TsContactRule(const FormValues& form, EnableStates& enables) {
    ApplyTsContactRule(form, enables, TsOutputsOf(kOutputs)[kOutput]);
}

template <const auto& kOutputs, std::size_t kOutput>
void TsResetRule(const FormValues& form, EnableStates& enables) {
    ApplyTsResetRule(form, enables, TsOutputsOf(kOutputs)[kOutput]);
}

// The contact rules of T/S 1 to N, then their reset rules.
template <const auto& kOutputs>
constexpr auto TsEnablingRules() {
    return []<std::size_t... kOutput>(std::index_sequence<kOutput...>) {
        return std::array<EnablingRule, 2 * sizeof...(kOutput)>{{
            {TsOutputsOf(kOutputs)[kOutput].contact, &TsContactRule<kOutputs, kOutput>}...,
            {TsOutputsOf(kOutputs)[kOutput].reset, &TsResetRule<kOutputs, kOutput>}...,
        }};
    }
    (std::make_index_sequence<kTsOutputCount<kOutputs>>{});
}

// A relay has at most seven T/S outputs.
inline constexpr std::size_t kMostTsOutputs = 7;

// T/S 1 to N as three fields each (contact, reset, delay), from the field `first` on.
template <std::size_t N>
constexpr std::array<TsOutputFields, N> TsOutputsFrom(FieldIndex first) {
    static_assert(N <= kMostTsOutputs);
    std::array<TsOutputFields, N> outputs{};
    for (std::size_t k = 0; k < N; ++k) {
        outputs[k] = {first + 3 * k, first + 3 * k + 1, first + 3 * k + 2};
    }
    return outputs;
}

inline constexpr std::array<std::string_view, 2> kTsResetList = {"Self", "Manual"};

inline constexpr std::array<std::string_view, kMostTsOutputs> kTsContactNames = {
    "tsContact[1]", "tsContact[2]", "tsContact[3]", "tsContact[4]",
    "tsContact[5]", "tsContact[6]", "tsContact[7]",
};
inline constexpr std::array<std::string_view, kMostTsOutputs> kTsResetNames = {
    "tsReset[1]", "tsReset[2]", "tsReset[3]", "tsReset[4]",
    "tsReset[5]", "tsReset[6]", "tsReset[7]",
};
inline constexpr std::array<std::string_view, kMostTsOutputs> kTsDelayNames = {
    "tsDelay[1]", "tsDelay[2]", "tsDelay[3]", "tsDelay[4]",
    "tsDelay[5]", "tsDelay[6]", "tsDelay[7]",
};
inline constexpr std::array<std::string_view, kMostTsOutputs> kTsGroupTitles = {
    "T/S 1", "T/S 2", "T/S 3", "T/S 4", "T/S 5", "T/S 6", "T/S 7",
};

// The rows of T/S 1 to N: the model's contact list and first contacts, the reset list "Self"
// (first) and "Manual", a delay of 0 to 60 s in 0.01 s. The delays show "0" until the first
// entry redisplays them as "0.00". The report gets the contact and reset texts and the delay.
template <std::size_t N>
constexpr std::array<SettingRow, 3 * N> TsSettingRows(const std::array<TsOutputFields, N>& outputs,
                                                      std::span<const std::string_view> contactList,
                                                      const std::array<int, N>& initialContacts) {
    std::array<SettingRow, 3 * N> rows{};
    for (std::size_t k = 0; k < N; ++k) {
        const int number = static_cast<int>(k + 1);
        rows[3 * k] =
            Setting(outputs[k].contact,
                    ListField(kTsContactNames[k], contactList, initialContacts[k]), "Contact")
                .Reported(OutputRef(number, &OutputFields::contact), "%s");
        rows[3 * k + 1] =
            Setting(outputs[k].reset, ListField(kTsResetNames[k], kTsResetList, 0), "Reset")
                .Reported(OutputRef(number, &OutputFields::reset), "%s");
        rows[3 * k + 2] =
            Setting(outputs[k].delay, RealField(kTsDelayNames[k], 0.0, 60.0, 0.01, 2, 0.0, "0"),
                    "Delay Time", "", "sec")
                .Reported(OutputRef(number, &OutputFields::delay), "%.2f sec");
    }
    return rows;
}

// Contact, reset and delay of T/S 1, then of T/S 2 and on: the order of the register block
// and of the document of every model.
template <std::size_t N>
constexpr std::array<FieldIndex, 3 * N> TsFieldsInOrder(
    const std::array<TsOutputFields, N>& outputs) {
    std::array<FieldIndex, 3 * N> order{};
    for (std::size_t k = 0; k < N; ++k) {
        order[3 * k] = outputs[k].contact;
        order[3 * k + 1] = outputs[k].reset;
        order[3 * k + 2] = outputs[k].delay;
    }
    return order;
}

// The contacts, the resets or the delays of T/S 1 to N: pieces of an exchange order.
template <std::size_t N>
constexpr std::array<FieldIndex, N> TsFieldsOf(const std::array<TsOutputFields, N>& outputs,
                                               FieldIndex TsOutputFields::*field) {
    std::array<FieldIndex, N> order{};
    for (std::size_t k = 0; k < N; ++k) {
        order[k] = outputs[k].*field;
    }
    return order;
}
template <std::size_t N>
constexpr std::array<FieldIndex, N> TsContacts(const std::array<TsOutputFields, N>& outputs) {
    return TsFieldsOf(outputs, &TsOutputFields::contact);
}
template <std::size_t N>
constexpr std::array<FieldIndex, N> TsResets(const std::array<TsOutputFields, N>& outputs) {
    return TsFieldsOf(outputs, &TsOutputFields::reset);
}
template <std::size_t N>
constexpr std::array<FieldIndex, N> TsDelays(const std::array<TsOutputFields, N>& outputs) {
    return TsFieldsOf(outputs, &TsOutputFields::delay);
}

// The group boxes "T/S 1" to "T/S N", all under the right heading.
template <std::size_t N>
constexpr std::array<GroupRun, N> TsGroupRuns(const std::array<TsOutputFields, N>& outputs) {
    std::array<GroupRun, N> runs{};
    for (std::size_t k = 0; k < N; ++k) {
        runs[k] = {kTsGroupTitles[k], 1, outputs[k].contact, outputs[k].delay};
    }
    return runs;
}

}  // namespace mzr::models
