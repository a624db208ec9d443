/*
 * Runs timers against a live event loop: the handler records the id of each tick, and a test runs
 * events until enough ticks have come or a fixed time has passed. The handler can also call back
 * from inside a tick, so a test can kill a timer while that timer is being served.
 */
#include "runtime/qt_timers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "support/event_wait.h"

namespace mzr::platform {
namespace {

using namespace std::chrono_literals;

class CountingHandler : public TimerHandler {
  public:
    void OnTimer(int id) override {
        ids.push_back(id);
        if (onTick) {
            onTick(id);
        }
    }
    std::vector<int> ids;
    std::function<void(int)> onTick;
};

TEST(QtTimers, ATimerFiresAgainAndAgainWithItsIdUntilKilled) {
    QtTimers timers;
    CountingHandler handler;
    timers.SetHandler(&handler);
    timers.SetTimer(4, 5);
    ASSERT_TRUE(test::WaitUntil([&] { return handler.ids.size() >= 3; }));
    // The expected list has the same length and holds only 4, so one wrong id anywhere fails.
    EXPECT_EQ(handler.ids, std::vector<int>(handler.ids.size(), 4));
    timers.KillTimer(4);
    EXPECT_FALSE(timers.IsArmed(4));
    const auto ticks = handler.ids.size();
    test::RunEventsFor(50ms);
    EXPECT_EQ(handler.ids.size(), ticks);
}

TEST(QtTimers, AHandlerMayKillItsOwnTimerInsideItsTick) {
    QtTimers timers;
    CountingHandler handler;
    handler.onTick = [&](int id) { timers.KillTimer(id); };
    timers.SetHandler(&handler);
    timers.SetTimer(1, 5);
    ASSERT_TRUE(test::WaitUntil([&] { return !handler.ids.empty(); }));
    test::RunEventsFor(50ms);
    EXPECT_EQ(handler.ids, std::vector<int>{1});
}

TEST(QtTimers, SettingAnArmedIdReplacesItsPeriodInsteadOfAddingATimer) {
    QtTimers timers;
    CountingHandler handler;
    timers.SetHandler(&handler);
    timers.SetTimer(2, 5);
    timers.SetTimer(2, 3600 * 1000);  // an hour: nothing may fire during the test
    // Twenty periods of the first timer: had it survived beside the second, its ticks would show
    // here.
    test::RunEventsFor(100ms);
    EXPECT_TRUE(handler.ids.empty());
    EXPECT_TRUE(timers.IsArmed(2));
}

}  // namespace
}  // namespace mzr::platform
