#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <thread>

namespace mzr::test {

// Runs this thread's event loop (where the channel delivers) until `done` holds or `timeout`
// has passed; returns whether `done` holds. Bounded, so a fault fails the test instead of
// hanging it.
template <typename Predicate>
bool WaitUntil(Predicate done, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const QDeadlineTimer deadline(timeout);
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired()) {
            loop.quit();
        }
    });
    tick.start(2);
    if (!done()) {
        loop.exec();
    }
    return done();
}

// Runs the event loop for `duration`: time for a wrong delivery to show, in tests that expect
// none. Longer than the 100 ms silence, so a burst still pending would have been decided.
inline void RunEventsFor(std::chrono::milliseconds duration = std::chrono::milliseconds(250)) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits for `done` WITHOUT running this thread's event loop, so that anything the reader
// queues for this thread stays queued.
template <typename Predicate>
bool SpinUntil(Predicate done, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace mzr::test
