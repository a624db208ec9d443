/*
 * Turns the text of --address into relay addresses, one comma-separated item at a time. An item is
 * a number or a low-high range; a bad item or a repeated address ends the parse with a message and
 * no list, so a caller does not get part of one.
 */
#include "address_list.h"

#include <algorithm>
#include <string_view>

#include "app/port_settings.h"
#include "arguments.h"

namespace mzr::cli {
namespace {

constexpr int kLowestAddress = app::kMinSlaveAddress;
constexpr int kHighestAddress = app::kMaxSlaveAddress;

}  // namespace

bool IsAddressList(const std::string& text) {
    return text.find_first_of(",-") != std::string::npos;
}

std::optional<std::vector<int>> ParseAddressList(const std::string& text, std::string& error) {
    std::vector<int> addresses;
    std::size_t begin = 0;
    // The bound is <= so that an empty text or a trailing comma still yields an empty item: "1,"
    // gives "1" and then "", which is rejected. After the last item begin is size + 1, which ends
    // the loop.
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find(',', begin), text.size());
        const std::string item = text.substr(begin, end - begin);
        const std::size_t dash = item.find('-');
        const auto low = ParseInt(item.substr(0, dash), kLowestAddress, kHighestAddress);
        const auto high = dash == std::string::npos
                              ? low
                              : ParseInt(item.substr(dash + 1), kLowestAddress, kHighestAddress);
        // The empty checks come first because *high and *low need a value; 8-1 then fails on its
        // order.
        if (!low || !high || *high < *low) {
            error = "--address: '" + item + "' is not an address " +
                    std::to_string(kLowestAddress) + ".." + std::to_string(kHighestAddress) +
                    " or a range such as 1-8 (in '" + text + "')";
            return std::nullopt;
        }
        for (int address = *low; address <= *high; ++address) {
            if (std::find(addresses.begin(), addresses.end(), address) != addresses.end()) {
                error =
                    "--address: " + std::to_string(address) + " is named twice in '" + text + "'";
                return std::nullopt;
            }
            addresses.push_back(address);
        }
        begin = end + 1;
    }
    return addresses;
}

}  // namespace mzr::cli
