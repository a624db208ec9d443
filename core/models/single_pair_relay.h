#pragma once

#include <array>
#include <span>
#include <string_view>

#include "models/joined_tables.h"
#include "models/model_description.h"
#include "models/overcurrent_pair.h"
#include "models/setting_rows.h"
#include "models/setting_tables.h"
#include "models/system_settings.h"
#include "models/ts_and_modbus.h"

// The relays whose protection is one overcurrent pair: the pair, the frequency and one ratio in
// the Power System group, five T/S outputs and the Modbus settings. They share one record
// layout, one register layout, one document layout and one set of rules, so the block makes
// every order of such a model; the model gives the pair's names, curve list and pickups, the
// ratio, the contact list and where the ratio is tested.
namespace mzr::models {

// Where reading the page back tests the ratio and where the redisplay shows it. A CT ratio is
// tested before the Modbus address and redisplayed first; a PT ratio, tested in double
// precision, is tested last and redisplayed after the pair.
enum class RatioPlace { kBeforeTheAddress, kLast };

struct SinglePairLayout {
    OvercurrentPair pair;
    FieldIndex frequency;
    FieldIndex ratio;
    TsAndModbusFields<5> outputs;
    RatioPlace ratioPlace;
};

// The pair's fields first, then the frequency, the ratio, T/S 1 to 5, the address, the baud rate.
constexpr SinglePairLayout SinglePairLayoutOf(const OvercurrentPairNames& names,
                                              std::span<const std::string_view> curveList,
                                              RatioPlace ratioPlace) {
    constexpr FieldIndex kFrequency = kOvercurrentPairFieldCount;
    return {OvercurrentPairFrom(0, names, curveList), kFrequency, kFrequency + 1,
            TsAndModbusFrom<5>(kFrequency + 2), ratioPlace};
}

constexpr auto SinglePairRows(const SinglePairLayout& layout, const ReportSlot& slot,
                              const OvercurrentPairSettings& pairSettings, SettingRow ratio,
                              std::span<const std::string_view> contactList,
                              const std::array<int, 5>& initialContacts) {
    return Joined(OvercurrentPairRows(layout.pair, slot, pairSettings),
                  std::array{FrequencySetting(layout.frequency), ratio},
                  TsAndModbusRows(layout.outputs, contactList, initialContacts));
}

// The enabling rules of the outputs: TsEnablingRules<kLayout>().
constexpr const std::array<TsOutputFields, 5>& TsOutputsOf(const SinglePairLayout& layout) {
    return layout.outputs.outputs;
}

template <const SinglePairLayout& kLayout>
void SinglePairModeRule(const FormValues& form, EnableStates& enables) {
    ApplyInstModeRule(form, enables, kLayout.pair.inst);
}

template <const SinglePairLayout& kLayout>
void SinglePairCurveRule(const FormValues& form, EnableStates& enables) {
    ApplyTimedCurveRule(form, enables, kLayout.pair.timed);
}

// The orders, rules and group boxes of the layout, and the description of a model built on it.
template <const auto& kRows, const SinglePairLayout& kLayout>
struct SinglePairRelay {
    static constexpr const OvercurrentPair& kPair = kLayout.pair;
    static constexpr const TsAndModbusFields<5>& kOutputs = kLayout.outputs;
    static constexpr bool kRatioLast = kLayout.ratioPlace == RatioPlace::kLast;

    // Register 4000 + k (download) and 1200 + k (upload): the fields in order, the baud rate
    // before the address.
    static constexpr auto kRegisterOrder =
        Joined(PairFieldsInOrder(kPair), Order(kLayout.frequency, kLayout.ratio),
               TsAndModbusRegisters(kOutputs));

    // The instantaneous element before the time element.
    static constexpr auto kPayloadOrder = DocumentAround(
        kOutputs, Joined(Order(kLayout.frequency, kLayout.ratio), PairInstThenTimed(kPair)));

    // The lists are read first (they cannot fail), then the edits in the order of their tests.
    static constexpr auto kExchangeOrder = [] {
        const auto lists = Joined(PairLists(kPair), Order(kLayout.frequency),
                                  TsAndModbusLists(kOutputs), TsDelays(kOutputs));
        return kRatioLast ? Joined(lists, Order(kOutputs.address), PairEditsInstFirst(kPair),
                                   Order(kLayout.ratio))
                          : Joined(lists, Order(kLayout.ratio, kOutputs.address),
                                   PairEditsInstFirst(kPair));
    }();

    // The Modbus address is not redisplayed.
    static constexpr auto kRedisplayOrder = [] {
        return kRatioLast
                   ? Joined(PairEditsTimedFirst(kPair), Order(kLayout.ratio), TsDelays(kOutputs))
                   : Joined(Order(kLayout.ratio), PairEditsTimedFirst(kPair), TsDelays(kOutputs));
    }();

    // The mode rule, then the curve rule, then the outputs' rules.
    static constexpr auto kEnablingRules =
        Joined(std::array<EnablingRule, 2>{{{kPair.inst.mode, &SinglePairModeRule<kLayout>},
                                            {kPair.timed.curve, &SinglePairCurveRule<kLayout>}}},
               TsEnablingRules<kLayout>());

    static constexpr auto kGroupRuns =
        Joined(PairGroupRuns(kPair), std::array{PowerSystemGroup(kLayout.frequency, kLayout.ratio)},
               TsAndModbusGroupRuns(kOutputs));

    using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder,
                                 kRedisplayOrder, kGroupRuns>;

    // The model's own choices with the tables and the rules put in.
    static constexpr ModelDescription Describe(ModelDescription model) {
        return TablesWithRules<Tables, kEnablingRules, kLayout>::Describe(model);
    }
};

}  // namespace mzr::models
