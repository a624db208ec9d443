#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mzr::test {

// On Windows, where there are no pseudo-terminals, two COM ports linked to each other (under
// wine, two dosdevices links to the two ends of a Linux pseudo-terminal pair): the device
// under test opens the first by its name, the test plays the relay on the second. Their names
// come from MZR_TEST_COM_PAIR ("COM5,COM6"); without it the pair is not valid.
class ComPortPair {
  public:
    ComPortPair();
    ~ComPortPair();
    ComPortPair(const ComPortPair&) = delete;
    ComPortPair& operator=(const ComPortPair&) = delete;

    bool IsValid() const { return peer_ != nullptr; }
    const std::string& SlavePath() const { return devicePath_; }

    // Bytes as the relay would send them.
    void Write(std::span<const std::uint8_t> bytes);
    // What the device sent: up to `count` bytes, waiting at most `timeout` for them.
    std::vector<std::uint8_t> Read(
        std::size_t count, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

  private:
    void* peer_ = nullptr;
    std::string devicePath_;
};

}  // namespace mzr::test
