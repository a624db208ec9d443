#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "models/joined_tables.h"
#include "models/model_description.h"
#include "models/overcurrent_pair.h"
#include "models/setting_rows.h"
#include "models/setting_tables.h"
#include "models/system_settings.h"
#include "models/ts_and_modbus.h"

// The relays whose protection is a phase overcurrent pair (Time and Inst. OCR) and a ground
// overcurrent pair (Time and Inst. OCGR): the two pairs under the left heading, the frequency
// and the phase and ground CT ratios in the Power System group, N T/S outputs and the Modbus
// settings. They share one record layout, one register layout, one document layout and one
// set of rules, whatever N, so the block makes every order of such a model; the model gives
// the curve list, the pickups, the contact list and the first contacts.
namespace mzr::models {

template <std::size_t N>
struct PhaseGroundLayout {
    OvercurrentPair ocr;
    OvercurrentPair ocgr;
    FieldIndex frequency;
    FieldIndex phaseCtRatio;
    FieldIndex groundCtRatio;
    TsAndModbusFields<N> outputs;
    // The title of the first T/S group box: some forms give it a trailing blank.
    std::string_view firstOutputTitle;
};

// The phase pair's fields, the ground pair's, the frequency, the phase and the ground CT
// ratio, T/S 1 to N, the address, the baud rate.
template <std::size_t N>
constexpr PhaseGroundLayout<N> PhaseGroundLayoutOf(std::span<const std::string_view> curveList,
                                                   std::string_view firstOutputTitle = "T/S 1") {
    constexpr FieldIndex kOcgrFirst = kOvercurrentPairFieldCount;
    constexpr FieldIndex kFrequency = 2 * kOvercurrentPairFieldCount;
    return {OvercurrentPairFrom(0, kOcrPairNames, curveList),
            OvercurrentPairFrom(kOcgrFirst, kOcgrPairNames, curveList),
            kFrequency,
            kFrequency + 1,
            kFrequency + 2,
            TsAndModbusFrom<N>(kFrequency + 3),
            firstOutputTitle};
}

// What a model chooses of its two pairs.
struct PhaseGroundSettings {
    OvercurrentPairSettings ocr;
    OvercurrentPairSettings ocgr;
};

template <std::size_t N>
constexpr auto PhaseGroundRows(const PhaseGroundLayout<N>& layout, const ReportSlot& ocrSlot,
                               const ReportSlot& ocgrSlot, const PhaseGroundSettings& settings,
                               std::span<const std::string_view> contactList,
                               const std::array<int, N>& initialContacts) {
    return Joined(
        OvercurrentPairRows(layout.ocr, ocrSlot, settings.ocr),
        OvercurrentPairRows(layout.ocgr, ocgrSlot, settings.ocgr),
        std::array{FrequencySetting(layout.frequency), PhaseCtRatioSetting(layout.phaseCtRatio),
                   GroundCtRatioSetting(layout.groundCtRatio)},
        TsAndModbusRows(layout.outputs, contactList, initialContacts));
}

// The enabling rules of the outputs: TsEnablingRules<kLayout>().
template <std::size_t N>
constexpr const std::array<TsOutputFields, N>& TsOutputsOf(const PhaseGroundLayout<N>& layout) {
    return layout.outputs.outputs;
}

template <const auto& kLayout>
void PhaseModeRule(const FormValues& form, EnableStates& enables) {
    ApplyInstModeRule(form, enables, kLayout.ocr.inst);
}
template <const auto& kLayout>
void PhaseCurveRule(const FormValues& form, EnableStates& enables) {
    ApplyTimedCurveRule(form, enables, kLayout.ocr.timed);
}
template <const auto& kLayout>
void GroundModeRule(const FormValues& form, EnableStates& enables) {
    ApplyInstModeRule(form, enables, kLayout.ocgr.inst);
}
template <const auto& kLayout>
void GroundCurveRule(const FormValues& form, EnableStates& enables) {
    ApplyTimedCurveRule(form, enables, kLayout.ocgr.timed);
}

// The orders, rules and group boxes of the layout, and the description of a model built on it.
template <const auto& kRows, const auto& kLayout>
struct PhaseGroundRelay {
    static constexpr const OvercurrentPair& kOcr = kLayout.ocr;
    static constexpr const OvercurrentPair& kOcgr = kLayout.ocgr;
    static constexpr const auto& kOutputs = kLayout.outputs;

    // Register 4000 + k (download) and 1200 + k (upload): the fields in order, the baud rate
    // before the address.
    static constexpr auto kRegisterOrder =
        Joined(PairFieldsInOrder(kOcr), PairFieldsInOrder(kOcgr),
               Order(kLayout.frequency, kLayout.phaseCtRatio, kLayout.groundCtRatio),
               TsAndModbusRegisters(kOutputs));

    // The ratios, then each pair with its instantaneous element before its time element.
    static constexpr auto kPayloadOrder = DocumentAround(
        kOutputs, Joined(Order(kLayout.frequency, kLayout.phaseCtRatio, kLayout.groundCtRatio),
                         PairInstThenTimed(kOcr), PairInstThenTimed(kOcgr)));

    // The lists are read first (they cannot fail), then the edits in the order of their tests:
    // the delays, the two ratios, the address, the phase pair, the ground pair.
    static constexpr auto kExchangeOrder = Joined(
        PairLists(kOcr), PairLists(kOcgr), Order(kLayout.frequency), TsAndModbusLists(kOutputs),
        TsDelays(kOutputs), Order(kLayout.phaseCtRatio, kLayout.groundCtRatio, kOutputs.address),
        PairEditsInstFirst(kOcr), PairEditsInstFirst(kOcgr));

    // The Modbus address is not redisplayed.
    static constexpr auto kRedisplayOrder =
        Joined(Order(kLayout.phaseCtRatio, kLayout.groundCtRatio), PairEditsTimedFirst(kOcr),
               PairEditsTimedFirst(kOcgr), TsDelays(kOutputs));

    // Each pair's mode rule, then its curve rule, the phase pair first; then the outputs'.
    static constexpr auto kEnablingRules =
        Joined(std::array<EnablingRule, 4>{{
                   {kOcr.inst.mode, &PhaseModeRule<kLayout>},
                   {kOcr.timed.curve, &PhaseCurveRule<kLayout>},
                   {kOcgr.inst.mode, &GroundModeRule<kLayout>},
                   {kOcgr.timed.curve, &GroundCurveRule<kLayout>},
               }},
               TsEnablingRules<kLayout>());

    static constexpr auto kGroupRuns = [] {
        auto runs = Joined(PairGroupRuns(kOcr), PairGroupRuns(kOcgr),
                           std::array{PowerSystemGroup(kLayout.frequency, kLayout.groundCtRatio)},
                           TsAndModbusGroupRuns(kOutputs));
        // The four element groups and Power System come before T/S 1.
        runs[5].title = kLayout.firstOutputTitle;
        return runs;
    }();

    using Tables = SettingTables<kRows, kRegisterOrder, kPayloadOrder, kExchangeOrder,
                                 kRedisplayOrder, kGroupRuns>;

    // The model's own choices with the tables and the rules put in.
    static constexpr ModelDescription Describe(ModelDescription model) {
        return TablesWithRules<Tables, kEnablingRules, kLayout>::Describe(model);
    }
};

}  // namespace mzr::models
