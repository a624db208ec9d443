/*
 * Drives periodic timers by advancing a hand-held clock and compares the recorded ticks, each with
 * its id and clock time, against worked-out lists. The fixture joins one clock, the timers and a
 * handler that notes the time on each call. An optional callback lets a test change the timers in
 * the middle of an advance.
 */
#include "runtime/manual_timers.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace mzr {
namespace {

struct Tick {
    int id;
    std::int64_t atMs;
    bool operator==(const Tick&) const = default;
};

// Records every tick with the clock's time, and runs `onTick` for the test's own reaction.
class RecordingHandler : public TimerHandler {
  public:
    explicit RecordingHandler(const Clock& clock) : clock_(clock) {}
    void OnTimer(int id) override {
        ticks.push_back({id, clock_.NowMs()});
        if (onTick) {
            onTick(id);
        }
    }
    std::vector<Tick> ticks;
    std::function<void(int)> onTick;

  private:
    const Clock& clock_;
};

class ManualTimersTest : public ::testing::Test {
  protected:
    ManualTimersTest() { timers.SetHandler(&handler); }
    // Declared first because members are built in declaration order, and both the timers and the
    // handler are constructed from this clock.
    ManualClock clock;
    ManualTimers timers{clock};
    RecordingHandler handler{clock};
};

TEST_F(ManualTimersTest, FiresEveryDueTickInTimeOrderWithTheClockAtTheTick) {
    timers.SetTimer(2, 1500);
    timers.SetTimer(1, 1000);
    timers.AdvanceMs(3500);
    // At 3000 both are due: the lower id first.
    const std::vector<Tick> expected = {{1, 1000}, {2, 1500}, {1, 2000}, {1, 3000}, {2, 3000}};
    EXPECT_EQ(handler.ticks, expected);
    EXPECT_EQ(clock.NowMs(), 3500);
    handler.ticks.clear();
    timers.AdvanceMs(500);  // 3500 + 500: timer 1's tick at 4000, timer 2's is at 4500
    EXPECT_EQ(handler.ticks, (std::vector<Tick>{{1, 4000}}));
}

TEST_F(ManualTimersTest, SettingAnArmedIdArmsItAgainFromNow) {
    timers.SetTimer(1, 1000);
    timers.AdvanceMs(900);
    timers.SetTimer(1, 1000);
    EXPECT_EQ(timers.PeriodMs(1), 1000);
    // Runs from 900 to 1900. Had the first arming survived, a tick at 1000 would be recorded as
    // well.
    timers.AdvanceMs(1000);
    EXPECT_EQ(handler.ticks, (std::vector<Tick>{{1, 1900}}));
}

TEST_F(ManualTimersTest, HandlerMayKillItsOwnTimerAndArmOthersWithinOneAdvance) {
    handler.onTick = [this](int id) {
        if (id == 1) {
            timers.KillTimer(1);
            timers.SetTimer(3, 500);
        }
    };
    timers.SetTimer(1, 1000);
    // Timer 3 is armed during the tick at 1000, so it fires at 1500 and 2000; its next tick, 2500,
    // lies past 2200.
    timers.AdvanceMs(2200);
    EXPECT_EQ(handler.ticks, (std::vector<Tick>{{1, 1000}, {3, 1500}, {3, 2000}}));
    EXPECT_FALSE(timers.IsArmed(1));
    EXPECT_TRUE(timers.IsArmed(3));
    timers.KillTimer(3);
    timers.KillTimer(4);  // never armed: harmless
    timers.AdvanceMs(10000);
    EXPECT_EQ(handler.ticks.size(), 3U);
}

}  // namespace
}  // namespace mzr
