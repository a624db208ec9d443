#pragma once

#include <array>
#include <string_view>

#include "models/element_settings.h"
#include "models/form_state.h"
#include "models/model_description.h"
#include "models/report_blocks.h"
#include "models/report_refs.h"
#include "models/setting_rows.h"

// The voltage elements on the phase-to-phase voltages: the overvoltage element (OVR: curve,
// pickup, time dial, definite time, printed as an OVR block) and the undervoltage element (UVR:
// the same four, then its operating mode, and the automatic reset RST Mode and RST Time,
// printed as a UVR block), with the PT connection the relay measures them on. The relays that
// carry them share their lists, time dials, definite times, reset controls and rules; the model
// gives the pickups (their ranges differ), where the fields begin and where each order takes
// them.
namespace mzr::models {

inline constexpr std::array<std::string_view, 2> kOpModeList = {"DIGITAL", "INDUCTION"};
inline constexpr std::array<std::string_view, 2> kRstModeList = {"ON", "OFF"};
inline constexpr std::array<std::string_view, 2> kPtConnectionList = {"Delta", "Wye"};

struct OvrElementFields {
    FieldIndex curve;
    FieldIndex pickup;
    FieldIndex timeDial;
    FieldIndex dtTime;
};

struct UvrElementFields {
    FieldIndex curve;
    FieldIndex pickup;
    FieldIndex timeDial;
    FieldIndex dtTime;
    FieldIndex opMode;
    FieldIndex rstMode;
    FieldIndex rstTime;
};

// The fields from `first` on, in the order of the form, the record and the register block.
constexpr OvrElementFields OvrElementFrom(FieldIndex first) {
    return {first, first + 1, first + 2, first + 3};
}
constexpr UvrElementFields UvrElementFrom(FieldIndex first) {
    return {first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6};
}

// The four rows of an OVR element, printed in the OVR block of `slot`; a new page shows the
// curve "NI". The pickup is the model's own (PickupSetting).
constexpr std::array<SettingRow, 4> OvrElementRows(const OvrElementFields& element, Slot slot,
                                                   SettingRow pickup) {
    return PrintedIn<OvrBlock>(
        slot, std::array{
                  CurveSetting(element.curve, ListField("ovrCurve", kShortCurveList,
                                                        IndexIn(kShortCurveList, "NI"))),
                  pickup.At(element.pickup),
                  TimeDialSetting(element.timeDial, "ovrTimeDial"),
                  DtTimeSetting(element.dtTime, "ovrDtTime"),
              });
}

// The seven rows of a UVR element, printed in the UVR block of `slot`: the block's "Manual
// Reset" line carries the OP Mode text. A new page shows the curve "NI", OP Mode "DIGITAL" and
// RST Mode "OFF"; the reset time is tested in double precision.
constexpr std::array<SettingRow, 7> UvrElementRows(const UvrElementFields& element, Slot slot,
                                                   SettingRow pickup,
                                                   std::string_view rstModeLabel) {
    return PrintedIn<UvrBlock>(
        slot,
        std::array{
            CurveSetting(element.curve,
                         ListField("uvrCurve", kShortCurveList, IndexIn(kShortCurveList, "NI"))),
            pickup.At(element.pickup),
            TimeDialSetting(element.timeDial, "uvrTimeDial"),
            DtTimeSetting(element.dtTime, "uvrDtTime"),
            Setting(element.opMode, ListField("opMode", kOpModeList, 0), "OP Mode"),
            Setting(element.rstMode,
                    ListField("rstMode", kRstModeList, IndexIn(kRstModeList, "OFF")), rstModeLabel),
            Setting(
                element.rstTime,
                RealField("rstTime", 0.1, 180.0, 0.1, 1, 60.0, "60.0").TestedInDoublePrecision(),
                "RST Time", "0.1 ~ 180sec (0.1 step)")
                .Format("%.1f sec"),
        });
}

// The PT connection of the Power System group, reported by its entry's text.
constexpr SettingRow PtConnectionSetting(FieldIndex key) {
    return Setting(key, ListField("ptConnection", kPtConnectionList, 0), "PT Connection")
        .Reported(CommonRef(CommonField::kPtConnection), "%s");
}

// ---- Pieces of the orders ----

constexpr std::array<FieldIndex, 4> OvrFieldsInOrder(const OvrElementFields& element) {
    return {element.curve, element.pickup, element.timeDial, element.dtTime};
}
constexpr std::array<FieldIndex, 7> UvrFieldsInOrder(const UvrElementFields& element) {
    return {element.curve,  element.pickup,  element.timeDial, element.dtTime,
            element.opMode, element.rstMode, element.rstTime};
}
// The UVR's curve, pickup, time dial and definite time without its mode and reset controls.
constexpr std::array<FieldIndex, 4> UvrTimedFields(const UvrElementFields& element) {
    return {element.curve, element.pickup, element.timeDial, element.dtTime};
}
constexpr std::array<FieldIndex, 3> UvrResetFields(const UvrElementFields& element) {
    return {element.opMode, element.rstMode, element.rstTime};
}
// The three edits before the curve: the order in which the forms test them.
constexpr std::array<FieldIndex, 3> OvrEdits(const OvrElementFields& element) {
    return {element.pickup, element.timeDial, element.dtTime};
}
constexpr std::array<FieldIndex, 3> UvrEdits(const UvrElementFields& element) {
    return {element.pickup, element.timeDial, element.dtTime};
}

// ---- Rules ----

// "OFF": pickup, time dial and definite time disabled. "DT": the pickup and the definite time.
// Any other curve: the pickup and the time dial.
void ApplyOvrCurveRule(const FormValues& form, EnableStates& enables,
                       const OvrElementFields& element);

// As the OVR curve for the four timed controls; "OFF" also disables RST Mode and RST Time, any
// other curve enables RST Mode and lets it decide RST Time.
void ApplyUvrCurveRule(const FormValues& form, EnableStates& enables,
                       const UvrElementFields& element);

// RST Time enabled for "ON", disabled otherwise; only while the UVR curve is not "OFF". The
// rule runs inside the UVR curve rule; it stands in the table so that a change of RST Mode runs
// it, and the guard makes its turn in ApplyEnablingRules a repetition of what the curve rule
// just did (with the curve "OFF" the RST Mode combo is disabled, so no change of it can come
// from the user then).
void ApplyRstModeRule(const FormValues& form, EnableStates& enables,
                      const UvrElementFields& element);

template <const OvrElementFields& kElement>
void OvrCurveRule(const FormValues& form, EnableStates& enables) {
    ApplyOvrCurveRule(form, enables, kElement);
}
template <const UvrElementFields& kElement>
void UvrCurveRule(const FormValues& form, EnableStates& enables) {
    ApplyUvrCurveRule(form, enables, kElement);
}
template <const UvrElementFields& kElement>
void RstModeRule(const FormValues& form, EnableStates& enables) {
    ApplyRstModeRule(form, enables, kElement);
}

// The UVR curve rule, then RST Mode's.
template <const UvrElementFields& kElement>
constexpr std::array<EnablingRule, 2> UvrEnablingRules() {
    return {
        {{kElement.curve, &UvrCurveRule<kElement>}, {kElement.rstMode, &RstModeRule<kElement>}}};
}

}  // namespace mzr::models
