#pragma once

#include <optional>
#include <string>

namespace mzr::pages {

// Where a transaction takes the slave address of the request that opens it; that request's
// re-sends go to the same address without asking again. The window program's reads the stored
// address each time, so that a change under 포트설정 (Port settings) holds from the next
// transaction on; the command-line tool's is the address it was given.
class SlaveAddressSource {
  public:
    virtual ~SlaveAddressSource() = default;
    // The address 1..254 to send to; empty, with the message that says why in `refusal`, when
    // there is none and nothing may be sent.
    virtual std::optional<int> Address(std::string& refusal) = 0;
};

// One address, the one it was given; Set moves it (the next relay of a batch, a read-back at
// the address a download gave the relay).
class FixedSlaveAddress final : public SlaveAddressSource {
  public:
    explicit FixedSlaveAddress(int address) : address_(address) {}
    void Set(int address) { address_ = address; }
    std::optional<int> Address(std::string& /*refusal*/) override { return address_; }

  private:
    int address_;
};

}  // namespace mzr::pages
