/*
 * Builds, orders and searches the list of ports a user can pick from. OrderSerialDevices drops
 * unwanted paths and duplicates; BuildPortList joins the devices it is given with the numbered
 * ports and the virtual relay, without sorting them itself. The other functions translate between
 * a choice, its place in the list and the text in the entry. Nothing is remembered between calls,
 * so a lookup has to be given the same list that is on display.
 */
#include "app/port_list.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>

#include "comm/port_config.h"

namespace mzr::app {
namespace {

constexpr std::string_view kByIdFolder = "/dev/serial/by-id/";
// After the by-id links, in this order.
constexpr std::array<std::string_view, 3> kTtyPrefixes = {"/dev/ttyUSB", "/dev/ttyACM",
                                                          "/dev/ttyS"};
// One past the kinds SortKey gives to offered paths: by-id is 0 and the three prefixes are 1 to 3,
// so this is 4.
constexpr std::size_t kNotOffered = kTtyPrefixes.size() + 1;

// (kind, number, name): kind 0 for a by-id link, then the prefix's place plus one; number of a
// tty name, or -1 where it has none.
std::tuple<std::size_t, long, std::string> SortKey(const std::string& path) {
    // The size test rules out the bare folder, and a further '/' would mean a path deeper down
    // instead of a link in the folder itself.
    if (path.size() > kByIdFolder.size() && path.compare(0, kByIdFolder.size(), kByIdFolder) == 0 &&
        path.find('/', kByIdFolder.size()) == std::string::npos) {
        return {0, -1, path};
    }
    for (std::size_t kind = 0; kind < kTtyPrefixes.size(); ++kind) {
        const std::string_view prefix = kTtyPrefixes[kind];
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) {
            const std::string digits = path.substr(prefix.size());
            // Six digits keep stol within the range of long, and the size test above leaves at
            // least one digit, without which stol would throw. "/dev/ttyUSB10" gives (1, 10, path)
            // and so sorts after "/dev/ttyUSB2" with (1, 2, path); "/dev/ttyUSB1x" ends up as not
            // offered.
            if (digits.size() <= 6 && std::all_of(digits.begin(), digits.end(),
                                                  [](char c) { return c >= '0' && c <= '9'; })) {
                return {kind + 1, std::stol(digits), path};
            }
        }
    }
    return {kNotOffered, -1, path};
}

bool IsByIdLink(const std::string& path) {
    return std::get<0>(SortKey(path)) == 0;
}

// "/dev/ttyUSB0  (FT232R USB UART)"; a by-id link's name is the adapter's already.
std::string DeviceText(const SerialDevice& device) {
    if (device.adapter.empty() || IsByIdLink(device.path)) {
        return device.path;
    }
    return device.path + "  (" + device.adapter + ")";
}

}  // namespace

std::vector<PortListEntry> BuildPortList(const std::vector<SerialDevice>& devices,
                                         bool realPortsFirst) {
    std::vector<PortListEntry> numbered;
    for (int port = 1; port <= kPortCount; ++port) {
        numbered.push_back(
            {comm::PortName(port), PortChoice{PortChoice::Kind::kNumbered, port, {}}});
    }
    std::vector<PortListEntry> list;
    if (!realPortsFirst) {
        list = numbered;
    }
    for (const auto& device : devices) {
        // The choice takes the bare path; the adapter's name stays in the text only, since it is
        // no part of what gets opened.
        list.push_back({DeviceText(device), PortChoice{PortChoice::Kind::kDevice, 0, device.path}});
    }
    list.push_back({kVirtualRelayText, PortChoice{PortChoice::Kind::kVirtualRelay, 0, {}}});
    if (realPortsFirst) {
        list.insert(list.end(), numbered.begin(), numbered.end());
    }
    return list;
}

std::string PortChoiceText(const PortChoice& choice) {
    switch (choice.kind) {
        case PortChoice::Kind::kNumbered:
            // Port 0, which StoredPortChoice gives for a stored number out of range, shows as
            // empty text.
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

std::optional<std::size_t> FindPortEntry(const PortChoice& choice,
                                         const std::vector<PortListEntry>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const PortChoice& listed = list[i].choice;
        if (listed.kind != choice.kind) {
            continue;
        }
        // Each kind is compared by the one field that identifies it; the virtual relay has none,
        // so its kind alone is a match.
        if ((choice.kind == PortChoice::Kind::kNumbered &&
             listed.portNumber == choice.portNumber) ||
            (choice.kind == PortChoice::Kind::kDevice && listed.devicePath == choice.devicePath) ||
            choice.kind == PortChoice::Kind::kVirtualRelay) {
            return i;
        }
    }
    return std::nullopt;
}

PortChoice PortChoiceFromText(const std::string& text, const std::vector<PortListEntry>& list) {
    // The first match wins. Comparing the path as well finds a device typed as "/dev/ttyUSB0"
    // whose entry also shows an adapter name. "COM3" matches by its text and becomes numbered port
    // 3, not a device path.
    const auto it = std::find_if(list.begin(), list.end(), [&text](const PortListEntry& entry) {
        return entry.text == text ||
               (entry.choice.kind == PortChoice::Kind::kDevice && entry.choice.devicePath == text);
    });
    if (it != list.end()) {
        return it->choice;
    }
    if (text.empty()) {
        return PortChoice{PortChoice::Kind::kNumbered, 0, {}};
    }
    return PortChoice{PortChoice::Kind::kDevice, 0, text};
}

std::vector<SerialDevice> OrderSerialDevices(std::vector<SerialDevice> found) {
    std::vector<std::pair<std::tuple<std::size_t, long, std::string>, SerialDevice>> keyed;
    for (auto& device : found) {
        auto key = SortKey(device.path);
        if (std::get<0>(key) < kNotOffered) {
            keyed.emplace_back(std::move(key), std::move(device));
        }
    }
    // Entries with the same path have equal keys, so the stable sort keeps them in the order
    // found, which decides below whose adapter name is used.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Duplicates are judged by the path's text, so a by-id link and the tty name it leads to both
    // stay in the list.
    std::vector<SerialDevice> ordered;
    for (auto& entry : keyed) {
        SerialDevice& device = entry.second;
        // Each path once: the first finding that names its adapter wins.
        const auto same = std::find_if(ordered.begin(), ordered.end(), [&](const SerialDevice& d) {
            return d.path == device.path;
        });
        if (same == ordered.end()) {
            ordered.push_back(std::move(device));
        } else if (same->adapter.empty()) {
            same->adapter = device.adapter;
        }
    }
    return ordered;
}

PortChoice FirstRealPort(const std::vector<PortListEntry>& list) {
    for (const auto& entry : list) {
        // Only kDevice counts, so the virtual relay is passed over even when it heads the list
        // because no device was found.
        if (entry.choice.kind == PortChoice::Kind::kDevice) {
            return entry.choice;
        }
    }
    return PortChoice{PortChoice::Kind::kNumbered, 1, {}};
}

}  // namespace mzr::app
