#pragma once

#include <array>
#include <string_view>

#include "models/joined_tables.h"
#include "models/model_description.h"
#include "models/overcurrent_pair.h"
#include "models/single_pair_relay.h"
#include "models/system_settings.h"

// The choices of the MZR-A01 design that are not its pickups, as constexpr data: its layout,
// contact list, first contacts and lamps. MZR-A01 (mzr_a01.cpp) is this design; MZR-TH
// (mzr_th.cpp) is the same design with pickups of its own.
namespace mzr::models::a01 {

inline constexpr std::array<std::string_view, 4> kContactList = {"OFF", "PROT_OR", "IOCR", "TOCR"};
inline constexpr std::array<int, 5> kInitialContacts = {1, 2, 3, 1, 1};

// Form template 125. The CT ratio is tested before the Modbus address and redisplayed first.
inline constexpr SinglePairLayout kLayout =
    SinglePairLayoutOf(kOcrPairNames, kInverseCurveList, RatioPlace::kBeforeTheAddress);

// Status page template 182.
inline constexpr auto kLamps =
    Joined(kSelfTestLamps,
           PairLamps(kLayout.pair, {1119, 1133, 1145}, {1130, 1139, 1153}, {1121, 1135, 1147}));

}  // namespace mzr::models::a01
