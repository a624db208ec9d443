#pragma once

#include "models/form_state.h"
#include "models/model_description.h"

namespace mzr::models {

// The time-delayed element of the overcurrent-style models (OCR, OVGR): its curve list
// decides which of pickup, time dial and definite time apply.
struct TimedElementFields {
    FieldIndex curve;
    FieldIndex pickup;
    FieldIndex timeDial;
    FieldIndex dtTime;
    int curveOff;  // the list index of "OFF"
    int curveDt;   // the list index of "DT"
};

// "OFF": all three disabled. "DT": pickup and definite time, no time dial. Any inverse
// curve: pickup and time dial, no definite time.
void ApplyTimedCurveRule(const FormValues& form, EnableStates& enables,
                         const TimedElementFields& element);

// The instantaneous element: its mode list decides pickup and definite time.
struct InstElementFields {
    FieldIndex mode;
    FieldIndex pickup;
    FieldIndex dtTime;
    int modeOff;   // the list index of "OFF"
    int modeInst;  // the list index of "Inst."
};

// "OFF": both disabled. "Inst.": pickup only. "DT": both.
void ApplyInstModeRule(const FormValues& form, EnableStates& enables,
                       const InstElementFields& element);

// The rules as table entries: {kElement.curve, &TimedCurveRule<kElement>}.
template <const TimedElementFields& kElement>
void TimedCurveRule(const FormValues& form, EnableStates& enables) {
    ApplyTimedCurveRule(form, enables, kElement);
}

template <const InstElementFields& kElement>
void InstModeRule(const FormValues& form, EnableStates& enables) {
    ApplyInstModeRule(form, enables, kElement);
}

}  // namespace mzr::models
