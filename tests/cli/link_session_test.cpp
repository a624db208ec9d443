// How a command waits for the end of its transaction: on the events it hands on, with no
// timer of its own between the event that ended the transaction and its return.
#include "link_session.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "stop_signals.h"

namespace mzr::cli {
namespace {

// The question is asked at the start and at each wake only: a wait that also asked on a
// polling timer (every 5 ms, say) would ask several more times in the 30 ms before the end,
// and would return only at the poll after the event that ended it.
// Steps a script on the session's own timers, one step per tick of timer 1.
class ScriptedTicks final : public TimerHandler {
  public:
    ScriptedTicks(Timers& timers, std::vector<std::function<void()>> steps)
        : timers_(timers), steps_(std::move(steps)) {
        timers_.SetHandler(this);
    }
    void OnTimer(int id) override {
        if (next_ < steps_.size()) {
            steps_[next_++]();
        }
        if (next_ == steps_.size()) {
            timers_.KillTimer(id);
        }
    }

  private:
    Timers& timers_;
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
};

TEST(LinkSessionTest, RunUntilAsksOnlyWhenWokenAndEndsOnTheWakeThatFinishedIt) {
    std::ostringstream err;
    LinkSession session(err, false);
    bool finished = false;
    bool laterTickRan = false;
    int asked = 0;
    const std::unique_ptr<Timers> timers = session.MakeTimers();
    const std::unique_ptr<Timers> laterTimers = session.MakeTimers();
    ScriptedTicks later(*laterTimers, {[&] { laterTickRan = true; }});
    ScriptedTicks script(*timers, {[&] { session.Wake(); },
                                   [&] {
                                       finished = true;
                                       session.Wake();
                                       // Due at once, but the run has ended in the turn of
                                       // the wake that finished it.
                                       laterTimers->SetTimer(1, 0);
                                   }});
    timers->SetTimer(1, 15);
    EXPECT_TRUE(session.RunUntil(
        [&] {
            ++asked;
            return finished;
        },
        10'000));
    EXPECT_EQ(asked, 3) << "at the start, at the first wake and at the last";
    EXPECT_FALSE(laterTickRan);
}

TEST(LinkSessionTest, RunUntilThatIsNeverWokenEndsAtItsLimit) {
    std::ostringstream err;
    LinkSession session(err, false);
    EXPECT_FALSE(session.RunUntil([] { return false; }, 20));
    session.Wake();  // outside a run: nothing to end
}

// A watch that runs until Ctrl-C wakes on the signal's pipe rather than on a timer.
TEST(LinkSessionTest, AStopSignalMakesItsPipeReadable) {
    const StopSignals stops;
    ASSERT_GE(stops.WakeFd(), 0);
    pollfd quiet{stops.WakeFd(), POLLIN, 0};
    EXPECT_EQ(poll(&quiet, 1, 0), 0);
    std::raise(SIGINT);
    pollfd ready{stops.WakeFd(), POLLIN, 0};
    EXPECT_EQ(poll(&ready, 1, 0), 1);
    EXPECT_TRUE(stops.Raised());
    // The next command of the process starts without the old byte.
    const StopSignals next;
    pollfd drained{next.WakeFd(), POLLIN, 0};
    EXPECT_EQ(poll(&drained, 1, 0), 0);
    EXPECT_FALSE(next.Raised());
}

}  // namespace
}  // namespace mzr::cli
