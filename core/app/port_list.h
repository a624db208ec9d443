#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/port_settings.h"

namespace mzr::app {

// The port list's entry for the built-in virtual relay.
inline constexpr const char* kVirtualRelayText = "Virtual relay";

struct PortListEntry {
    std::string text;
    PortChoice choice;
};

// A serial device found on this machine: its path and, where the system knows it, the name
// of the adapter behind it ("FT232R USB UART").
struct SerialDevice {
    SerialDevice(std::string devicePath, std::string adapterName = {})
        : path(std::move(devicePath)), adapter(std::move(adapterName)) {}
    std::string path;
    std::string adapter;
    bool operator==(const SerialDevice&) const = default;
};

// The port list. Where the serial devices are found (`realPortsFirst`, Linux) they come first,
// as OrderSerialDevices gives them, each with its adapter's name, then the virtual relay, then
// the numbered ports COM1..COM15 (which name /dev/ttyS0..14 there). Elsewhere (Windows, where
// the numbered ports are the real ones) COM1..COM15 come first, then any devices given, then
// the virtual relay.
std::vector<PortListEntry> BuildPortList(const std::vector<SerialDevice>& devices,
                                         bool realPortsFirst = false);

// What the list shows for a choice: "COM3", the device path or "Virtual relay"; empty for a
// numbered port outside 1..15, which selects nothing.
std::string PortChoiceText(const PortChoice& choice);

// The entry of the list that shows `choice` (a device by its path, whatever adapter name its
// entry carries); empty when none does.
std::optional<std::size_t> FindPortEntry(const PortChoice& choice,
                                         const std::vector<PortListEntry>& list);

// The choice for the text in the entry: the listed item of that text (or of that device
// path), else the typed text as a device path. An empty entry is "no item selected", which
// stores port 0.
PortChoice PortChoiceFromText(const std::string& text, const std::vector<PortListEntry>& list);

// The serial devices worth offering among those found, each once: the stable
// /dev/serial/by-id links (which survive re-plugging an adapter), then ttyUSB, ttyACM and, last,
// the on-board ttyS ports, each kind by number ("ttyUSB2" before "ttyUSB10"). Anything else is
// left out.
std::vector<SerialDevice> OrderSerialDevices(std::vector<SerialDevice> found);

// The choice the port dialog offers when nothing is stored yet: the first real device of the
// list, else COM1.
PortChoice FirstRealPort(const std::vector<PortListEntry>& list);

}  // namespace mzr::app
