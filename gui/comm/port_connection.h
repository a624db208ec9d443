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
class PtyRelay;
}

namespace mzr::gui {

// The built-in virtual relay serves a pseudo-terminal, which Windows does not have: there the
// port list leaves it out, and a stored choice of it fails to open with that reason.
#ifdef _WIN32
inline constexpr bool kVirtualRelayAvailable = false;
#else
inline constexpr bool kVirtualRelayAvailable = true;
#endif

// Opens and closes the communication object as a connect plan says: a numbered port, a device
// path, or the built-in virtual relay, which is started here on a pseudo-terminal for the
// model given and opened like any device. Closing stops the virtual relay again.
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

    // The model the running virtual relay plays; 0 when none runs.
    int virtualRelayType() const { return virtualRelayType_; }
    const sim::PtyRelay* virtualRelay() const { return virtualRelay_.get(); }
    // What is open, in words, for the port pane's tip: "/dev/ttyUSB0", "Virtual relay MZR-AB01
    // on /dev/pts/4"; empty when closed.
    QString Description() const;
    // The port as messages name it: "/dev/ttyUSB0", "COM3", "the virtual relay on /dev/pts/4";
    // empty when closed.
    std::string PortName() const;
    // The line settings the port was last opened with.
    const comm::PortConfig& lineConfig() const { return lineConfig_; }

  private:
    bool StartVirtualRelay(const app::ConnectPlan& plan, int type);

    platform::CModbusLxr& comm_;
    // Shared rather than unique only so that a build without the virtual relay (Windows)
    // needs none of its code: the deleter is fixed where a relay is made.
    std::shared_ptr<sim::PtyRelay> virtualRelay_;
    int virtualRelayType_ = 0;
    comm::OpenFailure lastFailure_;
    comm::PortConfig lineConfig_;
};

}  // namespace mzr::gui
