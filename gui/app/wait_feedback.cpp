/*
 * Shows a wait as a busy cursor and a status bar text, and calls the change callback when a wait
 * begins or ends or the port closes. The waiting flag pairs the cursor override with its restore,
 * whether the wait ends normally or the object is destroyed first.
 */
#include "gui/app/wait_feedback.h"

#include <QApplication>
#include <QCursor>
#include <QStatusBar>
#include <utility>

#include "app/wait_texts.h"
#include "comm/port_config.h"
#include "gui/comm/port_connection.h"

namespace mzr::gui {

WaitFeedback::WaitFeedback(QStatusBar& statusBar, const PortConnection& connection,
                           std::function<void()> onChange)
    : statusBar_(statusBar), connection_(connection), onChange_(std::move(onChange)) {}

WaitFeedback::~WaitFeedback() {
    // A window closed while a request is out leaves no busy cursor behind.
    if (waiting_) {
        QApplication::restoreOverrideCursor();
    }
}

std::string WaitFeedback::PortName() const {
    const std::string name = connection_.PortName();
    return name.empty() ? std::string("the port") : name;
}

void WaitFeedback::OnWaitBegins(const pages::PendingWait& wait) {
    // One override cursor however many requests follow each other: each restore must match
    // one set.
    if (!waiting_) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        waiting_ = true;
    }
    statusBar_.showMessage(
        QString::fromStdString(app::WaitingText(wait.step, PortName(), wait.slaveAddress)));
    onChange_();
}

void WaitFeedback::OnWaitEnds() {
    // An end without a begin must not restore, as that could remove an override cursor set
    // elsewhere.
    if (!waiting_) {
        return;
    }
    // Dropped before the callback runs, so that code asking IsWaiting() there already gets false.
    waiting_ = false;
    QApplication::restoreOverrideCursor();
    statusBar_.clearMessage();
    onChange_();
}

void WaitFeedback::OnPortClosed() {
    onChange_();
}

std::string WaitFeedback::NoReplyDetail(const pages::PendingWait& wait) const {
    // These settings outlast the connection, so the text can still be made after the port has
    // closed.
    const comm::PortConfig& line = connection_.lineConfig();
    return app::NoReplyDetailText(PortName(), wait.slaveAddress, comm::DescribeLineSettings(line),
                                  line.baudRate);
}

}  // namespace mzr::gui
