#pragma once

#include <cstdint>

#include "comm/link.h"

namespace mzr::comm {

// The one link of the program together with what every page shares about it: whether a
// transaction is outstanding and the address of the relay it talks to. The session owns
// these for as long as the link is the program's; the serial channel itself knows nothing of
// pages or transactions.
class CommSession {
  public:
    explicit CommSession(Link& link) : link_(link) {}
    CommSession(const CommSession&) = delete;
    CommSession& operator=(const CommSession&) = delete;

    Link& link() const { return link_; }

    // A transaction is outstanding; new ones are refused until its reply or give-up.
    std::uint8_t commBusy = 0;
    // The relay's Modbus address, read from the settings store before each transaction.
    int slaveAddress = 0;

  private:
    Link& link_;
};

}  // namespace mzr::comm
