#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "models/element_settings.h"
#include "models/model_description.h"
#include "models/overcurrent_rules.h"
#include "models/report_blocks.h"
#include "models/setting_rows.h"

// The overcurrent pair: a time element (curve, pickup, time dial, definite time) and an
// instantaneous element (mode, pickup, definite time) that stand together on the form, in the
// record, in the register block and in one OCR block of the report. The phase overcurrent,
// the ground overcurrent and the ground overvoltage relays all have one; they differ in names,
// curve list and pickups, which the model gives.
namespace mzr::models {

inline constexpr std::size_t kOvercurrentPairFieldCount = 7;

// What a kind of pair is called: its fields in the record, its group boxes, its trip lamps and
// the fault element texts of a relay whose only protection it is.
struct OvercurrentPairNames {
    std::array<std::string_view, kOvercurrentPairFieldCount> fields;
    std::string_view timedGroup;
    std::string_view instGroup;
    std::array<std::string_view, 3> lamps;  // start, timed trip, instantaneous trip
    std::array<CodeText, 3> faultElements;  // 0 none, 1 the time element, 2 the instantaneous
};

inline constexpr OvercurrentPairNames kOcrPairNames = {
    {"tocrCurve", "tocrPickup", "tocrTimeDial", "tocrDtTime", "iocrMode", "iocrPickup",
     "iocrDtTime"},
    "Time OCR",
    "Inst. OCR",
    {"OCR Start", "OCR Time'd", "OCR Inst."},
    {{{0, "None"}, {1, "TOCR"}, {2, "IOCR"}}},
};
inline constexpr OvercurrentPairNames kOcgrPairNames = {
    {"tocgrCurve", "tocgrPickup", "tocgrTimeDial", "tocgrDtTime", "iocgrMode", "iocgrPickup",
     "iocgrDtTime"},
    "Time OCGR",
    "Inst. OCGR",
    {"OCGR Start", "OCGR Time'd", "OCGR Inst."},
    {{{0, "None"}, {1, "TOCGR"}, {2, "IOCGR"}}},
};
inline constexpr OvercurrentPairNames kOvgrPairNames = {
    {"tovgrCurve", "tovgrPickup", "tovgrTimeDial", "tovgrDtTime", "iovgrMode", "iovgrPickup",
     "iovgrDtTime"},
    "Time OVGR",
    "Inst. OVGR",
    {"OVGR Start", "OVGR Time'd", "OVGR Inst."},
    {{{0, "None"}, {1, "TOVGR"}, {2, "IOVGR"}}},
};

// The pair's seven fields from `first` on, with its names and its curve list. The mode list is
// always kInstModeList; the rules read "OFF", "DT" and "Inst." where their lists have them.
struct OvercurrentPair {
    TimedElementFields timed;
    InstElementFields inst;
    const OvercurrentPairNames* names;
    std::span<const std::string_view> curveList;
};

constexpr OvercurrentPair OvercurrentPairFrom(FieldIndex first, const OvercurrentPairNames& names,
                                              std::span<const std::string_view> curveList) {
    return {{first, first + 1, first + 2, first + 3, IndexIn(curveList, "OFF"),
             IndexIn(curveList, "DT")},
            {first + 4, first + 5, first + 6, IndexIn(kInstModeList, "OFF"),
             IndexIn(kInstModeList, "Inst.")},
            &names,
            curveList};
}

// What a model chooses of its pair: the first curve and the two pickups (PickupSetting). The
// time dial and the definite times have their usual ranges; a new page shows the mode "DT".
struct OvercurrentPairSettings {
    int initialCurve;
    SettingRow timedPickup;
    SettingRow instPickup;
};

// The seven rows, printed in the OCR block of `slot`.
constexpr std::array<SettingRow, kOvercurrentPairFieldCount> OvercurrentPairRows(
    const OvercurrentPair& pair, const ReportSlot& slot, const OvercurrentPairSettings& settings) {
    const auto& names = pair.names->fields;
    return PrintedIn<OcrBlock>(
        slot, std::array{
                  CurveSetting(pair.timed.curve,
                               ListField(names[0], pair.curveList, settings.initialCurve)),
                  settings.timedPickup.At(pair.timed.pickup),
                  TimeDialSetting(pair.timed.timeDial, names[2]),
                  DtTimeSetting(pair.timed.dtTime, names[3]),
                  ModeSetting(pair.inst.mode,
                              ListField(names[4], kInstModeList, IndexIn(kInstModeList, "DT"))),
                  settings.instPickup.At(pair.inst.pickup),
                  DtTimeSetting(pair.inst.dtTime, names[6]),
              });
}

// ---- Pieces of the orders ----

// The seven fields as the form, the record and the register block hold them.
constexpr std::array<FieldIndex, kOvercurrentPairFieldCount> PairFieldsInOrder(
    const OvercurrentPair& pair) {
    return {pair.timed.curve, pair.timed.pickup, pair.timed.timeDial, pair.timed.dtTime,
            pair.inst.mode,   pair.inst.pickup,  pair.inst.dtTime};
}

// The instantaneous element first, then the time element: the order of the document.
constexpr std::array<FieldIndex, kOvercurrentPairFieldCount> PairInstThenTimed(
    const OvercurrentPair& pair) {
    return {pair.inst.mode,    pair.inst.pickup,    pair.inst.dtTime, pair.timed.curve,
            pair.timed.pickup, pair.timed.timeDial, pair.timed.dtTime};
}

// The curve list, then the mode list.
constexpr std::array<FieldIndex, 2> PairLists(const OvercurrentPair& pair) {
    return {pair.timed.curve, pair.inst.mode};
}

// The five edits as reading the page back tests them: the instantaneous element's first.
constexpr std::array<FieldIndex, 5> PairEditsInstFirst(const OvercurrentPair& pair) {
    return {pair.inst.pickup, pair.inst.dtTime, pair.timed.pickup, pair.timed.timeDial,
            pair.timed.dtTime};
}

// The five edits in the order of the form: the time element's first.
constexpr std::array<FieldIndex, 5> PairEditsTimedFirst(const OvercurrentPair& pair) {
    return {pair.timed.pickup, pair.timed.timeDial, pair.timed.dtTime, pair.inst.pickup,
            pair.inst.dtTime};
}

// ---- Rules, form, Status page ----

template <const OvercurrentPair& kPair>
void PairModeRule(const FormValues& form, EnableStates& enables) {
    ApplyInstModeRule(form, enables, kPair.inst);
}

template <const OvercurrentPair& kPair>
void PairCurveRule(const FormValues& form, EnableStates& enables) {
    ApplyTimedCurveRule(form, enables, kPair.timed);
}

// The mode rule, then the curve rule: the order in which ApplyEnablingRules runs them.
template <const OvercurrentPair& kPair>
constexpr std::array<EnablingRule, 2> PairEnablingRules() {
    return {{{kPair.inst.mode, &PairModeRule<kPair>}, {kPair.timed.curve, &PairCurveRule<kPair>}}};
}

// The group boxes of the two elements, under the left heading.
constexpr std::array<GroupRun, 2> PairGroupRuns(const OvercurrentPair& pair) {
    return {{{pair.names->timedGroup, 0, pair.timed.curve, pair.timed.dtTime},
             {pair.names->instGroup, 0, pair.inst.mode, pair.inst.dtTime}}};
}

// The icon controls of one lamp: no data, flag clear, flag set.
struct LampIcons {
    int noData;
    int clear;
    int set;
};

// The start lamp (amber) and the two trip lamps: bits 0, 1 and 2 of register 1101.
constexpr std::array<StatusLamp, 3> PairLamps(const OvercurrentPair& pair, LampIcons start,
                                              LampIcons timed, LampIcons inst) {
    const auto& labels = pair.names->lamps;
    return {{
        {labels[0], 1, 0, start.noData, start.clear, start.set, true},
        {labels[1], 1, 1, timed.noData, timed.clear, timed.set, false},
        {labels[2], 1, 2, inst.noData, inst.clear, inst.set, false},
    }};
}

}  // namespace mzr::models
