/*
 * Turns the curve selected on the form into the enabled state of the element's five edits; the
 * curve list itself is left alone.
 */
#include "models/selective_ground_element.h"

namespace mzr::models {
namespace {

constexpr int kCurveOff = IndexIn(kShortCurveList, "OFF");
constexpr int kCurveNi = IndexIn(kShortCurveList, "NI");

}  // namespace

void ApplySgrCurveRule(const FormValues& form, EnableStates& enables,
                       const SgrElementFields& element) {
    const int curve = form.Selection(element.curve);
    const bool on = curve != kCurveOff;
    enables.Enable(element.voPickup, on);
    enables.Enable(element.ioPickup, on);
    enables.Enable(element.refPhase, on);
    enables.Enable(element.timeDial, on && curve == kCurveNi);
    // OFF also differs from NI, so without the test of `on` this edit would stay enabled when the
    // element is off.
    enables.Enable(element.dtTime, on && curve != kCurveNi);
}

}  // namespace mzr::models
