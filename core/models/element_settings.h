#pragma once

#include <string_view>

#include "models/model_description.h"
#include "models/setting_rows.h"

// The rows that the protection elements of every kind share: the curve or mode list, the time
// dial and the definite time, with their usual ranges, form labels and report formats. A
// model gives the names and controls (and its own pickups); the element's kind of report
// block comes from PrintedIn.
namespace mzr::models {

// The curve list of a time element.
constexpr SettingRow CurveSetting(FieldIndex key, FieldDescription list) {
    return Setting(key, list, "Curve");
}

// The mode list of an instantaneous or definite-time element.
constexpr SettingRow ModeSetting(FieldIndex key, FieldDescription list) {
    return Setting(key, list, "Mode");
}

// A time dial of 0.1 to 10.0 in steps of 0.1, first 10.0.
constexpr FieldDescription TimeDialField(std::string_view name, int controlId) {
    return RealField(name, 0.1, 10.0, 0.1, 1, 10.0, "10.0", controlId);
}
constexpr SettingRow TimeDialSetting(FieldIndex key, FieldDescription timeDial) {
    return Setting(key, timeDial, "Time Dial", "0.1 ~ 10.0 (0.1 step)").Format("%.1f");
}
constexpr SettingRow TimeDialSetting(FieldIndex key, std::string_view name, int controlId) {
    return TimeDialSetting(key, TimeDialField(name, controlId));
}

// A definite time of 0.04 to 60.0 s in steps of 0.01 s, first 0.04.
constexpr FieldDescription DtTimeField(std::string_view name, int controlId) {
    return RealField(name, 0.04, 60.0, 0.01, 2, 0.04, "0.04", controlId);
}
constexpr SettingRow DtTimeSetting(FieldIndex key, FieldDescription dtTime) {
    return Setting(key, dtTime, "DT Time", "0.04 ~ 60.0sec (0.01 step)").Format("%.2f sec");
}
constexpr SettingRow DtTimeSetting(FieldIndex key, std::string_view name, int controlId) {
    return DtTimeSetting(key, DtTimeField(name, controlId));
}

// The same value held in single precision.
constexpr FieldDescription HeldAsFloat(FieldDescription field) {
    field.storage = Storage::kFloat;
    return field;
}

}  // namespace mzr::models
