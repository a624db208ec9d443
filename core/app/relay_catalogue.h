#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "models/model_catalogue.h"

namespace mzr::app {

// One relay model as the shell knows it: its type number (the key in the settings store, the
// document file and the report), the name it shows, and its place in the selection dialog;
// made from the models' catalogue.
struct RelayModelEntry {
    int type;                      // 1..17
    std::string_view modelName;    // status bar and document title
    int radioId;                   // the selection dialog's button
    std::string_view radioLabel;   // the button's text
    std::string_view classPrefix;  // "AB" for CABView, CABSheet, ...
    // Radio position in the dialog, in dialog units.
    int radioX;
    int radioY;
};

inline constexpr int kModelCount = static_cast<int>(models::kCatalogueSize);

// Seventeen rows in type order.
const std::array<RelayModelEntry, kModelCount>& RelayCatalogue();

// The entry of a type number; empty outside 1..17.
std::optional<RelayModelEntry> FindRelayModel(int type);

// The entry whose model name matches, ignoring case ("mzr-ab01"); empty when none does.
std::optional<RelayModelEntry> FindRelayModelByName(std::string_view name);

// The status bar text of a type: its model name ("MZR-TH00" for MZR-TH until a relay has
// told which variant it is); empty outside 1..17.
std::string_view StatusBarModelText(int type);

// The protection functions of a type as the selection dialog lists them beside its code,
// "OCR, OCGR": the element blocks its report prints, without their letter spacing ("O C G R");
// empty outside 1..17.
std::string ProtectionFunctionsText(int type);

// Whether selecting the type sets the document title to its model name (types 1..16);
// MZR-TH leaves the title as it is.
bool SelectionSetsTitle(int type);

}  // namespace mzr::app
