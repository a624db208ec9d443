#pragma once

// Fakes shared by the page transaction tests: a link that records what is sent (with the
// fake clock's time), an input lock that says whether it is held, and reply frames of a relay.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "comm/comm_session.h"
#include "comm/device_identity.h"
#include "comm/frame.h"
#include "comm/link.h"
#include "comm/request_builder.h"
#include "comm/trace.h"
#include "pages/input_lock.h"
#include "pages/transaction_outcome.h"
#include "runtime/clock.h"
#include "runtime/manual_timers.h"
#include "ui/scripted_user_interface.h"

namespace mzr::test {

struct SentFrame {
    std::int64_t timeMs;
    comm::Frame bytes;
};

class FakeLink final : public comm::Link {
  public:
    explicit FakeLink(const Clock& clock) : clock_(clock) {}

    bool IsOpen() const override { return open; }
    void Close() override {
        open = false;
        ++closeCount;
    }
    void SetReceiver(comm::FrameReceiver* r) override { receiver = r; }

    std::vector<comm::Frame> Frames() const {
        std::vector<comm::Frame> frames;
        for (const SentFrame& s : sent) {
            frames.push_back(s.bytes);
        }
        return frames;
    }
    std::vector<std::int64_t> SendTimesMs() const {
        std::vector<std::int64_t> times;
        for (const SentFrame& s : sent) {
            times.push_back(s.timeMs);
        }
        return times;
    }
    const comm::Frame& Last() const { return sent.back().bytes; }

    bool open = true;
    int closeCount = 0;
    comm::FrameReceiver* receiver = nullptr;
    std::vector<SentFrame> sent;

  protected:
    std::size_t WriteBytes(std::span<const std::uint8_t> bytes) override {
        if (!open) {
            return 0;
        }
        sent.push_back(SentFrame{clock_.NowMs(), comm::Frame(bytes.begin(), bytes.end())});
        return bytes.size();
    }

  private:
    const Clock& clock_;
};

// The frames the link was told were dropped, with why (a transaction's second answers).
class DropTrace final : public comm::TraceSink {
  public:
    struct Dropped {
        comm::Frame bytes;
        comm::DropReason reason;
        bool operator==(const Dropped&) const = default;
    };
    void OnTrace(const comm::TraceEvent& event) override {
        if (event.dropReason) {
            dropped.push_back({event.bytes, *event.dropReason});
        }
    }
    std::vector<Dropped> dropped;
};

class FakeInputLock final : public pages::InputLock {
  public:
    void Acquire() override {
        held = true;
        ++acquires;
    }
    void Release() override { held = false; }

    bool held = false;
    int acquires = 0;
};

// Every end of a transaction, in order.
class OutcomeRecorder final : public pages::TransactionObserver {
  public:
    void OnTransactionEnd(const pages::TransactionOutcome& outcome) override {
        outcomes.push_back(outcome);
    }
    std::vector<pages::TransactionOutcome> outcomes;
};

// A question or message box is modal: while it is up, the event loop runs and frames come in.
// This user lets them in, one box after the other, before answering from the script.
class ModalUser final : public ui::UserInterface {
  public:
    using UserInterface::ShowMessage;
    void ShowMessage(const ui::Message& message) override {
        script.ShowMessage(message);
        LetFramesIn();
    }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        const bool yes = script.AskYesNo(text, caption);
        LetFramesIn();
        return yes;
    }

    ui::ScriptedUserInterface script;
    comm::FrameReceiver* receiver = nullptr;
    // Frames that arrive while the next box is up.
    std::vector<std::vector<comm::Frame>> whileUp;

  private:
    void LetFramesIn() {
        if (whileUp.empty() || receiver == nullptr) {
            return;
        }
        const std::vector<comm::Frame> frames = whileUp.front();
        whileUp.erase(whileUp.begin());
        for (const comm::Frame& frame : frames) {
            receiver->OnFrame(frame);
        }
    }
};

// A line of its own for one case of a table, so that no case sees another's frames, timers,
// boxes or lock: the fake clock and its timers, the link with its trace of dropped frames, the
// session on it, the user (scripted, or one that lets frames in while a box is up) and the
// input lock.
template <typename User = ui::ScriptedUserInterface>
struct CaseLine {
    CaseLine() { link.SetTrace(&trace, &clock); }
    CaseLine(const CaseLine&) = delete;
    CaseLine& operator=(const CaseLine&) = delete;

    ManualClock clock;
    ManualTimers timers{clock};
    FakeLink link{clock};
    DropTrace trace;
    comm::CommSession session{link};
    User ui;
    FakeInputLock lock;
};

inline comm::Frame WithCrc(comm::Frame frame) {
    comm::AppendCrc(frame);
    return frame;
}

// A normal reply of function 3 or 4 carrying `registers`, high byte first.
inline comm::Frame RegisterReply(std::uint8_t function, const std::vector<std::uint16_t>& registers,
                                 std::uint8_t slave = 1) {
    comm::Frame frame = {slave, function, static_cast<std::uint8_t>(2 * registers.size())};
    for (const std::uint16_t r : registers) {
        frame.push_back(static_cast<std::uint8_t>(r >> 8));
        frame.push_back(static_cast<std::uint8_t>(r & 0xFF));
    }
    return WithCrc(frame);
}

inline comm::Frame ExceptionReply(std::uint8_t function, std::uint8_t code,
                                  std::uint8_t slave = 1) {
    return WithCrc({slave, static_cast<std::uint8_t>(function | comm::kExceptionFlag), code});
}

// The reply of a relay of this identity to the device check.
inline comm::Frame DeviceCheckReply(std::string_view model, std::size_t modelChars = 7,
                                    std::string_view version = "1.03") {
    const auto registers = comm::DeviceCheckRegisters(model, modelChars, version);
    return RegisterReply(3, std::vector<std::uint16_t>(registers.begin(), registers.end()));
}

// A write's normal reply: its first six bytes echoed (function 5 and 16 alike).
inline comm::Frame EchoOf(const comm::Frame& request) {
    return WithCrc(comm::Frame(request.begin(), request.begin() + 6));
}

// What a healthy relay of `model` answers to `request`: the identity to the device check,
// zero registers to any other read, an echo to a write.
inline comm::Frame AnswerTo(const comm::Frame& request, std::string_view model) {
    const std::uint8_t function = request[1];
    if (function == 5 || function == 16) {
        return EchoOf(request);
    }
    const auto start = static_cast<std::uint16_t>((request[2] << 8) | request[3]);
    const auto count = static_cast<std::size_t>((request[4] << 8) | request[5]);
    if (function == 3 && start == comm::kDeviceCheckStart && count == comm::kDeviceCheckCount) {
        return DeviceCheckReply(model);
    }
    return RegisterReply(function, std::vector<std::uint16_t>(count, 0));
}

}  // namespace mzr::test
