#pragma once

#include <functional>
#include <memory>

#include "cli_user_interface.h"
#include "link_session.h"
#include "models/model_description.h"
#include "pages/report_fields.h"
#include "pages/slave_address_source.h"
#include "pages/status_page_model.h"
#include "pages/status_transaction.h"
#include "runtime/timers.h"
#include "transaction_tap.h"

namespace mzr::cli {

// What a status command does once the Status page has been entered and the device check has
// matched.
enum class StatusAction {
    kPollOnce,  // one state poll and one measurement poll
    kWatch,     // keep polling until stopped
    kFaultRead,
    kFaultClear,  // the clear, then the fault read that follows it
    kRemoteReset,
};

// The Status page without its window: the page model shows the replies, the core's
// StatusTransaction runs the device check, the polls and the commands with their timers,
// re-sends and messages on the session's timers.
class StatusRun {
  public:
    // `address`: the relay's slave address, where every transaction sends.
    StatusRun(LinkSession& session, int address, CliUserInterface& ui,
              const models::ModelDescription& model);
    ~StatusRun();
    StatusRun(const StatusRun&) = delete;
    StatusRun& operator=(const StatusRun&) = delete;

    // Enters the page and does `action`. `onUpdate` runs after each poll reply (kWatch) and
    // `stopRequested` is asked while watching. The exit code.
    int Run(StatusAction action, const std::function<void()>& onUpdate = {},
            const std::function<bool()>& stopRequested = {});

    const pages::StatusPageModel& Page() const { return page_; }

  private:
    // Counts the replies the page is shown, so that the command knows what has arrived.
    class CountingHooks final : public pages::StatusPageHooks {
      public:
        explicit CountingHooks(pages::StatusPageModel& page) : page_(page) {}
        const pages::DeviceIdentitySpec& Identity() const override { return page_.Identity(); }
        std::uint16_t MeasurementCount() const override { return page_.MeasurementCount(); }
        std::uint16_t FaultCount() const override { return page_.FaultCount(); }
        void ShowStateFlags(std::uint16_t register1100, std::uint16_t register1101) override;
        void ShowMeasurements(const comm::ReplyView& reply) override;
        void ShowFaultRecord(const comm::ReplyView& reply) override;

        int states = 0;
        int measurements = 0;
        int faultRecords = 0;

      private:
        pages::StatusPageModel& page_;
    };

    // The page's own mouse capture, which has nothing to hold here.
    class NoInputLock final : public pages::InputLock {
      public:
        void Acquire() override {}
        void Release() override {}
    };

    void PressCommand(StatusAction action);
    bool Finished(StatusAction action) const;

    LinkSession& session_;
    CliUserInterface& ui_;
    pages::ReportFields reportFields_;
    NoInputLock inputLock_;
    pages::FixedSlaveAddress address_;
    // The session's own kind of timer, firing in the loop that the command waits in.
    std::unique_ptr<Timers> timers_;
    pages::StatusPageModel page_;
    CountingHooks hooks_;
    pages::StatusTransaction transaction_;
    TransactionTap tap_;
    bool commandPressed_ = false;
};

}  // namespace mzr::cli
