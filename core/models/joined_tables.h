#pragma once

#include <array>
#include <cstddef>

namespace mzr::models {

// One constexpr table made of several, in order: a model's own rows followed by the rows a
// shared helper builds for it.
template <typename T, std::size_t... kSizes>
constexpr std::array<T, (kSizes + ...)> Joined(const std::array<T, kSizes>&... parts) {
    std::array<T, (kSizes + ...)> joined{};
    std::size_t next = 0;
    const auto append = [&](const auto& part) {
        for (const T& item : part) {
            joined[next] = item;
            ++next;
        }
    };
    (append(parts), ...);
    return joined;
}

}  // namespace mzr::models
