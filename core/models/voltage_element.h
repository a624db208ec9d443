#pragma once

#include <array>
#include <string_view>

#include "models/element_settings.h"
#include "models/model_description.h"
#include "models/overcurrent_rules.h"
#include "models/report_blocks.h"
#include "models/setting_rows.h"

// The voltage elements. An overvoltage element (OVR) is a time element: curve, pickup, time dial
// and definite time. An undervoltage element (UVR) has the same four, then its operating mode
// and its automatic reset (RST Mode, RST Time), which its curve rules as well. Both take the
// curve list "OFF", "NI", "DT" and a pickup in whole volts shown with one decimal; the model
// gives the pickup's range, and says whether its UVR curve runs the RST Mode handler.
namespace mzr::models {

inline constexpr std::array<std::string_view, 2> kOpModeList = {"DIGITAL", "INDUCTION"};
inline constexpr std::array<std::string_view, 2> kRstModeList = {"ON", "OFF"};

inline constexpr std::size_t kOvrFieldCount = 4;
inline constexpr std::size_t kUvrFieldCount = 7;

// The OVR's four fields from `first` on, in the order of the form, the record and its block.
struct OvrElement {
    TimedElementFields timed;
};

constexpr OvrElement OvrElementFrom(FieldIndex first) {
    return {{first, first + 1, first + 2, first + 3, IndexIn(kShortCurveList, "OFF"),
             IndexIn(kShortCurveList, "DT")}};
}

// The UVR's seven fields from `first` on: curve, pickup, time dial, DT time, OP Mode, RST Mode,
// RST Time.
struct UvrElement {
    TimedElementFields timed;
    FieldIndex opMode;
    FieldIndex rstMode;
    FieldIndex rstTime;
    int rstModeOn;
};

constexpr UvrElement UvrElementFrom(FieldIndex first) {
    return {{first, first + 1, first + 2, first + 3, IndexIn(kShortCurveList, "OFF"),
             IndexIn(kShortCurveList, "DT")},
            first + 4,
            first + 5,
            first + 6,
            IndexIn(kRstModeList, "ON")};
}

// A pickup of `low` to `high` volts in steps of 1 V, shown with one decimal ("130.0"): it goes
// out in tenths of a volt, and the report prints it as "130.0 V".
constexpr SettingRow VoltagePickupSetting(std::string_view name, double low, double high,
                                          double initial, std::string_view initialText,
                                          std::string_view rangeText) {
    return PickupSetting(RealField(name, low, high, 1.0, 1, initial, initialText), rangeText,
                         "%.1f V");
}

// The four rows, printed in the OVR block of `slot`; a new page shows the curve "NI".
constexpr std::array<SettingRow, kOvrFieldCount> OvrRows(const OvrElement& element,
                                                         const ReportSlot& slot,
                                                         SettingRow pickup) {
    const TimedElementFields& f = element.timed;
    return PrintedIn<OvrBlock>(slot,
                               std::array{
                                   CurveSetting(f.curve, ListField("ovrCurve", kShortCurveList,
                                                                   IndexIn(kShortCurveList, "NI"))),
                                   pickup.At(f.pickup),
                                   TimeDialSetting(f.timeDial, "ovrTimeDial"),
                                   DtTimeSetting(f.dtTime, "ovrDtTime"),
                               });
}

// The reset time: 0.1 to 180 s in steps of 0.1 s, first 60.0, tested in double precision.
constexpr SettingRow RstTimeSetting(FieldIndex key) {
    return Setting(key,
                   RealField("rstTime", 0.1, 180.0, 0.1, 1, 60.0, "60.0").TestedInDoublePrecision(),
                   "RST Time", "0.1 ~ 180sec (0.1 step)")
        .Format("%.1f sec");
}

// The seven rows, printed in the UVR block of `slot`, whose "Manual Reset" line carries the OP
// Mode text. A new page shows the curve "NI", "DIGITAL" and the reset "OFF".
constexpr std::array<SettingRow, kUvrFieldCount> UvrRows(const UvrElement& element,
                                                         const ReportSlot& slot,
                                                         SettingRow pickup) {
    const TimedElementFields& f = element.timed;
    return PrintedIn<UvrBlock>(
        slot,
        std::array{
            CurveSetting(f.curve,
                         ListField("uvrCurve", kShortCurveList, IndexIn(kShortCurveList, "NI"))),
            pickup.At(f.pickup),
            TimeDialSetting(f.timeDial, "uvrTimeDial"),
            DtTimeSetting(f.dtTime, "uvrDtTime"),
            Setting(element.opMode, ListField("opMode", kOpModeList, 0), "OP Mode"),
            Setting(element.rstMode,
                    ListField("rstMode", kRstModeList, IndexIn(kRstModeList, "OFF")), "RST Mode"),
            RstTimeSetting(element.rstTime),
        });
}

// ---- Pieces of the orders ----

constexpr std::array<FieldIndex, kOvrFieldCount> OvrFieldsInOrder(const OvrElement& element) {
    const TimedElementFields& f = element.timed;
    return {f.curve, f.pickup, f.timeDial, f.dtTime};
}

constexpr std::array<FieldIndex, kUvrFieldCount> UvrFieldsInOrder(const UvrElement& element) {
    const TimedElementFields& f = element.timed;
    return {f.curve,        f.pickup,        f.timeDial,     f.dtTime,
            element.opMode, element.rstMode, element.rstTime};
}

// Pickup, time dial and definite time: the element's edits in the order of the form and of
// their tests.
constexpr std::array<FieldIndex, 3> VoltageEdits(const TimedElementFields& timed) {
    return {timed.pickup, timed.timeDial, timed.dtTime};
}

// The element's group box under the left heading: from its curve to its last field.
constexpr GroupRun OvrGroupRun(const OvrElement& element, std::string_view title = "OVR") {
    return {title, 0, element.timed.curve, element.timed.dtTime};
}
constexpr GroupRun UvrGroupRun(const UvrElement& element, std::string_view title = "UVR") {
    return {title, 0, element.timed.curve, element.rstTime};
}

// ---- Rules ----

// "OFF" disables pickup, time dial and definite time and, on a UVR, RST Mode and RST Time. Any
// other curve enables what it uses and, on a UVR, RST Mode, and then lets RST Mode decide RST
// Time.
void ApplyUvrCurveRule(const FormValues& form, EnableStates& enables, const UvrElement& element);

// RST Time enabled for "ON", disabled otherwise, while the curve is not "OFF": with the curve
// "OFF" the RST Mode list is disabled and its rule changes nothing. So the rule's turn in
// ApplyEnablingRules, after the curve's rule, repeats what that rule did.
void ApplyRstModeRule(const FormValues& form, EnableStates& enables, const UvrElement& element);

template <const OvrElement& kElement>
void OvrCurveRule(const FormValues& form, EnableStates& enables) {
    ApplyTimedCurveRule(form, enables, kElement.timed);
}

template <const UvrElement& kElement>
void UvrCurveRule(const FormValues& form, EnableStates& enables) {
    ApplyUvrCurveRule(form, enables, kElement);
}

template <const UvrElement& kElement>
void RstModeRule(const FormValues& form, EnableStates& enables) {
    ApplyRstModeRule(form, enables, kElement);
}

constexpr EnablingRule OvrEnablingRule(const OvrElement& element, EnablingRuleFunction curveRule) {
    return {element.timed.curve, curveRule};
}

// Whether the UVR curve's handler ends with the RST Mode handler, whose change notice then
// comes once more, or with the RST Mode rule alone.
enum class RstModeAfterCurve : bool { kRule, kHandler };

// The curve's rule, then RST Mode's own: the order in which ApplyEnablingRules runs them.
template <const UvrElement& kElement>
constexpr std::array<EnablingRule, 2> UvrEnablingRules(RstModeAfterCurve after) {
    return {{{kElement.timed.curve, &UvrCurveRule<kElement>,
              after == RstModeAfterCurve::kHandler ? kElement.rstMode : kNoField},
             {kElement.rstMode, &RstModeRule<kElement>}}};
}

}  // namespace mzr::models
