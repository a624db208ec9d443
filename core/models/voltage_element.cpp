#include "models/voltage_element.h"

#include "models/overcurrent_rules.h"

namespace mzr::models {
namespace {

constexpr int kCurveOff = IndexIn(kShortCurveList, "OFF");
constexpr int kCurveDt = IndexIn(kShortCurveList, "DT");
constexpr int kRstModeOn = IndexIn(kRstModeList, "ON");

// The curve of a voltage element rules its pickup, time dial and definite time as the curve
// of a time overcurrent element does.
void ApplyTimedControls(const FormValues& form, EnableStates& enables, FieldIndex curve,
                        FieldIndex pickup, FieldIndex timeDial, FieldIndex dtTime) {
    ApplyTimedCurveRule(form, enables, {curve, pickup, timeDial, dtTime, kCurveOff, kCurveDt});
}

void RstTimeFollowsRstMode(const FormValues& form, EnableStates& enables,
                           const UvrElementFields& element) {
    enables.Enable(element.rstTime, form.Selection(element.rstMode) == kRstModeOn);
}

}  // namespace

void ApplyOvrCurveRule(const FormValues& form, EnableStates& enables,
                       const OvrElementFields& element) {
    ApplyTimedControls(form, enables, element.curve, element.pickup, element.timeDial,
                       element.dtTime);
}

void ApplyUvrCurveRule(const FormValues& form, EnableStates& enables,
                       const UvrElementFields& element) {
    ApplyTimedControls(form, enables, element.curve, element.pickup, element.timeDial,
                       element.dtTime);
    if (form.Selection(element.curve) == kCurveOff) {
        enables.Enable(element.rstMode, false);
        enables.Enable(element.rstTime, false);
        return;
    }
    enables.Enable(element.rstMode, true);
    RstTimeFollowsRstMode(form, enables, element);
}

void ApplyRstModeRule(const FormValues& form, EnableStates& enables,
                      const UvrElementFields& element) {
    if (form.Selection(element.curve) != kCurveOff) {
        RstTimeFollowsRstMode(form, enables, element);
    }
}

}  // namespace mzr::models
