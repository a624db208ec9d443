/*
 * Turns an output's contact and reset selections into enable states, the contact rule leaving the
 * delay to the reset rule.
 */
#include "models/ts_output_rules.h"

namespace mzr::models {
namespace {

constexpr int kContactOff = 0;
constexpr int kResetManual = 1;

}  // namespace

void ApplyTsContactRule(const FormValues& form, EnableStates& enables, TsOutputFields output) {
    if (form.Selection(output.contact) == kContactOff) {
        enables.Enable(output.reset, false);
        enables.Enable(output.delay, false);
        return;
    }
    enables.Enable(output.reset, true);
    ApplyTsResetRule(form, enables, output);
}

void ApplyTsResetRule(const FormValues& form, EnableStates& enables, TsOutputFields output) {
    // TsEnablingRules lists the reset rules after the contact rules, so without this return "Self"
    // would enable the delay of an "OFF" output.
    if (form.Selection(output.contact) == kContactOff) {
        return;
    }
    enables.Enable(output.delay, form.Selection(output.reset) != kResetManual);
}

}  // namespace mzr::models
