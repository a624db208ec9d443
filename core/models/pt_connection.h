#pragma once

#include <array>
#include <string_view>

#include "models/model_description.h"
#include "models/report_refs.h"
#include "models/setting_rows.h"

// How the voltage transformers of a three-phase voltage relay are connected, in its "Power
// System" group: the relay reads its line voltages as Va(b), Vb(c) and Vc(a) in either case.
namespace mzr::models {

inline constexpr std::array<std::string_view, 2> kPtConnectionList = {"Delta", "Wye"};

// A new page shows "Delta"; the report prints the entry on its "PT Connection" line.
constexpr SettingRow PtConnectionSetting(FieldIndex key) {
    return Setting(key, ListField("ptConnection", kPtConnectionList, 0), "PT Connection")
        .Reported(CommonRef(CommonField::kPtConnection), "%s");
}

}  // namespace mzr::models
