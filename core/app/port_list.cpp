/*
 * Builds the list of ports a user can pick from and converts between its texts and PortChoice
 * values. OrderSerialDevices filters and sorts the device paths found, BuildPortList puts them
 * between the numbered ports and the virtual relay, and PortChoiceFromText looks a text up in that
 * same list. PortChoiceText goes the other way, using the same texts as the list so that a choice
 * finds its entry again.
 */
#include "app/port_list.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>

#include "comm/port_config.h"

namespace mzr::app {
namespace {

// The order here is the sort order of the kinds. SortKey uses the array's size, 3, for by-id links
// and 4 for paths that are not offered, so a prefix added here moves both along.
constexpr std::array<std::string_view, 3> kTtyPrefixes = {"/dev/ttyS", "/dev/ttyUSB",
                                                          "/dev/ttyACM"};
constexpr std::string_view kByIdFolder = "/dev/serial/by-id/";

// (kind, number, name): kind is the prefix's place, by-id links last; number of a tty name,
// or -1 where it has none.
std::tuple<std::size_t, long, std::string> SortKey(const std::string& path) {
    for (std::size_t kind = 0; kind < kTtyPrefixes.size(); ++kind) {
        const std::string_view prefix = kTtyPrefixes[kind];
        // The path must be longer than the prefix: all_of accepts an empty string, and stol would
        // throw on it.
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) {
            const std::string digits = path.substr(prefix.size());
            // Six digits at most keep stol in range. "/dev/ttyUSB10" gives kind 1 and number 10,
            // while "/dev/ttySAC0" matches a prefix but has letters in its number and ends up not
            // offered.
            if (digits.size() <= 6 && std::all_of(digits.begin(), digits.end(),
                                                  [](char c) { return c >= '0' && c <= '9'; })) {
                return {kind, std::stol(digits), path};
            }
        }
    }
    // Only direct entries of the folder count; a further slash rules the path out.
    if (path.size() > kByIdFolder.size() && path.compare(0, kByIdFolder.size(), kByIdFolder) == 0 &&
        path.find('/', kByIdFolder.size()) == std::string::npos) {
        return {kTtyPrefixes.size(), -1, path};
    }
    return {kTtyPrefixes.size() + 1, -1, path};  // not offered
}

}  // namespace

std::vector<PortListEntry> BuildPortList(const std::vector<std::string>& devices,
                                         bool offerVirtualRelay) {
    std::vector<PortListEntry> list;
    for (int port = 1; port <= kPortCount; ++port) {
        list.push_back({comm::PortName(port), PortChoice{PortChoice::Kind::kNumbered, port, {}}});
    }
    for (const auto& device : devices) {
        list.push_back({device, PortChoice{PortChoice::Kind::kDevice, 0, device}});
    }
    if (offerVirtualRelay) {
        list.push_back({kVirtualRelayText, PortChoice{PortChoice::Kind::kVirtualRelay, 0, {}}});
    }
    return list;
}

std::string PortChoiceText(const PortChoice& choice) {
    switch (choice.kind) {
        case PortChoice::Kind::kNumbered:
            return choice.portNumber >= 1 && choice.portNumber <= kPortCount
                       ? comm::PortName(choice.portNumber)
                       : std::string{};
        case PortChoice::Kind::kDevice:
            return choice.devicePath;
        case PortChoice::Kind::kVirtualRelay:
            return kVirtualRelayText;
    }
    return {};
}

PortChoice PortChoiceFromText(const std::string& text, const std::vector<PortListEntry>& list) {
    // The match is exact, case included: "COM3" finds the numbered port, but "com3" becomes a
    // device path. The virtual relay's text is recognised only when the list offers it.
    const auto it = std::find_if(list.begin(), list.end(), [&text](const PortListEntry& entry) {
        return entry.text == text;
    });
    if (it != list.end()) {
        return it->choice;
    }
    if (text.empty()) {
        return PortChoice{PortChoice::Kind::kNumbered, 0, {}};
    }
    return PortChoice{PortChoice::Kind::kDevice, 0, text};
}

std::vector<std::string> OrderSerialDevices(std::vector<std::string> found) {
    std::vector<std::tuple<std::size_t, long, std::string>> keyed;
    for (const auto& path : found) {
        auto key = SortKey(path);
        // Lets the by-id links through, whose kind equals the array's size, and drops the kind
        // above it.
        if (std::get<0>(key) <= kTtyPrefixes.size()) {
            keyed.push_back(std::move(key));
        }
    }
    // Tuples compare by kind, then number, then path, so ttyUSB2 precedes ttyUSB10 and the links,
    // all numbered -1, sort by name.
    std::sort(keyed.begin(), keyed.end());
    // unique removes only neighbouring duplicates, so it relies on the sort before it.
    keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
    std::vector<std::string> ordered;
    for (auto& key : keyed) {
        ordered.push_back(std::move(std::get<2>(key)));
    }
    return ordered;
}

}  // namespace mzr::app
