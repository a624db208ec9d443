#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "models/model_description.h"
#include "models/setting_rows.h"

// The rows that the protection elements of every kind share: the curve or mode list, the time
// dial and the definite time, with their usual ranges, form labels and report formats. A
// model gives the names (and its own pickups); the element's kind of report block comes from
// PrintedIn.
namespace mzr::models {

// The curve list of the overcurrent elements (and of every element that offers the inverse
// curves of both families).
inline constexpr std::array<std::string_view, 10> kInverseCurveList = {
    "OFF", "NI", "VI", "EI", "LI", "DT", "KVI", "KNI", "KLVI", "KLNI",
};
// The curve list of the voltage, ground-voltage and directional elements.
inline constexpr std::array<std::string_view, 3> kShortCurveList = {"OFF", "NI", "DT"};
// The mode list of an instantaneous element.
inline constexpr std::array<std::string_view, 3> kInstModeList = {"OFF", "Inst.", "DT"};

namespace element_settings_detail {
// Never defined: reaching a call in a constant evaluation stops the compilation with its name.
void AListWithoutTheEntryAsked();
}  // namespace element_settings_detail

// The index of an entry of a list, found at compile time: the rules read a list's "DT" or
// "Inst." by the place it has in that very list.
constexpr int IndexIn(std::span<const std::string_view> list, std::string_view entry) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == entry) {
            return static_cast<int>(i);
        }
    }
    element_settings_detail::AListWithoutTheEntryAsked();
    return -1;
}

// The curve list of a time element.
constexpr SettingRow CurveSetting(FieldIndex key, FieldDescription list) {
    return Setting(key, list, "Curve");
}

// The mode list of an instantaneous or definite-time element.
constexpr SettingRow ModeSetting(FieldIndex key, FieldDescription list) {
    return Setting(key, list, "Mode");
}

// A pickup: the model's own field, range text and report format; the element block that
// holds it gives its key.
constexpr SettingRow PickupSetting(FieldDescription pickup, std::string_view rangeText,
                                   std::string_view reportFormat) {
    return Setting(kNoField, pickup, "Pickup", rangeText).Format(reportFormat);
}

// A time dial of 0.1 to 10.0 in steps of 0.1, first 10.0.
constexpr FieldDescription TimeDialField(std::string_view name) {
    return RealField(name, 0.1, 10.0, 0.1, 1, 10.0, "10.0");
}
constexpr SettingRow TimeDialSetting(FieldIndex key, FieldDescription timeDial) {
    return Setting(key, timeDial, "Time Dial", "0.1 ~ 10.0 (0.1 step)").Format("%.1f");
}
constexpr SettingRow TimeDialSetting(FieldIndex key, std::string_view name) {
    return TimeDialSetting(key, TimeDialField(name));
}

// A definite time of 0.04 to 60.0 s in steps of 0.01 s, first 0.04.
constexpr FieldDescription DtTimeField(std::string_view name) {
    return RealField(name, 0.04, 60.0, 0.01, 2, 0.04, "0.04");
}
constexpr SettingRow DtTimeSetting(FieldIndex key, FieldDescription dtTime) {
    return Setting(key, dtTime, "DT Time", "0.04 ~ 60.0sec (0.01 step)").Format("%.2f sec");
}
constexpr SettingRow DtTimeSetting(FieldIndex key, std::string_view name) {
    return DtTimeSetting(key, DtTimeField(name));
}

// The same value held in single precision.
constexpr FieldDescription HeldAsFloat(FieldDescription field) {
    field.storage = Storage::kFloat;
    return field;
}

}  // namespace mzr::models
