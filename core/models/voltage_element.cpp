/*
 * Adds the automatic reset controls to the shared timed curve rule; RST Mode decides RST Time only
 * while the curve is on.
 */
#include "models/voltage_element.h"

namespace mzr::models {

void ApplyUvrCurveRule(const FormValues& form, EnableStates& enables, const UvrElement& element) {
    ApplyTimedCurveRule(form, enables, element.timed);
    const bool on = form.Selection(element.timed.curve) != element.timed.curveOff;
    enables.Enable(element.rstMode, on);
    if (!on) {
        // Disabled here because ApplyRstModeRule returns early for an "OFF" curve and would leave
        // RST Time in its earlier state.
        enables.Enable(element.rstTime, false);
        return;
    }
    ApplyRstModeRule(form, enables, element);
}

void ApplyRstModeRule(const FormValues& form, EnableStates& enables, const UvrElement& element) {
    if (form.Selection(element.timed.curve) == element.timed.curveOff) {
        return;
    }
    enables.Enable(element.rstTime, form.Selection(element.rstMode) == element.rstModeOn);
}

}  // namespace mzr::models
