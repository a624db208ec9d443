#pragma once

#include <cstdint>
#include <vector>

#include "sim/relay_profile.h"

namespace mzr::sim::test {

using Bytes = std::vector<std::uint8_t>;

// The relay most tests serve: MZR-A01 compares 7 characters and downloads 26 registers.
inline RelayProfile A01Profile() {
    RelayProfile profile;
    profile.model = "MZR-A01";
    profile.modelChars = 7;
    profile.registerCount = 26;
    return profile;
}

// Frames worked out by hand from the register map; every CRC was computed with a bitwise
// CRC-16/MODBUS (polynomial 0xA001, start 0xFFFF), not with the code under test, and checks
// against the known device check 01 03 00 00 00 14 45 C5.

// Read holding registers 0..19 of slave 1.
inline const Bytes kDeviceCheck = {0x01, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xC5};

// Its answer from A01Profile(): 40 data bytes; register 0 unused, 1..7 "MZR-A01" in the low
// bytes, 8..11 zero, 12..15 "1.00", 16..19 zero.
inline const Bytes kDeviceCheckReply = {
    0x01, 0x03, 0x28,                                // slave, function, 40 bytes
    0x00, 0x00,                                      // register 0
    0x00, 'M',  0x00, 'Z',  0x00, 'R',  0x00, '-',   // 1..4
    0x00, 'A',  0x00, '0',  0x00, '1',               // 5..7
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 8..11
    0x00, '1',  0x00, '.',  0x00, '0',  0x00, '0',   // 12..15: version
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 16..19
    0x21, 0x30};                                     // CRC

// The same answer from a relay of model "MZR-X00".
inline const Bytes kWrongModelReply = {
    0x01, 0x03, 0x28, 0x00, 0x00, 0x00, 'M',  0x00, 'Z',  0x00, 'R',  0x00, '-',  0x00, 'X',
    0x00, '0',  0x00, '0',  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, '1',  0x00,
    '.',  0x00, '0',  0x00, '0',  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB5, 0xDA};

// The download test block: register k holds 0x0100 + k.
inline std::vector<std::uint16_t> DownloadWords() {
    std::vector<std::uint16_t> words;
    for (std::uint16_t k = 0; k < 26; ++k) {
        words.push_back(static_cast<std::uint16_t>(0x0100 + k));
    }
    return words;
}

// Write those 26 registers at 4000: 01 10 0F A0 00 1A 34, the words, CRC 55 64.
inline Bytes DownloadRequest() {
    Bytes frame = {0x01, 0x10, 0x0F, 0xA0, 0x00, 0x1A, 0x34};
    for (const std::uint16_t word : DownloadWords()) {
        frame.push_back(static_cast<std::uint8_t>(word >> 8));
        frame.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    frame.push_back(0x55);
    frame.push_back(0x64);
    return frame;
}

// The echo of start and count.
inline const Bytes kDownloadReply = {0x01, 0x10, 0x0F, 0xA0, 0x00, 0x1A, 0x42, 0xF4};

// Read input registers 1200..1225, and the answer after that download: 52 bytes, CRC E1 B8.
inline const Bytes kUploadRequest = {0x01, 0x04, 0x04, 0xB0, 0x00, 0x1A, 0x71, 0x16};
inline Bytes UploadReplyAfterDownload() {
    Bytes frame = {0x01, 0x04, 0x34};
    for (const std::uint16_t word : DownloadWords()) {
        frame.push_back(static_cast<std::uint8_t>(word >> 8));
        frame.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    frame.push_back(0xE1);
    frame.push_back(0xB8);
    return frame;
}

// Slave device busy, in answer to a read of holding registers.
inline const Bytes kBusyReply = {0x01, 0x83, 0x06, 0xC1, 0x32};

}  // namespace mzr::sim::test
