#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/model_description.h"
#include "pages/measurement_trend.h"
#include "pages/report_fields.h"
#include "pages/status_decoding.h"
#include "pages/transaction_hooks.h"
#include "runtime/clock.h"

namespace mzr::pages {

// The question "CLR" asks in the window program before the relay's only fault record is
// erased ("Erase the relay's fault record? An erased record cannot be brought back."). A
// script's `mzr fault clear` is its own answer and asks nothing.
inline constexpr std::string_view kFaultClearQuestion =
    "계전기의 고장 기록을 지우시겠습니까?\n\n지운 기록은 되돌릴 수 없습니다.";
inline constexpr std::string_view kFaultClearQuestionCaption = "Fault Clear";

// Why the page's readings are not (or no longer) the relay's state now.
enum class ReadingsState {
    kLive,            // the last poll was answered
    kNeverConnected,  // the port is closed and the page has seen no close
    kWaiting,         // the port is open; no poll answered since it opened or the page was entered
    kNoReply,         // the port is open, and a poll has gone unanswered since the last reply
    kPortClosed,      // the port closed while the page watched it (Disconnect, let go)
    kPortLost,        // the port went away under the program (an adapter pulled out)
};

class StatusPageObserver {
  public:
    virtual ~StatusPageObserver() = default;
    // Lamps, measurement texts or fault lines changed: draw them again.
    virtual void OnPageChanged() = 0;
    // The device check on entering the page matched; polling has started.
    virtual void OnDeviceMatched() {}
};

// The Status page of one model without its window: what each lamp shows, the texts of the
// measurement edits and the lines of the fault list. A new page shows every lamp without
// data, the measurements' initial texts and "none" on every fault value line. The status
// transaction feeds it replies through StatusPageHooks.
//
// It also says how current the readings are. The state flags and the measurements are the
// relay's state only while the polls are answered: once a poll goes unanswered, the port
// closes or the page is left, the lamps show no data again (a lamp lit by an old reply would
// pass for a live one) and the measurements keep their last texts, marked as not current;
// a line tells why and when the last poll was answered. The fault record is the record read
// at "Read" and stays as read.
class StatusPageModel final : public StatusPageHooks {
  public:
    StatusPageModel(const models::ModelDescription& model, ReportFields& reportFields);

    const models::ModelDescription& Model() const { return model_; }
    void SetObserver(StatusPageObserver* observer) { observer_ = observer; }

    const std::vector<LampState>& Lamps() const { return lamps_; }
    // The icon control lamp i shows now (no data, clear or set).
    int VisibleIconId(std::size_t lamp) const;
    const std::vector<std::string>& MeasurementTexts() const { return measurementTexts_; }
    const std::vector<std::string>& FaultLines() const { return faultLines_; }
    // The numbers each measurement and each fault value shows (ValueNumbersOf); none before
    // the relay has sent them.
    const std::vector<std::vector<std::string>>& MeasurementNumbers() const {
        return measurementNumbers_;
    }
    const std::vector<std::vector<std::string>>& FaultNumbers() const { return faultNumbers_; }

    // ---- how current the readings are
    // The machine's local time, for the time of the last good poll; the system's by default.
    void SetLocalClock(std::function<std::tm()> localTime) { localTime_ = std::move(localTime); }
    ReadingsState Readings() const { return readings_; }
    // The measurement texts are the relay's values now (else they are the last ones read).
    bool MeasurementsCurrent() const { return measurementsCurrent_; }
    // When a poll was last answered; none before the first.
    const std::optional<std::tm>& LastGoodPoll() const { return lastGoodPoll_; }
    // The line the page shows about it: "Port closed at 2027-01-02 18:20:40. Last good poll:
    // 2027-01-02 18:20:31."
    std::string ReadingsText() const;
    // ---- the trend of the measurements while the page polls
    // The clocks its samples are stamped with: the monotonic one for the span, the calendar
    // (milliseconds since 1970 UTC) for their times of day; the system's by default.
    void SetTrendClocks(const Clock& steady, std::function<std::int64_t()> unixMs) {
        steadyClock_ = &steady;
        unixMs_ = std::move(unixMs);
    }
    const MeasurementTrend& Trend() const { return trend_; }
    // Now, on the trend's monotonic clock.
    std::int64_t TrendNowMs() const { return steadyClock_->NowMs(); }

    // "Read", "RST" and "CLR" can be used: only while the port is open.
    bool CommandsEnabled() const { return portOpen_; }

    // The port as the window finds it now (after every command and clock tick); only a change
    // counts. A port closed under the page makes its readings unknown.
    void FollowPort(bool open);
    // The port went away under the link, for `reason`.
    void OnPortLost(const std::string& reason);
    // The page is left: its polling stops, so what it shows is no longer watched.
    void OnKillActive();
    // The relay left a request unanswered (a poll, or a command that gave up and left the
    // polling stopped): what the page shows is no longer the relay's state.
    void OnNoReply();

    // StatusPageHooks
    const DeviceIdentitySpec& Identity() const override { return identity_; }
    std::uint16_t MeasurementCount() const override { return model_.measurementRegisters; }
    std::uint16_t FaultCount() const override { return model_.faultRegisters; }
    void ShowStateFlags(std::uint16_t register1100, std::uint16_t register1101) override;
    void ShowMeasurements(const comm::ReplyView& reply) override;
    void ShowFaultRecord(const comm::ReplyView& reply) override;
    void OnPollUnanswered() override;
    void OnDeviceMatched() override {
        if (observer_ != nullptr) {
            observer_->OnDeviceMatched();
        }
    }

  private:
    void NotifyPageChanged();
    // A poll was answered: the readings are live, as of now.
    void NoteGoodPoll();
    // What the lamps and measurements show is no longer the relay's state, for `why`.
    void Forget(ReadingsState why);
    std::string TimeText(const std::tm& time) const;

    const models::ModelDescription& model_;
    ReportFields& reportFields_;
    StatusPageObserver* observer_ = nullptr;
    DeviceIdentitySpec identity_;
    std::vector<LampState> lamps_;
    std::vector<std::string> measurementTexts_;
    std::vector<std::string> faultLines_;
    std::vector<std::vector<std::string>> measurementNumbers_;
    std::vector<std::vector<std::string>> faultNumbers_;

    std::function<std::tm()> localTime_;
    bool portOpen_ = false;
    ReadingsState readings_ = ReadingsState::kNeverConnected;
    bool measurementsCurrent_ = false;
    std::optional<std::tm> lastGoodPoll_;
    std::optional<std::tm> closedAt_;
    std::string lostReason_;

    const Clock* steadyClock_;
    std::function<std::int64_t()> unixMs_;
    MeasurementTrend trend_;
};

}  // namespace mzr::pages
