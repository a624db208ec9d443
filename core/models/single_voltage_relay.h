#pragma once

#include <array>
#include <span>
#include <string_view>

#include "models/joined_tables.h"
#include "models/model_description.h"
#include "models/setting_rows.h"
#include "models/setting_tables.h"
#include "models/system_settings.h"
#include "models/ts_and_modbus.h"
#include "models/ts_output_rules.h"
#include "models/voltage_element.h"

// The relays whose protection is one voltage element, an OVR or a UVR: the element, the
// frequency and the phase PT ratio in the Power System group, five T/S outputs and the Modbus
// settings. Both kinds share one record layout, one register layout, one document layout and
// the places of their tests, so the block makes every order and group box of such a model; the
// model gives the element with its rows and rules, and the contact list.
namespace mzr::models {

// The element's own pieces of the orders. A UVR reads its OP Mode and RST Mode with its curve
// and tests its reset time after the other edits; the redisplay follows the tests.
constexpr std::array<FieldIndex, kOvrFieldCount> ElementFieldsInOrder(const OvrElement& element) {
    return OvrFieldsInOrder(element);
}
constexpr std::array<FieldIndex, kUvrFieldCount> ElementFieldsInOrder(const UvrElement& element) {
    return UvrFieldsInOrder(element);
}
constexpr std::array<FieldIndex, 1> ElementLists(const OvrElement& element) {
    return {element.timed.curve};
}
constexpr std::array<FieldIndex, 3> ElementLists(const UvrElement& element) {
    return {element.timed.curve, element.opMode, element.rstMode};
}
constexpr std::array<FieldIndex, 3> ElementEdits(const OvrElement& element) {
    return VoltageEdits(element.timed);
}
constexpr std::array<FieldIndex, 4> ElementEdits(const UvrElement& element) {
    return Joined(VoltageEdits(element.timed), Order(element.rstTime));
}
constexpr GroupRun ElementGroupRun(const OvrElement& element) {
    return OvrGroupRun(element);
}
constexpr GroupRun ElementGroupRun(const UvrElement& element) {
    return UvrGroupRun(element);
}

struct SingleVoltageLayout {
    FieldIndex frequency;
    FieldIndex ptRatio;
    TsAndModbusFields<5> outputs;
};

// The element's fields first (from field 0), then the frequency, the PT ratio, T/S 1 to 5, the
// address and the baud rate.
template <class Element>
constexpr SingleVoltageLayout SingleVoltageLayoutAfter(const Element& element) {
    const FieldIndex frequency = ElementFieldsInOrder(element).size();
    return {frequency, frequency + 1, TsAndModbusFrom<5>(frequency + 2)};
}

// Every real of these forms but a UVR's reset time is tested in single precision, the PT ratio
// too: 3200.0001 is 3200.0f and is taken (it goes out as 32000). The ratio shows "1" until the
// first entry; every output starts on the contact list's second entry.
template <std::size_t kElementFieldCount>
constexpr auto SingleVoltageRows(const SingleVoltageLayout& layout,
                                 const std::array<SettingRow, kElementFieldCount>& elementRows,
                                 std::span<const std::string_view> contactList) {
    return Joined(
        elementRows,
        std::array{FrequencySetting(layout.frequency),
                   PhasePtRatioSetting(layout.ptRatio, "ptRatio").TestedInSinglePrecision()},
        TsAndModbusRows(layout.outputs, contactList, {1, 1, 1, 1, 1}));
}

// The enabling rules of the outputs: TsEnablingRules<kLayout>().
constexpr const std::array<TsOutputFields, 5>& TsOutputsOf(const SingleVoltageLayout& layout) {
    return layout.outputs.outputs;
}

// The orders, rules and group boxes of the layout, and the description of a model built on it.
// kElementRules are the element's enabling rules, in the order ApplyEnablingRules runs them.
template <const auto& kRows, const auto& kElement, const auto& kElementRules,
          const SingleVoltageLayout& kLayout>
struct SingleVoltageRelay {
    static constexpr const TsAndModbusFields<5>& kOutputs = kLayout.outputs;

    // Register 4000 + k (download) and 1200 + k (upload): the fields in order, the baud rate
    // before the address.
    static constexpr auto kRegisterOrder =
        Joined(ElementFieldsInOrder(kElement), Order(kLayout.frequency, kLayout.ptRatio),
               TsAndModbusRegisters(kOutputs));

    // T/S 1..5, frequency and PT ratio, the element, address and baud rate.
    static constexpr auto kPayloadOrder = DocumentAround(
        kOutputs,
        Joined(Order(kLayout.frequency, kLayout.ptRatio), ElementFieldsInOrder(kElement)));

    // The lists are read first (they cannot fail), then the edits in the order of their tests:
    // the delays, the PT ratio, the address, the element.
    static constexpr auto kExchangeOrder = Joined(
        ElementLists(kElement), Order(kLayout.frequency), TsAndModbusLists(kOutputs),
        TsDelays(kOutputs), Order(kLayout.ptRatio, kOutputs.address), ElementEdits(kElement));

    // The Modbus address is not redisplayed.
    static constexpr auto kRedisplayOrder =
        Joined(ElementEdits(kElement), Order(kLayout.ptRatio), TsDelays(kOutputs));

    // The element's rules, then the outputs'; the frequency has no rule.
    static constexpr auto kEnablingRules = Joined(kElementRules, TsEnablingRules<kLayout>());

    static constexpr auto kGroupRuns = Joined(
        std::array{ElementGroupRun(kElement), PowerSystemGroup(kLayout.frequency, kLayout.ptRatio)},
        TsAndModbusGroupRuns(kOutputs));

    using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder,
                                 kRedisplayOrder, kGroupRuns>;

    // The model's own choices with the tables and the rules put in.
    static constexpr ModelDescription Describe(ModelDescription model) {
        return TablesWithRules<Tables, kEnablingRules, kLayout>::Describe(model);
    }
};

}  // namespace mzr::models
