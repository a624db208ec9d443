#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "models/model_description.h"
#include "models/report_refs.h"
#include "models/setting_rows.h"

// The settings, lamps and fault values that every model has in the same shape: the system
// frequency and the CT and PT ratios of the "Power System" group, the relay's own Modbus
// address and baud rate, the four self-test lamps and the first lines of a fault record.
namespace mzr::models {

inline constexpr std::array<std::string_view, 2> kFrequencyList = {"50", "60"};
inline constexpr std::array<std::string_view, 7> kBaudList = {
    "300", "600", "1200", "2400", "4800", "9600", "19200",
};

// ---- Power System ----

constexpr SettingRow FrequencySetting(FieldIndex key) {
    return Setting(key, ListField("frequency", kFrequencyList, 1), "Frequency", "", "Hz")
        .Reported(CommonRef(CommonField::kFrequency), "%s");
}

// A CT ratio n : 5, n from 5 to 10000 A in steps of 5.
constexpr SettingRow CtRatioSetting(FieldIndex key, std::string_view name, std::string_view label,
                                    CommonField reportField) {
    return Setting(key, IntField(name, 5, 10000, 5, 5, "5"), label, "5 ~ 10000 (5 step) : 5")
        .Reported(CommonRef(reportField), "%d : 5");
}
constexpr SettingRow PhaseCtRatioSetting(FieldIndex key) {
    return CtRatioSetting(key, "phaseCtRatio", "Phase CT Ratio", CommonField::kPhaseCtRatio);
}
constexpr SettingRow GroundCtRatioSetting(FieldIndex key) {
    return CtRatioSetting(key, "groundCtRatio", "Ground CT Ratio", CommonField::kGroundCtRatio);
}

// A PT ratio n : 1, n from 0.1 to 3200 in steps of 0.1. Tested as a double: 3200.0001 is 3200
// in single precision and must still be refused.
constexpr SettingRow PtRatioSetting(FieldIndex key, std::string_view name, std::string_view label,
                                    CommonField reportField) {
    return Setting(key, RealField(name, 0.1, 3200.0, 0.1, 1, 1.0, "1").TestedInDoublePrecision(),
                   label, "0.1 ~ 3200 (0.1 step) : 1")
        .Reported(CommonRef(reportField), "%.1f : 1");
}
constexpr SettingRow GroundPtRatioSetting(FieldIndex key) {
    return PtRatioSetting(key, "groundPtRatio", "Ground PT Ratio", CommonField::kGroundPtRatio);
}
constexpr SettingRow PhasePtRatioSetting(FieldIndex key, std::string_view name) {
    return PtRatioSetting(key, name, "Phase PT Ratio", CommonField::kPhasePtRatio);
}

constexpr GroupRun PowerSystemGroup(FieldIndex first, FieldIndex last) {
    return {"Power System", 1, first, last};
}

// ---- Modbus: the address the relay answers to and its baud rate ----

constexpr SettingRow ModbusAddressSetting(FieldIndex key) {
    return Setting(key, IntField("modbusAddress", 1, 254, 1, 1, "1"), "Address")
        .Reported(CommonRef(CommonField::kModbusAddress), "%d");
}

// The baud rate reports its changes like an edit, also while a document loads.
constexpr SettingRow BaudRateSetting(FieldIndex key) {
    return Setting(key, ListField("baudRate", kBaudList, 6).NotifyingAlways(), "Baudrate", "",
                   "bps")
        .Reported(CommonRef(CommonField::kModbusBaudrate), "%s");
}

// The address row above the baud rate row.
constexpr GroupRun ModbusGroup(FieldIndex address, FieldIndex baudRate) {
    return {"Modbus", 1, address, baudRate};
}

// ---- Status page ----

// The self-test lamps of register 1100, bits 0 to 3, with the icons most forms give them.
inline constexpr std::array<StatusLamp, 4> kSelfTestLamps = {{
    {"Power Fail", 0, 0, 1113, 1126, 1114, false},
    {"CPU", 0, 1, 1117, 1131, 1143, false},
    {"Memory", 0, 2, 1115, 1128, 1125, false},
    {"Setting", 0, 3, 1116, 1129, 1141, false},
}};

// The same lamps with the icons of the forms of MZR-P01 and MZR-JD01, on which CPU, Memory
// and Setting take the next icon controls in turn.
inline constexpr std::array<StatusLamp, 4> kSelfTestLampsInTurn = {{
    {"Power Fail", 0, 0, 1113, 1126, 1114, false},
    {"CPU", 0, 1, 1115, 1128, 1125, false},
    {"Memory", 0, 2, 1116, 1129, 1141, false},
    {"Setting", 0, 3, 1117, 1131, 1143, false},
}};

// Register 1300: the number of faults recorded.
inline constexpr FaultValue kFaultCountValue = {"Fault Count", CountText(0), "time(s)", "%s"};

// The element that tripped, by its code.
constexpr FaultValue FaultElementValue(std::uint16_t offset, std::span<const CodeText> codes) {
    return {"Fault Element", CodedText(offset, codes), "", "%s"};
}

// The fault time in 0.01 s.
constexpr FaultValue FaultTimeValue(std::uint16_t offset, std::string_view format) {
    return {"Fault Time", ScaledText({offset, RegisterDecoding::kUnsigned16, 0.01}, format), "sec",
            "%s sec"};
}

}  // namespace mzr::models
