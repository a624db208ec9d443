#pragma once

#include <functional>
#include <string>

#include "pages/wait_watcher.h"

class QStatusBar;

namespace mzr::gui {

class PortConnection;

// Shows the user that the program waits for a relay: a busy cursor over the application, the
// status bar naming the request, the port and the address, and (through `onChange`, which
// re-runs the window's enabling) the commands that cannot run meanwhile disabled. The texts
// are the core's.
class WaitFeedback final : public pages::WaitWatcher {
  public:
    WaitFeedback(QStatusBar& statusBar, const PortConnection& connection,
                 std::function<void()> onChange);
    ~WaitFeedback() override;
    WaitFeedback(const WaitFeedback&) = delete;
    WaitFeedback& operator=(const WaitFeedback&) = delete;

    bool IsWaiting() const { return waiting_; }

    void OnWaitBegins(const pages::PendingWait& wait) override;
    void OnWaitEnds() override;
    void OnPortClosed() override;
    std::string NoReplyDetail(const pages::PendingWait& wait) const override;

  private:
    std::string PortName() const;

    QStatusBar& statusBar_;
    const PortConnection& connection_;
    std::function<void()> onChange_;
    bool waiting_ = false;
};

}  // namespace mzr::gui
