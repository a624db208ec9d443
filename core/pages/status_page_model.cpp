/*
 * Turns relay replies and port events into what the Status page shows, then tells the observer to
 * redraw. Replies are decoded into lamps, texts and numbers by the status decoding functions,
 * while port events and missed polls move a single readings state that the status line is worded
 * from. Losing the live state goes through one routine that blanks the lamps and breaks the trend.
 * State is updated before the observer is called, so a redraw made from the callback sees the new
 * values.
 */
#include "pages/status_page_model.h"

#include "runtime/local_time.h"

namespace mzr::pages {
namespace {

std::vector<std::string> InitialMeasurementTexts(const models::ModelDescription& model) {
    std::vector<std::string> texts;
    for (const models::Measurement& measurement : model.measurements) {
        texts.emplace_back(measurement.initialText);
    }
    return texts;
}

// Models keep a pointer to this clock, so it has static storage and no model owns it.
const SteadyClock kSystemSteadyClock;

}  // namespace

// Both references are kept, so the model description and the report fields must outlive the page.
// The number lists start with one empty entry per value, and three fault values start as five
// lines: "none", empty, "none", empty, "none".
StatusPageModel::StatusPageModel(const models::ModelDescription& model, ReportFields& reportFields)
    : model_(model),
      reportFields_(reportFields),
      identity_{{model.acceptedModels.begin(), model.acceptedModels.end()}, model.modelChars},
      lamps_(model.lamps.size(), LampState::kNoData),
      measurementTexts_(InitialMeasurementTexts(model)),
      faultLines_(FaultListLines(std::vector<std::string>(model.faultValues.size(), "none"))),
      measurementNumbers_(model.measurements.size()),
      faultNumbers_(model.faultValues.size()),
      localTime_([] { return LocalTimeNow(); }),
      steadyClock_(&kSystemSteadyClock),
      unixMs_([] { return UnixMsNow(); }),
      trend_(model) {}

// The index is not checked; it must be below the model's lamp count.
int StatusPageModel::VisibleIconId(std::size_t lamp) const {
    const models::StatusLamp& icons = model_.lamps[lamp];
    switch (lamps_[lamp]) {
        case LampState::kNoData:
            return icons.noDataId;
        case LampState::kClear:
            return icons.clearId;
        case LampState::kSet:
            return icons.setId;
    }
    return icons.noDataId;
}

// Only the lamps become current here. After an interruption the readings are live again while the
// measurements stay marked as old until their own reply arrives.
void StatusPageModel::ShowStateFlags(std::uint16_t register1100, std::uint16_t register1101) {
    lamps_ = LampStates(model_, register1100, register1101);
    NoteGoodPoll();
    NotifyPageChanged();
}

void StatusPageModel::ShowMeasurements(const comm::ReplyView& reply) {
    const std::vector<std::uint16_t> words = RegistersOf(reply, model_.measurementRegisters);
    measurementTexts_ = pages::MeasurementTexts(model_, words);
    measurementNumbers_ = pages::MeasurementNumbers(model_, words);
    measurementsCurrent_ = true;
    trend_.Add(steadyClock_->NowMs(), unixMs_(), measurementNumbers_);
    NoteGoodPoll();
    NotifyPageChanged();
}

void StatusPageModel::OnPollUnanswered() {
    OnNoReply();
}

// A closed or lost port keeps its own reason, and a second missed poll changes nothing and causes
// no redraw.
void StatusPageModel::OnNoReply() {
    if (readings_ == ReadingsState::kLive || readings_ == ReadingsState::kWaiting) {
        Forget(ReadingsState::kNoReply);
        NotifyPageChanged();
    }
}

// After a lost port the page already counts as closed, so a later call with false returns early
// and keeps the loss reason and its time.
void StatusPageModel::FollowPort(bool open) {
    if (open == portOpen_) {
        return;
    }
    portOpen_ = open;
    if (open) {
        lostReason_.clear();
        closedAt_.reset();
        Forget(ReadingsState::kWaiting);
    } else {
        closedAt_ = localTime_();
        Forget(ReadingsState::kPortClosed);
    }
    NotifyPageChanged();
}

void StatusPageModel::OnPortLost(const std::string& reason) {
    portOpen_ = false;
    closedAt_ = localTime_();
    lostReason_ = reason;
    Forget(ReadingsState::kPortLost);
    NotifyPageChanged();
}

void StatusPageModel::OnKillActive() {
    if (readings_ == ReadingsState::kLive || readings_ == ReadingsState::kNoReply) {
        Forget(ReadingsState::kWaiting);
        NotifyPageChanged();
    }
}

void StatusPageModel::NoteGoodPoll() {
    // Marking the port open also makes the next FollowPort(true) a non-change; otherwise it would
    // throw the fresh readings back to waiting.
    lastGoodPoll_ = localTime_();
    // A reply means the port is open, whether or not the window has looked since it opened.
    portOpen_ = true;
    readings_ = ReadingsState::kLive;
}

// Measurement texts and numbers are left in place, and callers redraw themselves.
void StatusPageModel::Forget(ReadingsState why) {
    readings_ = why;
    lamps_.assign(model_.lamps.size(), LampState::kNoData);
    measurementsCurrent_ = false;
    trend_.Interrupt();
}

std::string StatusPageModel::TimeText(const std::tm& time) const {
    char text[32];
    // The usual result takes 19 characters plus the terminator; strftime returns 0 if it does not
    // fit, which gives an empty text.
    const std::size_t size = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &time);
    return std::string(text, size);
}

std::string StatusPageModel::ReadingsText() const {
    std::string text;
    switch (readings_) {
        case ReadingsState::kLive:
            break;
        case ReadingsState::kNeverConnected:
            text = "Not connected.";
            break;
        case ReadingsState::kWaiting:
            text = "Waiting for the relay.";
            break;
        case ReadingsState::kNoReply:
            text = "No reply from the relay.";
            break;
        case ReadingsState::kPortClosed:
            // The closing time is set before either closed state is entered and reset only on
            // opening, so it has a value here.
            text = "Port closed at " + TimeText(*closedAt_) + ".";
            break;
        case ReadingsState::kPortLost:
            text = "Port lost at " + TimeText(*closedAt_);
            if (!lostReason_.empty()) {
                text += ": " + lostReason_;
            }
            // The link's reasons are sentences of their own.
            if (text.back() != '.') {
                text += '.';
            }
            break;
    }
    if (lastGoodPoll_) {
        text += (text.empty() ? "" : " ") + std::string("Last good poll: ") +
                TimeText(*lastGoodPoll_) + ".";
    }
    return text;
}

// Does not count as a good poll: the readings state and the last poll time stay as they were.
void StatusPageModel::ShowFaultRecord(const comm::ReplyView& reply) {
    const std::vector<std::uint16_t> words = RegistersOf(reply, model_.faultRegisters);
    const std::vector<std::string> texts = FaultTexts(model_, words);
    faultNumbers_ = pages::FaultNumbers(model_, words);
    faultLines_ = FaultListLines(texts);
    WriteFaultReportFields(model_, texts, reportFields_);
    NotifyPageChanged();
}

void StatusPageModel::NotifyPageChanged() {
    if (observer_ != nullptr) {
        observer_->OnPageChanged();
    }
}

}  // namespace mzr::pages
