#pragma once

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

// COM1..COM15 in this order, then the serial devices found (as OrderSerialDevices gives
// them), then the virtual relay where the program has one (not on Windows).
std::vector<PortListEntry> BuildPortList(const std::vector<std::string>& devices,
                                         bool offerVirtualRelay = true);

// What the list shows for a choice: "COM3", the device path or "Virtual relay"; empty for a
// numbered port outside 1..15, which selects nothing.
std::string PortChoiceText(const PortChoice& choice);

// The choice for the text in the entry: the listed item of that text, else the typed text as
// a device path. An empty entry is "no item selected", which stores port 0.
PortChoice PortChoiceFromText(const std::string& text, const std::vector<PortListEntry>& list);

// The serial devices worth offering among those found: ttyS, ttyUSB, ttyACM and the stable
// /dev/serial/by-id links, each once, by kind and then by number ("ttyUSB2" before
// "ttyUSB10"), the links last. Anything else is left out.
std::vector<std::string> OrderSerialDevices(std::vector<std::string> found);

}  // namespace mzr::app
