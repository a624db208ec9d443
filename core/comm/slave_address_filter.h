#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "comm/link.h"

namespace mzr::comm {

// Stands between the link and the receiver while the master talks to one slave of several
// on a line (a batch download, a bus scan): a frame whose address is not the addressed
// slave's is another relay's late or stray answer and is dropped, traced with the reason;
// everything else passes unchanged.
//
// With one relay on the line no filter is put in: a reply with another slave address but a
// valid CRC is then taken as the addressed relay's, as the pages always have, so that a relay
// whose own address differs from the one the tool was given still answers.
class SlaveAddressFilter final : public FrameReceiver {
  public:
    // `link` traces what is dropped; `target` gets every frame of `slave`.
    SlaveAddressFilter(const Link& link, FrameReceiver& target, std::uint8_t slave)
        : link_(link), target_(target), slave_(slave) {}

    void SetSlave(std::uint8_t slave) { slave_ = slave; }
    std::uint8_t Slave() const { return slave_; }

    void OnFrame(std::span<const std::uint8_t> frame) override;
    void OnLinkLost(const std::string& reason) override { target_.OnLinkLost(reason); }

  private:
    const Link& link_;
    FrameReceiver& target_;
    std::uint8_t slave_;
};

}  // namespace mzr::comm
