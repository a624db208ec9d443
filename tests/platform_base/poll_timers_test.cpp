#include "runtime/poll_timers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace mzr::platform {
namespace {

constexpr int kBoundMs = 5000;
constexpr int kHourMs = 3600 * 1000;

class CountingHandler : public TimerHandler {
  public:
    explicit CountingHandler(PollLoop& loop) : loop_(loop) {}
    void OnTimer(int id) override {
        ids.push_back(id);
        if (onTick) {
            onTick(id);
        }
        loop_.Wake();
    }
    std::vector<int> ids;
    std::function<void(int)> onTick;

  private:
    PollLoop& loop_;
};

// Time for a tick that should not come to show: ten periods of the timers below and more.
void RunFor(PollLoop& loop, int ms = 60) {
    loop.RunUntil([] { return false; }, ms);
}

TEST(PollTimers, ATimerFiresAgainAndAgainWithItsIdUntilKilled) {
    PollLoop loop;
    PollTimers timers(loop);
    CountingHandler handler(loop);
    timers.SetHandler(&handler);
    timers.SetTimer(4, 5);
    ASSERT_TRUE(loop.RunUntil([&] { return handler.ids.size() >= 3; }, kBoundMs));
    EXPECT_EQ(handler.ids, std::vector<int>(handler.ids.size(), 4));
    timers.KillTimer(4);
    EXPECT_FALSE(timers.IsArmed(4));
    const auto ticks = handler.ids.size();
    RunFor(loop);
    EXPECT_EQ(handler.ids.size(), ticks);
    timers.KillTimer(4);  // not armed: harmless
    timers.KillTimer(99);
}

TEST(PollTimers, AHandlerMayKillItsOwnTimerInsideItsTick) {
    PollLoop loop;
    PollTimers timers(loop);
    CountingHandler handler(loop);
    handler.onTick = [&](int id) { timers.KillTimer(id); };
    timers.SetHandler(&handler);
    timers.SetTimer(1, 5);
    ASSERT_TRUE(loop.RunUntil([&] { return !handler.ids.empty(); }, kBoundMs));
    RunFor(loop);
    EXPECT_EQ(handler.ids, std::vector<int>{1});
    EXPECT_FALSE(timers.IsArmed(1));
}

TEST(PollTimers, SettingAnArmedIdReplacesItsPeriodInsteadOfAddingATimer) {
    PollLoop loop;
    PollTimers timers(loop);
    CountingHandler handler(loop);
    timers.SetHandler(&handler);
    timers.SetTimer(2, 5);
    timers.SetTimer(2, kHourMs);  // nothing may fire during the test
    RunFor(loop, 100);
    EXPECT_TRUE(handler.ids.empty());
    EXPECT_TRUE(timers.IsArmed(2));
}

// From inside its first tick the handler re-arms its own timer with an hour and arms another,
// which kills itself on its first tick: one tick each, and the first is still armed.
TEST(PollTimers, AHandlerMaySetTimersInsideItsTick) {
    PollLoop loop;
    PollTimers timers(loop);
    CountingHandler handler(loop);
    handler.onTick = [&](int id) {
        if (id == 1) {
            timers.SetTimer(1, kHourMs);
            timers.SetTimer(2, 1);
        } else {
            timers.KillTimer(id);
        }
    };
    timers.SetHandler(&handler);
    timers.SetTimer(1, 1);
    ASSERT_TRUE(loop.RunUntil([&] { return handler.ids.size() >= 2; }, kBoundMs));
    RunFor(loop);
    EXPECT_EQ(handler.ids, (std::vector<int>{1, 2}));
    EXPECT_TRUE(timers.IsArmed(1));
    EXPECT_FALSE(timers.IsArmed(2));
}

TEST(PollTimers, TicksWithoutAHandlerAreDroppedAndTheTimerRunsOn) {
    PollLoop loop;
    PollTimers timers(loop);
    CountingHandler handler(loop);
    timers.SetTimer(3, 2);
    RunFor(loop, 20);
    EXPECT_TRUE(timers.IsArmed(3));
    timers.SetHandler(&handler);
    ASSERT_TRUE(loop.RunUntil([&] { return !handler.ids.empty(); }, kBoundMs));
    EXPECT_EQ(handler.ids[0], 3);
}

TEST(PollTimers, ANegativePeriodLeavesTheIdKilled) {
    PollLoop loop;
    PollTimers timers(loop);
    CountingHandler handler(loop);
    timers.SetHandler(&handler);
    timers.SetTimer(5, 1);
    timers.SetTimer(5, -1);
    EXPECT_FALSE(timers.IsArmed(5));
    RunFor(loop, 20);
    EXPECT_TRUE(handler.ids.empty());
}

// The loop outlives the timers; what they had armed in it goes with them.
TEST(PollTimers, DestroyedTimersLeaveNothingInTheLoop) {
    PollLoop loop;
    CountingHandler handler(loop);
    {
        PollTimers timers(loop);
        timers.SetHandler(&handler);
        timers.SetTimer(1, 1);
        timers.SetTimer(2, 3);
    }
    RunFor(loop, 20);
    EXPECT_TRUE(handler.ids.empty());
}

}  // namespace
}  // namespace mzr::platform
