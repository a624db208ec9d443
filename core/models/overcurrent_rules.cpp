/*
 * Sets which edits of an overcurrent element can be used from its selected curve or mode; each
 * call writes the state of each edit, so nothing from the earlier selection lingers.
 */
#include "models/overcurrent_rules.h"

namespace mzr::models {

void ApplyTimedCurveRule(const FormValues& form, EnableStates& enables,
                         const TimedElementFields& element) {
    const int curve = form.Selection(element.curve);
    // Must return here: "OFF" also differs from "DT", so going on would enable pickup and time
    // dial.
    if (curve == element.curveOff) {
        enables.Enable(element.pickup, false);
        enables.Enable(element.timeDial, false);
        enables.Enable(element.dtTime, false);
        return;
    }
    // A definite-time curve has no time dial; an inverse curve has no definite time.
    const bool definiteTime = curve == element.curveDt;
    enables.Enable(element.pickup, true);
    enables.Enable(element.timeDial, !definiteTime);
    enables.Enable(element.dtTime, definiteTime);
}

void ApplyInstModeRule(const FormValues& form, EnableStates& enables,
                       const InstElementFields& element) {
    const int mode = form.Selection(element.mode);
    enables.Enable(element.pickup, mode != element.modeOff);
    enables.Enable(element.dtTime, mode != element.modeOff && mode != element.modeInst);
}

}  // namespace mzr::models
