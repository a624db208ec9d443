#include "runtime/poll_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "loop_support.h"

namespace mzr::platform {
namespace {

using namespace std::chrono_literals;
using test::Pipe;

// Long enough that a test never meets it unless the loop is broken.
constexpr int kBoundMs = 5000;

bool Never() {
    return false;
}

TEST(PollLoop, TimersFireByDueTimeAndThoseDueTogetherInTheOrderStarted) {
    PollLoop loop;
    std::string order;
    const auto due = PollLoop::Clock::now() + 3ms;
    loop.StartTimerAt(due, [&] { order += 'a'; });
    loop.StartTimer(1ms, [&] { order += 'b'; });
    loop.StartTimerAt(due, [&] { order += 'c'; });
    loop.StartTimer(6ms, [&] {
        order += 'd';
        loop.Wake();
    });
    EXPECT_TRUE(loop.RunUntil([&] { return order.size() == 4; }, kBoundMs));
    EXPECT_EQ(order, "bacd");
}

TEST(PollLoop, ACallbackMayCancelTimersIncludingOneDueInTheSameTurnAndItsOwn) {
    PollLoop loop;
    std::string fired;
    const auto due = PollLoop::Clock::now() + 1ms;
    PollLoop::TimerId second = 0;
    PollLoop::TimerId first = 0;
    first = loop.StartTimerAt(due, [&] {
        fired += '1';
        loop.CancelTimer(second);
        loop.CancelTimer(first);  // fired already: harmless
    });
    second = loop.StartTimerAt(due, [&] { fired += '2'; });
    const PollLoop::TimerId cancelled = loop.StartTimer(2ms, [&] { fired += '3'; });
    loop.CancelTimer(cancelled);
    loop.CancelTimer(cancelled);
    loop.StartTimer(10ms, [&] {
        fired += 'e';
        loop.Wake();
    });
    EXPECT_TRUE(loop.RunUntil([&] { return fired.back() == 'e'; }, kBoundMs));
    EXPECT_EQ(fired, "1e");
}

// A timer that starts itself again with no delay is due at once, turn after turn; the other
// timers and the watches still get their turn, and the run still ends at its limit.
TEST(PollLoop, ATimerRestartingItselfWithoutDelayStarvesNothing) {
    Pipe pipe;
    ASSERT_TRUE(pipe.IsValid());
    PollLoop loop;
    int restarts = 0;
    std::function<void()> restart = [&] {
        ++restarts;
        loop.StartTimer(PollLoop::Clock::duration::zero(), restart);
    };
    loop.StartTimer(PollLoop::Clock::duration::zero(), restart);
    bool timerFired = false;
    bool readable = false;
    loop.StartTimer(2ms, [&] { timerFired = true; });
    loop.WatchReadable(pipe.ReadEnd(), [&] {
        readable = pipe.TakeByte() >= 0;
        loop.StopWatching(pipe.ReadEnd());
    });
    pipe.Put("x");
    EXPECT_FALSE(loop.RunUntil(Never, 20));
    EXPECT_TRUE(timerFired);
    EXPECT_TRUE(readable);
    EXPECT_GT(restarts, 1);
}

TEST(PollLoop, AWatchIsCalledWhileItsDescriptorIsReadableUntilItStopsItselfInside) {
    Pipe pipe;
    ASSERT_TRUE(pipe.IsValid());
    PollLoop loop;
    std::string taken;
    loop.WatchReadable(pipe.ReadEnd(), [&] {
        // One byte a call: the rest keeps the descriptor readable for the next turns.
        taken += static_cast<char>(pipe.TakeByte());
        if (taken.size() == 3) {
            loop.StopWatching(pipe.ReadEnd());
            loop.Wake();
        }
    });
    pipe.Put("abcd");
    EXPECT_TRUE(loop.RunUntil([&] { return taken.size() == 3; }, kBoundMs));
    EXPECT_FALSE(loop.RunUntil(Never, 30)) << "nothing ends a run without a watch";
    EXPECT_EQ(taken, "abc") << "no call after the watch was stopped";
    EXPECT_EQ(pipe.TakeByte(), 'd');
}

TEST(PollLoop, AWatchEndedByAnotherCallbackOfTheSameTurnIsNotCalled) {
    Pipe first;
    Pipe second;
    ASSERT_TRUE(first.IsValid() && second.IsValid());
    PollLoop loop;
    int calls = 0;
    loop.WatchReadable(first.ReadEnd(), [&] {
        ++calls;
        loop.StopWatching(second.ReadEnd());
        loop.StopWatching(first.ReadEnd());
    });
    loop.WatchReadable(second.ReadEnd(), [&] {
        ++calls;
        loop.StopWatching(first.ReadEnd());
        loop.StopWatching(second.ReadEnd());
    });
    first.Put("1");
    second.Put("2");
    EXPECT_FALSE(loop.RunUntil(Never, 30));
    EXPECT_EQ(calls, 1);
}

// A callback closes a watched pipe and watches a new one, which the system gives the same
// descriptor number. The old pipe was readable at the wait; the new one is empty and must not
// be called for what the old one had.
TEST(PollLoop, ANewWatchUnderAReusedDescriptorNumberIsNotCalledForTheOldReadiness) {
    Pipe first;
    auto second = std::make_unique<Pipe>();
    ASSERT_TRUE(first.IsValid() && second->IsValid());
    ASSERT_LT(first.ReadEnd(), second->ReadEnd()) << "the loop calls watches by number";
    PollLoop loop;
    std::unique_ptr<Pipe> third;
    bool thirdCalled = false;
    loop.WatchReadable(first.ReadEnd(), [&] {
        (void)first.TakeByte();
        loop.StopWatching(first.ReadEnd());
        const int reused = second->ReadEnd();
        loop.StopWatching(reused);
        second.reset();
        third = std::make_unique<Pipe>();
        ASSERT_EQ(third->ReadEnd(), reused);
        loop.WatchReadable(third->ReadEnd(), [&] { thirdCalled = true; });
    });
    loop.WatchReadable(second->ReadEnd(), [] {});
    first.Put("1");
    second->Put("2");
    EXPECT_FALSE(loop.RunUntil(Never, 30));
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(thirdCalled);
    third->Put("3");
    EXPECT_FALSE(loop.RunUntil(Never, 30));
    EXPECT_TRUE(thirdCalled) << "the new watch works once its own pipe is readable";
}

TEST(PollLoop, ADescriptorClosedUnderItsWatchEndsTheWatchAfterOneCall) {
    Pipe pipe;
    ASSERT_TRUE(pipe.IsValid());
    PollLoop loop;
    int calls = 0;
    loop.WatchReadable(pipe.ReadEnd(), [&] { ++calls; });
    pipe.Close();
    EXPECT_FALSE(loop.RunUntil(Never, 30));
    EXPECT_EQ(calls, 1);
}

TEST(PollLoop, RunUntilAsksItsQuestionAtTheStartAndAtEachWakeOnly) {
    PollLoop loop;
    bool done = false;
    bool fired = false;
    loop.StartTimer(1ms, [&] { fired = true; });
    EXPECT_TRUE(loop.RunUntil([] { return true; }, kBoundMs));
    EXPECT_FALSE(fired) << "finished at the start: nothing is dispatched";

    loop.StartTimer(1ms, [&] { done = true; });  // says nothing to the loop
    const auto before = PollLoop::Clock::now();
    EXPECT_FALSE(loop.RunUntil([&] { return done; }, 40));
    EXPECT_TRUE(done);
    EXPECT_GE(PollLoop::Clock::now() - before, 40ms) << "a run ends at its limit, not before";

    done = false;
    int asked = 0;
    loop.StartTimer(1ms, [&] { loop.Wake(); });  // asked: not yet
    loop.StartTimer(3ms, [&] {
        done = true;
        loop.Wake();
    });
    EXPECT_TRUE(loop.RunUntil(
        [&] {
            ++asked;
            return done;
        },
        kBoundMs));
    EXPECT_EQ(asked, 3);
    loop.Wake();  // outside a run: harmless
}

TEST(PollLoop, TheCallbackThatEndsARunIsTheLastOneItCalls) {
    PollLoop loop;
    std::string fired;
    const auto due = PollLoop::Clock::now() + 1ms;
    loop.StartTimerAt(due, [&] {
        fired += '1';
        loop.Wake();
    });
    loop.StartTimerAt(due, [&] { fired += '2'; });
    EXPECT_TRUE(loop.RunUntil([&] { return !fired.empty(); }, kBoundMs));
    EXPECT_EQ(fired, "1");
    EXPECT_FALSE(loop.RunUntil(Never, 20));
    EXPECT_EQ(fired, "12") << "the other stayed due for the next run";
}

// A callback of the outer run runs the loop again until a pipe has been read; the pipe's watch
// is dispatched by the inner run, whose Wake ends it and leaves the outer one running until the
// callback wakes it.
TEST(PollLoop, ANestedRunDispatchesTheSameWatchesAndAsksItsOwnQuestion) {
    Pipe pipe;
    ASSERT_TRUE(pipe.IsValid());
    PollLoop loop;
    std::vector<std::string> events;
    bool piped = false;
    bool outerDone = false;
    int outerAsked = 0;
    loop.WatchReadable(pipe.ReadEnd(), [&] {
        (void)pipe.TakeByte();
        events.push_back("read");
        piped = true;
        outerDone = true;  // the outer question would say yes now, but is not asked
        loop.Wake();
    });
    loop.StartTimer(1ms, [&] {
        pipe.Put("x");
        const bool innerFinished = loop.RunUntil([&] { return piped; }, kBoundMs);
        events.push_back(innerFinished ? "inner finished" : "inner timed out");
        events.push_back("outer asked " + std::to_string(outerAsked) + " times");
        loop.Wake();
    });
    EXPECT_TRUE(loop.RunUntil(
        [&] {
            ++outerAsked;
            return outerDone;
        },
        kBoundMs));
    EXPECT_EQ(events, (std::vector<std::string>{"read", "inner finished", "outer asked 1 times"}));
    EXPECT_EQ(outerAsked, 2);
}

// Both pipes are readable at the outer wait. The first one's callback runs the loop again,
// which reads the second pipe; back in the outer turn, the second pipe must not be called
// again for the readiness its wait saw, which the inner run has used up.
TEST(PollLoop, AfterANestedRunTheOuterTurnDropsWhatItsWaitSaw) {
    Pipe first;
    Pipe second;
    ASSERT_TRUE(first.IsValid() && second.IsValid());
    ASSERT_LT(first.ReadEnd(), second.ReadEnd()) << "the loop calls watches by number";
    PollLoop loop;
    int secondCalls = 0;
    int secondEmptyCalls = 0;
    bool secondRead = false;
    loop.WatchReadable(second.ReadEnd(), [&] {
        ++secondCalls;
        if (second.TakeByte() < 0) {
            ++secondEmptyCalls;
        }
        secondRead = true;
        loop.Wake();
    });
    loop.WatchReadable(first.ReadEnd(), [&] {
        (void)first.TakeByte();
        loop.StopWatching(first.ReadEnd());
        EXPECT_TRUE(loop.RunUntil([&] { return secondRead; }, kBoundMs));
    });
    first.Put("1");
    second.Put("2");
    EXPECT_FALSE(loop.RunUntil(Never, 30));
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(secondEmptyCalls, 0);
}

// A loop that polls instead of sleeping uses the processor as fast as the clock runs; one that
// sleeps in its wait uses next to nothing, whatever the machine's load.
TEST(PollLoop, AWaitingLoopSleeps) {
    Pipe pipe;
    ASSERT_TRUE(pipe.IsValid());
    PollLoop loop;
    loop.WatchReadable(pipe.ReadEnd(), [] {});
    loop.StartTimer(1h, [] {});
    const auto cpuBefore = test::ThreadCpuTime();
    EXPECT_FALSE(loop.RunUntil(Never, 300));
    EXPECT_LT(test::ThreadCpuTime() - cpuBefore, 150ms);
}

}  // namespace
}  // namespace mzr::platform
