/*
 * Turns a connect plan into an open channel on the shared communication object, starting a
 * simulated relay first when the plan asks for one. Open always begins from a closed state,
 * configures the line, picks the device path and only then opens the channel. For the virtual
 * relay that path comes from StartVirtualRelay, either the relay's own device or the URL of a
 * listener in front of it. A failure on the way leaves its reason in lastFailure_ and no relay
 * running, and the texts describing the port are empty unless the channel is open.
 */
#include "gui/comm/port_connection.h"

#include "app/relay_catalogue.h"
#include "app/relay_line_sizes.h"
#include "comm/link_url.h"
#include "serial/modbus_lxr.h"
#include "sim/net_listener.h"
#include "sim/pty_relay.h"
#include "sim/relay_profile.h"

namespace mzr::gui {
namespace {

constexpr const char* kVirtualRelayDevice = "the virtual relay";

// The loopback address only, at a port the system picks free, so that no other machine can
// reach the relay and no fixed port can be taken already.
comm::LinkUrl LoopbackListenUrl() {
    return comm::LinkUrl{comm::StreamKind::kRtuOverTcp, "127.0.0.1", 0};
}

}  // namespace

PortConnection::PortConnection(platform::CModbusLxr& comm) : comm_(comm) {}

PortConnection::~PortConnection() {
    Close();
}

bool PortConnection::Open(const app::ConnectPlan& plan, int virtualRelayType) {
    Close();
    lastFailure_ = {};
    lineConfig_ = plan.config;
    comm_.channel().Configure(plan.config);
    switch (plan.kind) {
        case app::PortChoice::Kind::kNumbered:
            // The channel outlives each Open, so a path set for an earlier device or virtual relay
            // has to be cleared here.
            comm_.channel().SetDevicePath({});
            break;
        case app::PortChoice::Kind::kDevice:
            comm_.channel().SetDevicePath(plan.devicePath);
            break;
        case app::PortChoice::Kind::kVirtualRelay: {
            std::string place = StartVirtualRelay(plan, virtualRelayType);
            if (place.empty()) {
                return false;
            }
            comm_.channel().SetDevicePath(std::move(place));
            break;
        }
    }
    if (!comm_.channel().Open()) {
        // The reason is taken before Close touches the channel again; Close also stops a virtual
        // relay that started although the channel could not open it.
        lastFailure_ = comm_.channel().LastOpenError();
        Close();
        return false;
    }
    return true;
}

// The reason is copied before the resets, because it may refer to text held by the relay or
// listener they destroy.
void PortConnection::VirtualRelayFailed(const std::string& reason) {
    lastFailure_.error = comm::OpenError::kOther;
    lastFailure_.device = kVirtualRelayDevice;
    lastFailure_.systemMessage = reason;
    virtualRelayListener_.reset();
    virtualRelay_.reset();
}

std::string PortConnection::StartVirtualRelay(const app::ConnectPlan& plan, int type) {
    const auto sizes = app::FindRelayLineSizes(type);
    sim::RelayProfile profile;
    // A type without known line sizes leaves the profile's defaults in place, and the start is
    // still tried.
    if (sizes) {
        profile.model = std::string(sizes->identity);
        profile.modelChars = static_cast<std::size_t>(sizes->modelChars);
        profile.registerCount = static_cast<std::uint16_t>(sizes->registerCount);
    }
    // An address outside 1..247 is refused by the profile check below with its reason.
    profile.slaveAddress = static_cast<std::uint8_t>(
        plan.slaveAddress >= 0 && plan.slaveAddress <= 255 ? plan.slaveAddress : 0);
    // An address of 300 has become 0 by now; a bare cast would have wrapped it to 44, which passes
    // as a valid address.
    virtualRelay_ = std::make_unique<sim::PtyRelay>(profile);
    if (!virtualRelay_->Start()) {
        VirtualRelayFailed(virtualRelay_->Error());
        return {};
    }
    if (virtualRelayLink_ == VirtualRelayLink::kLoopbackListener) {
        std::string error;
        const sim::Handle lineEnd = virtualRelay_->OpenFarEnd(error);
        if (lineEnd == sim::kNoHandle) {
            VirtualRelayFailed(error);
            return {};
        }
        // The listener keeps the silence of the relay's line (19200 baud) before each request.
        virtualRelayListener_ = std::make_unique<sim::NetListener>(LoopbackListenUrl(), lineEnd);
        if (!virtualRelayListener_->Start()) {
            VirtualRelayFailed(virtualRelayListener_->Error());
            return {};
        }
    }
    // Set only once everything has started, so a failed start keeps the 0 that Close left.
    virtualRelayType_ = type;
    return VirtualRelayPlace();
}

std::string PortConnection::VirtualRelayPlace() const {
    // The listener's presence decides, not virtualRelayLink_, which can be changed for the next
    // relay while this one runs.
    if (virtualRelayListener_) {
        return comm::LinkUrlText(virtualRelayListener_->Url());
    }
    return virtualRelay_ ? virtualRelay_->DevicePath() : std::string();
}

// The user of the line goes before what it uses: channel, listener, relay. lastFailure_ is left
// alone, so Open can close after a failure and still report it.
void PortConnection::Close() {
    comm_.channel().Close();
    virtualRelayListener_.reset();
    virtualRelay_.reset();
    virtualRelayType_ = 0;
}

bool PortConnection::IsOpen() const {
    return comm_.channel().IsOpen();
}

QString PortConnection::Description() const {
    if (!comm_.channel().IsOpen()) {
        return {};
    }
    if (virtualRelay_) {
        return QStringLiteral("Virtual relay %1 on %2")
            .arg(QString::fromStdString(virtualRelay_->Profile().model),
                 QString::fromStdString(VirtualRelayPlace()));
    }
    return QString::fromStdString(comm_.channel().PortName());
}

std::string PortConnection::PortName() const {
    if (!comm_.channel().IsOpen()) {
        return {};
    }
    if (virtualRelay_) {
        return std::string(kVirtualRelayDevice) + " on " + VirtualRelayPlace();
    }
    return comm_.channel().PortName();
}

}  // namespace mzr::gui
