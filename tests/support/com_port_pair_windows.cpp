/*
 * Plays the relay's end of a linked pair of COM ports through blocking Win32 calls. The
 * constructor opens and configures the second port named in the environment, and the handle it
 * keeps is what Write and Read work on and the destructor closes. If any step of that setup fails,
 * the handle stays null, so Write sends nothing and Read returns empty at once.
 */
#include "support/com_port_pair.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace mzr::test {

ComPortPair::ComPortPair() {
    const char* pair = std::getenv("MZR_TEST_COM_PAIR");
    if (pair == nullptr) {
        return;
    }
    const std::string names(pair);
    const std::size_t comma = names.find(',');
    if (comma == std::string::npos) {
        return;
    }
    devicePath_ = names.substr(0, comma);
    // "COM5,COM6" gives COM5 to the device and \\.\COM6 here; without the prefix, CreateFile does
    // not find ports numbered above 9.
    const std::string peerPath = "\\\\.\\" + names.substr(comma + 1);
    HANDLE peer = ::CreateFileA(peerPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (peer == INVALID_HANDLE_VALUE) {
        return;
    }
    // Raw bytes at the device's default line, and reads that return at once with what is there.
    DCB line{};
    line.DCBlength = sizeof(line);
    COMMTIMEOUTS timeouts{};
    // MAXDWORD with the other read timeouts left at zero makes ReadFile return immediately, which
    // lets Read keep its own deadline.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    // Read the current state first, so that fields not set below keep the driver's values.
    if (!::GetCommState(peer, &line)) {
        ::CloseHandle(peer);
        return;
    }
    line.BaudRate = CBR_9600;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fRtsControl = RTS_CONTROL_ENABLE;
    line.fDtrControl = DTR_CONTROL_ENABLE;
    if (!::SetCommState(peer, &line) || !::SetCommTimeouts(peer, &timeouts)) {
        ::CloseHandle(peer);
        return;
    }
    // What an earlier test left on the line belongs to nobody.
    ::PurgeComm(peer, PURGE_RXCLEAR | PURGE_TXCLEAR);
    // Set last, so IsValid holds only for a port that is fully configured.
    peer_ = peer;
}

ComPortPair::~ComPortPair() {
    if (peer_ != nullptr) {
        ::CloseHandle(static_cast<HANDLE>(peer_));
    }
}

void ComPortPair::Write(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (peer_ != nullptr && done < bytes.size()) {
        DWORD written = 0;
        if (!::WriteFile(static_cast<HANDLE>(peer_), bytes.data() + done,
                         static_cast<DWORD>(bytes.size() - done), &written, nullptr) ||
            written == 0) {
            return;
        }
        // A write may take part of the bytes; the next pass sends the rest.
        done += written;
    }
}

std::vector<std::uint8_t> ComPortPair::Read(std::size_t count, std::chrono::milliseconds timeout) {
    std::vector<std::uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (peer_ != nullptr && bytes.size() < count &&
           std::chrono::steady_clock::now() < deadline) {
        std::uint8_t buffer[256];
        DWORD got = 0;
        // Never asks for more than is still missing: a count of 300 is read as at most 256, then
        // 44 after a full first read.
        const DWORD want =
            static_cast<DWORD>(std::min<std::size_t>(sizeof(buffer), count - bytes.size()));
        if (!::ReadFile(static_cast<HANDLE>(peer_), buffer, want, &got, nullptr)) {
            break;
        }
        // Success with no bytes means nothing has arrived yet; the short sleep keeps the wait from
        // spinning.
        if (got == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

}  // namespace mzr::test
