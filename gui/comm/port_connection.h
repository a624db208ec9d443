#pragma once

#include <QString>
#include <memory>
#include <string>

#include "app/connect_plan.h"
#include "comm/open_error.h"
#include "comm/port_config.h"

namespace mzr::platform {
class CModbusLxr;
}
namespace mzr::sim {
class NetListener;
class PtyRelay;
}  // namespace mzr::sim

namespace mzr::gui {

// How the channel reaches the built-in virtual relay. The relay and everything it does are the
// same either way; only the way in differs.
enum class VirtualRelayLink {
    // The relay's pseudo-terminal, opened by its device path as any serial device.
    kDevice,
    // A listener on the loopback address (a free port, nothing from the network reaches it) in
    // front of the relay's line, opened as a tcp:// link: Windows has no pseudo-terminals.
    kLoopbackListener,
};
#ifdef _WIN32
inline constexpr VirtualRelayLink kSystemVirtualRelayLink = VirtualRelayLink::kLoopbackListener;
#else
inline constexpr VirtualRelayLink kSystemVirtualRelayLink = VirtualRelayLink::kDevice;
#endif

// Opens and closes the communication object as a connect plan says: a numbered port, a device
// path, or the built-in virtual relay, which is started here for the model given and reached as
// VirtualRelayLink says. Closing stops the virtual relay again.
class PortConnection {
  public:
    explicit PortConnection(platform::CModbusLxr& comm);
    ~PortConnection();
    PortConnection(const PortConnection&) = delete;
    PortConnection& operator=(const PortConnection&) = delete;

    // False when the port (or the virtual relay) could not be opened; LastFailure says why.
    bool Open(const app::ConnectPlan& plan, int virtualRelayType);
    const comm::OpenFailure& LastFailure() const { return lastFailure_; }
    // Closes the port and stops the virtual relay; harmless when closed.
    void Close();
    bool IsOpen() const;

    // How the next virtual relay is reached; the system's own way unless a test chooses.
    void SetVirtualRelayLink(VirtualRelayLink link) { virtualRelayLink_ = link; }
    VirtualRelayLink virtualRelayLink() const { return virtualRelayLink_; }

    // The model the running virtual relay plays; 0 when none runs.
    int virtualRelayType() const { return virtualRelayType_; }
    const sim::PtyRelay* virtualRelay() const { return virtualRelay_.get(); }
    // What is open, in words, for the port pane's tip: "/dev/ttyUSB0", "Virtual relay MZR-AB01
    // on /dev/pts/4" (or "on tcp://127.0.0.1:50123"); empty when closed.
    QString Description() const;
    // The port as messages name it: "/dev/ttyUSB0", "COM3", "the virtual relay on /dev/pts/4";
    // empty when closed.
    std::string PortName() const;
    // The line settings the port was last opened with.
    const comm::PortConfig& lineConfig() const { return lineConfig_; }

  private:
    // Starts the relay and, for the loopback way, its listener; the place the channel opens,
    // or empty with lastFailure_ set.
    std::string StartVirtualRelay(const app::ConnectPlan& plan, int type);
    void VirtualRelayFailed(const std::string& reason);
    // Where the channel reaches the running virtual relay: its device or its listener's URL.
    std::string VirtualRelayPlace() const;

    platform::CModbusLxr& comm_;
    VirtualRelayLink virtualRelayLink_ = kSystemVirtualRelayLink;
    std::unique_ptr<sim::PtyRelay> virtualRelay_;
    // Destroyed before the relay, whose line it carries on.
    std::unique_ptr<sim::NetListener> virtualRelayListener_;
    int virtualRelayType_ = 0;
    comm::OpenFailure lastFailure_;
    comm::PortConfig lineConfig_;
};

}  // namespace mzr::gui
