/*
 * Opens a communication channel the way a connect plan asks, starting a virtual relay first when
 * the plan names one. Open closes the previous connection, configures the channel, sets its device
 * path and then opens it. The relay has to be running before the path is set, because the path is
 * asked of the running relay. A failure in either step leaves its reason in lastFailure_, with no
 * relay kept.
 */
#include "gui/comm/port_connection.h"

#include "app/relay_catalogue.h"
#include "app/relay_line_sizes.h"
#include "serial/modbus_lxr.h"
#include "sim/pty_relay.h"
#include "sim/relay_profile.h"

namespace mzr::gui {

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
            // The channel is reused from one open to the next, so a numbered port clears a device
            // path set earlier.
            comm_.channel().SetDevicePath({});
            break;
        case app::PortChoice::Kind::kDevice:
            comm_.channel().SetDevicePath(plan.devicePath);
            break;
        case app::PortChoice::Kind::kVirtualRelay:
            if (!StartVirtualRelay(plan, virtualRelayType)) {
                // Nothing needs undoing here: the channel was closed at the top and the relay
                // member is set only on success.
                return false;
            }
            comm_.channel().SetDevicePath(virtualRelay_->DevicePath());
            break;
    }
    if (!comm_.channel().Open()) {
        // The reason is copied before Close touches the channel. Close also stops a virtual relay
        // started for this attempt.
        lastFailure_ = comm_.channel().LastOpenError();
        Close();
        return false;
    }
    return true;
}

bool PortConnection::StartVirtualRelay(const app::ConnectPlan& plan, int type) {
#ifdef _WIN32
    (void)plan;
    (void)type;
    lastFailure_.error = comm::OpenError::kOther;
    lastFailure_.device = "the virtual relay";
    lastFailure_.systemMessage = "it needs a pseudo-terminal, which Windows does not have";
    return false;
#else
    const auto sizes = app::FindRelayLineSizes(type);
    sim::RelayProfile profile;
    // A type without known line sizes keeps the profile's default model and register count.
    if (sizes) {
        profile.model = std::string(sizes->identity);
        profile.modelChars = static_cast<std::size_t>(sizes->modelChars);
        profile.registerCount = static_cast<std::uint16_t>(sizes->registerCount);
    }
    // An address outside 1..247 is refused by the profile check below with its reason.
    profile.slaveAddress = static_cast<std::uint8_t>(
        plan.slaveAddress >= 0 && plan.slaveAddress <= 255 ? plan.slaveAddress : 0);
    // The range test above comes before the narrowing: 300 cast straight to eight bits would
    // become 44, a valid address, while 0 is refused.
    auto relay = std::make_shared<sim::PtyRelay>(profile);
    if (!relay->Start()) {
        lastFailure_.error = comm::OpenError::kOther;
        lastFailure_.device = "the virtual relay";
        lastFailure_.systemMessage = relay->Error();
        return false;
    }
    virtualRelay_ = std::move(relay);
    virtualRelayType_ = type;
    return true;
#endif
}

void PortConnection::Close() {
    // The channel lets go of the device before the relay behind it is released. Pointers obtained
    // from virtualRelay() must not be used after this.
    comm_.channel().Close();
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
                 QString::fromStdString(virtualRelay_->DevicePath()));
    }
    return QString::fromStdString(comm_.channel().PortName());
}

std::string PortConnection::PortName() const {
    if (!comm_.channel().IsOpen()) {
        return {};
    }
    if (virtualRelay_) {
        return "the virtual relay on " + virtualRelay_->DevicePath();
    }
    return comm_.channel().PortName();
}

}  // namespace mzr::gui
