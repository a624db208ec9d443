/*
 * Keeps copies of what a channel hands over, so that a test can compare them afterwards. The
 * receiver stores without a lock, so its vectors must be read on the delivering thread or once
 * delivery has ended; the trace sink locks each access and hands out snapshots.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comm/frame.h"
#include "comm/link.h"
#include "comm/trace.h"

namespace mzr::test {

// What the channel delivered, and on which thread.
class RecordingReceiver : public comm::FrameReceiver {
  public:
    void OnFrame(std::span<const std::uint8_t> frame) override {
        frames.emplace_back(frame.begin(), frame.end());
        threads.push_back(std::this_thread::get_id());
        // The frame is already in `frames` here, so the callback can look at it.
        if (onFrame) {
            onFrame();
        }
    }
    void OnLinkLost(const std::string& reason) override {
        lostReasons.push_back(reason);
        threads.push_back(std::this_thread::get_id());
    }

    // What the receiver does with a frame once it has recorded it.
    std::function<void()> onFrame;
    std::vector<comm::Frame> frames;
    std::vector<std::string> lostReasons;
    // One entry per call of either kind, in call order: frame, loss, frame gives three threads but
    // two frames, and threads[1] belongs to the loss.
    std::vector<std::thread::id> threads;
};

// The trace as it arrives from both threads.
class RecordingTraceSink : public comm::TraceSink {
  public:
    struct Entry {
        comm::TraceEvent event;
        std::thread::id thread;
    };

    void OnTrace(const comm::TraceEvent& event) override {
        const std::lock_guard lock(mutex_);
        entries_.push_back({event, std::this_thread::get_id()});
    }

    std::vector<Entry> Entries() const {
        const std::lock_guard lock(mutex_);
        return entries_;
    }

    std::vector<comm::TraceEvent> Received() const {
        std::vector<comm::TraceEvent> received;
        // Entries() takes mutex_ itself, and std::mutex is not recursive, so this method must not
        // hold it.
        for (const Entry& entry : Entries()) {
            if (entry.event.direction == comm::TraceDirection::kReceived) {
                received.push_back(entry.event);
            }
        }
        return received;
    }

    std::size_t ReceivedCount() const { return Received().size(); }

  private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace mzr::test
