// How a command waits for the end of its transaction: on the events it hands on, with no
// timer of its own between the event that ended the transaction and its return.
#include "link_session.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <QTimer>
#include <csignal>
#include <sstream>

#include "stop_signals.h"

namespace mzr::cli {
namespace {

// The question is asked at the start and at each wake only: a wait that also asked on a
// polling timer (every 5 ms, say) would ask several more times in the 30 ms before the end,
// and would return only at the poll after the event that ended it.
TEST(LinkSessionTest, RunUntilAsksOnlyWhenWokenAndEndsOnTheWakeThatFinishedIt) {
    std::ostringstream err;
    LinkSession session(err, false);
    bool finished = false;
    bool laterTickRan = false;
    int asked = 0;
    QTimer::singleShot(0, [&] { session.Wake(); });
    QTimer::singleShot(30, [&] {
        finished = true;
        session.Wake();
        // Due at once, but the run has ended in the turn of the wake that finished it.
        QTimer::singleShot(0, [&] { laterTickRan = true; });
    });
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
