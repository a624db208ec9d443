#pragma once

#include "comm/comm_session.h"
#include "serial/modbus_thread.h"

namespace mzr::platform {

// The one communication object of the program: the serial channel, and the session that the
// pages share over it (a transaction outstanding, the relay's address). The channel is only
// the wire; what the pages share about it lives in the session.
class CModbusLxr {
  public:
    CModbusLxr() = default;
    CModbusLxr(const CModbusLxr&) = delete;
    CModbusLxr& operator=(const CModbusLxr&) = delete;

    CModbusThread& channel() { return channel_; }
    const CModbusThread& channel() const { return channel_; }
    comm::CommSession& session() { return session_; }

  private:
    CModbusThread channel_;
    comm::CommSession session_{channel_};
};

}  // namespace mzr::platform
