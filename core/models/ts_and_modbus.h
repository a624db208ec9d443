#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "models/joined_tables.h"
#include "models/model_description.h"
#include "models/setting_rows.h"
#include "models/system_settings.h"
#include "models/ts_output_rules.h"

// The last fields of every model: T/S 1 to N (contact, reset, delay each) and then the relay's
// own Modbus address and baud rate. The block gives their rows, their group boxes and the
// pieces of the orders that every model writes the same way; the model says where they begin,
// N, its contact list and the first contacts.
namespace mzr::models {

template <std::size_t N>
struct TsAndModbusFields {
    std::array<TsOutputFields, N> outputs;
    FieldIndex address;
    FieldIndex baudRate;
};

// T/S 1 to N from the field `first` on, the address and the baud rate right after them.
template <std::size_t N>
constexpr TsAndModbusFields<N> TsAndModbusFrom(FieldIndex first) {
    return {TsOutputsFrom<N>(first), first + 3 * N, first + 3 * N + 1};
}

// The enabling rules of the outputs: TsEnablingRules<kTsAndModbus>().
template <std::size_t N>
constexpr const std::array<TsOutputFields, N>& TsOutputsOf(const TsAndModbusFields<N>& fields) {
    return fields.outputs;
}

template <std::size_t N>
constexpr auto TsAndModbusRows(const TsAndModbusFields<N>& fields,
                               std::span<const std::string_view> contactList,
                               const std::array<int, N>& initialContacts) {
    return Joined(
        TsSettingRows(fields.outputs, contactList, initialContacts),
        std::array{ModbusAddressSetting(fields.address), BaudRateSetting(fields.baudRate)});
}

// The group boxes "T/S 1" to "T/S N", then "Modbus", all under the right heading.
template <std::size_t N>
constexpr auto TsAndModbusGroupRuns(const TsAndModbusFields<N>& fields) {
    return Joined(TsGroupRuns(fields.outputs),
                  std::array{ModbusGroup(fields.address, fields.baudRate)});
}

// The end of the register block: T/S 1 to N in order, the baud rate before the address.
template <std::size_t N>
constexpr auto TsAndModbusRegisters(const TsAndModbusFields<N>& fields) {
    return Joined(TsFieldsInOrder(fields.outputs), Order(fields.baudRate, fields.address));
}

// A document holds T/S 1 to N first, then the model's own fields, and ends with the address
// and the baud rate.
template <std::size_t N, std::size_t M>
constexpr auto DocumentAround(const TsAndModbusFields<N>& fields,
                              const std::array<FieldIndex, M>& modelFields) {
    return Joined(TsFieldsInOrder(fields.outputs), modelFields,
                  Order(fields.address, fields.baudRate));
}

// The lists of the block as reading the page back takes them: the contacts, the resets, the
// baud rate.
template <std::size_t N>
constexpr auto TsAndModbusLists(const TsAndModbusFields<N>& fields) {
    return Joined(TsContacts(fields.outputs), TsResets(fields.outputs), Order(fields.baudRate));
}

template <std::size_t N>
constexpr std::array<FieldIndex, N> TsDelays(const TsAndModbusFields<N>& fields) {
    return TsDelays(fields.outputs);
}

}  // namespace mzr::models
