#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "models/model_description.h"

namespace mzr::models {

// How many registers of its block (1000 or 1300 on) a Status page reads: up to the last register
// any of its shown values takes, a low-word-first pair taking two. Every page shows a value from
// each register it reads, so M and F follow from the measurements and the fault values.
template <class ShownValue>
constexpr std::uint16_t RegistersSpanned(std::span<const ShownValue> values) {
    std::size_t end = 0;
    for (const ShownValue& value : values) {
        for (std::size_t i = 0; i < value.text.quantityCount; ++i) {
            const Quantity& quantity = value.text.quantities[i];
            const std::size_t width =
                quantity.decoding == RegisterDecoding::kSigned32LowWordFirst ? 2 : 1;
            end = std::max(end, quantity.offset + width);
        }
    }
    return static_cast<std::uint16_t>(end);
}

}  // namespace mzr::models
