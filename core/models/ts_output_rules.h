#pragma once

#include "models/form_state.h"
#include "models/model_description.h"

namespace mzr::models {

// The three controls of one T/S output contact, as field indexes of its model.
struct TsOutputFields {
    FieldIndex contact;
    FieldIndex reset;
    FieldIndex delay;
};

// The T/S rules every model shares (contact index 0 is "OFF", reset index 1 is "Manual"):
// Contact "OFF" disables the output's Reset and Delay; any other contact enables Reset and
// then runs the Reset rule.
void ApplyTsContactRule(const FormValues& form, EnableStates& enables, TsOutputFields output);

// Only while the contact is not "OFF": Delay enabled for "Self", disabled for "Manual".
// While it is "OFF" nothing changes.
void ApplyTsResetRule(const FormValues& form, EnableStates& enables, TsOutputFields output);

}  // namespace mzr::models
