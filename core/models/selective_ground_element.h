#pragma once

#include <array>
#include <string_view>

#include "models/element_settings.h"
#include "models/form_state.h"
#include "models/model_description.h"
#include "models/report_blocks.h"
#include "models/setting_rows.h"

// The selective ground element (SGR): a curve, the pickups of the zero-sequence voltage Vo
// and current Io, the reference phase angle, a time dial and a definite time, printed as one
// SGR block of the report. The ground relays and the composite relays that carry one share its
// fields, ranges, report texts and rule; the model says where the fields begin, how the form
// labels the curve and where each order takes them.
namespace mzr::models {

struct SgrElementFields {
    FieldIndex curve;
    FieldIndex voPickup;
    FieldIndex ioPickup;
    FieldIndex refPhase;
    FieldIndex timeDial;
    FieldIndex dtTime;
};

// The six fields from `first` on, in the order of the form, the record and the register block.
constexpr SgrElementFields SgrElementFrom(FieldIndex first) {
    return {first, first + 1, first + 2, first + 3, first + 4, first + 5};
}

// The rows, printed in the SGR block of `slot`; a new page shows the curve "DT". The time dial
// is reported without a unit, the reference phase with the degree sign.
constexpr std::array<SettingRow, 6> SgrElementRows(const SgrElementFields& element,
                                                   const ReportSlot& slot,
                                                   std::string_view curveLabel) {
    return PrintedIn<SgrBlock>(
        slot,
        std::array{
            Setting(element.curve,
                    ListField("sgrCurve", kShortCurveList, IndexIn(kShortCurveList, "DT")),
                    curveLabel),
            Setting(element.voPickup, RealField("sgrVoPickup", 5.0, 100.0, 1.0, 1, 60.0, "60.0"),
                    "Vo Pickup", "5 ~ 100V (1 step)")
                .Format("%.1f V"),
            Setting(element.ioPickup, RealField("sgrIoPickup", 0.9, 10.0, 0.1, 1, 1.0, "1.0"),
                    "Io Pickup", "0.9 ~ 10.0mA (0.1 step)")
                .Format("%.1f mA"),
            Setting(element.refPhase, IntField("sgrRefPhase", 0, 60, 1, 45, "45"), "REF Phase",
                    "0 ~ 60 degree (1 step)")
                .Format("%d °"),
            TimeDialSetting(element.timeDial, "sgrTimeDial"),
            DtTimeSetting(element.dtTime, "sgrDtTime"),
        });
}

// ---- Pieces of the orders ----

constexpr std::array<FieldIndex, 6> SgrFieldsInOrder(const SgrElementFields& element) {
    return {element.curve,    element.voPickup, element.ioPickup,
            element.refPhase, element.timeDial, element.dtTime};
}

// The five edits in the order of the form.
constexpr std::array<FieldIndex, 5> SgrEdits(const SgrElementFields& element) {
    return {element.voPickup, element.ioPickup, element.refPhase, element.timeDial, element.dtTime};
}

// The element as the documents hold it: the time dial came later and stands at the end of the
// payload, after the Modbus fields.
constexpr std::array<FieldIndex, 5> SgrFieldsButTheTimeDial(const SgrElementFields& element) {
    return {element.curve, element.voPickup, element.ioPickup, element.refPhase, element.dtTime};
}

// ---- Rule ----

// "OFF" disables the whole element; "NI" has a time dial and no definite time; any other
// selection is taken as "DT": a definite time and no time dial.
void ApplySgrCurveRule(const FormValues& form, EnableStates& enables,
                       const SgrElementFields& element);

template <const SgrElementFields& kElement>
void SgrCurveRule(const FormValues& form, EnableStates& enables) {
    ApplySgrCurveRule(form, enables, kElement);
}

}  // namespace mzr::models
