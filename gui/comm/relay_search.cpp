/*
 * Runs a relay scan as one blocking call: SearchForRelay opens its own channel on the chosen port,
 * gives it to a RelayScan and spins a local event loop until the scan ends. The scan reports
 * through SearchProgress, which moves the dialog on each try and quits the loop at the end; Cancel
 * goes the other way, into the scan's Stop. Channel, timers, observer and scan point at one
 * another, so they are wired before Start, and the receiver is taken off before the scan goes.
 */
#include "gui/comm/relay_search.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include "comm/open_error.h"
#include "comm/port_config.h"
#include "runtime/qt_timers.h"
#include "serial/modbus_thread.h"

namespace mzr::gui {
namespace {

// Unicast addresses (0 is broadcast, 248..255 reserved by the Modbus specification).
constexpr int kFirstAddress = 1;
constexpr int kLastAddress = 247;

class SearchProgress final : public pages::ScanObserver {
  public:
    SearchProgress(QProgressDialog& progress, QEventLoop& loop)
        : progress_(progress), loop_(loop) {}

    // The port was opened at the line's rate before the scan began.
    bool SwitchBaud(int /*baud*/) override { return true; }
    // In a modal dialog setValue processes pending events, so a click on Cancel can call Stop on
    // the scan from inside this callback.
    void OnTry(const pages::ScanTry& attempt) override {
        progress_.setMaximum(static_cast<int>(attempt.total));
        progress_.setValue(static_cast<int>(attempt.index));
        progress_.setLabelText(QStringLiteral("Looking for a relay at address %1 (%2 baud)...")
                                   .arg(attempt.address)
                                   .arg(attempt.baud));
    }
    void OnScanEnd() override { loop_.quit(); }

  private:
    QProgressDialog& progress_;
    QEventLoop& loop_;
};

}  // namespace

std::optional<pages::FoundRelay> SearchForRelay(const app::PortChoice& port, QWidget* parent,
                                                QString& failure) {
    if (port.kind == app::PortChoice::Kind::kVirtualRelay) {
        failure = QStringLiteral(
            "The built-in virtual relay starts with Connect and answers at "
            "the slave address given here.");
        return std::nullopt;
    }
    platform::CModbusThread channel;
    comm::PortConfig config;
    if (port.kind == app::PortChoice::Kind::kNumbered) {
        config.portNumber = port.portNumber;
    } else {
        channel.SetDevicePath(port.devicePath);
    }
    channel.Configure(config);
    if (!channel.Open()) {
        failure = QString::fromStdString(comm::DescribeOpenFailure(channel.LastOpenError()));
        return std::nullopt;
    }

    pages::ScanPlan plan;
    // The one rate is that of the config the port was opened with, so the plan comes to 1 x 247
    // tries and SwitchBaud has nothing to change.
    plan.bauds = {config.baudRate};
    for (int address = kFirstAddress; address <= kLastAddress; ++address) {
        plan.addresses.push_back(static_cast<std::uint8_t>(address));
    }
    plan.stopAtFirst = true;

    QProgressDialog progress(QStringLiteral("Looking for a relay..."), QStringLiteral("Cancel"), 0,
                             kLastAddress, parent);
    progress.setWindowTitle(QStringLiteral("Search"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    QEventLoop loop;
    SearchProgress observer(progress, loop);
    platform::QtTimers timers;
    pages::RelayScan scan(channel, timers, observer, plan);
    // The scan needs the timers to be built and the timers need the scan as handler, hence this
    // second step.
    timers.SetHandler(&scan);
    channel.SetReceiver(&scan.Receiver());
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&scan] { scan.Stop(); });
    scan.Start();
    // A quit before exec is lost: had the scan already ended inside Start, exec would wait for an
    // OnScanEnd that never comes again.
    if (!scan.Finished()) {
        loop.exec();
    }
    // The channel outlives the scan, being declared first, so it must let go of the scan's
    // receiver here.
    channel.SetReceiver(nullptr);
    channel.Close();
    if (!scan.Found().empty()) {
        return scan.Found().front();
    }
    // Not "none answered": the addresses from here on were never asked.
    const pages::ScanStopPoint& at = scan.StoppedAt();
    if (scan.End() == pages::ScanEnd::kLinkLost) {
        failure = QStringLiteral("The search stopped at address %1 of %2: %3")
                      .arg(at.address)
                      .arg(kLastAddress)
                      .arg(QString::fromStdString(scan.LinkLostReason()));
    } else if (scan.End() == pages::ScanEnd::kCancelled) {
        failure = QStringLiteral(
                      "The search was cancelled at address %1 of %2; no relay "
                      "answered before it.")
                      .arg(at.address)
                      .arg(kLastAddress);
    }
    // A scan that ended in neither way above leaves `failure` as the caller passed it.
    return std::nullopt;
}

}  // namespace mzr::gui
