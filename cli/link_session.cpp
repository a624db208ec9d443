#include "link_session.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <utility>

#include "comm/open_error.h"
#include "comm/port_config.h"

namespace mzr::cli {

void EnsureEventLoop() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "mzr";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

LinkSession::LinkSession(std::ostream& err, bool trace) : err_(err) {
    EnsureEventLoop();
    // A command waits for nothing but the line: the reader runs in its event loop.
    channel_.SetReaderPlacement(platform::ReaderPlacement::kOwningThread);
    if (trace) {
        trace_ = std::make_unique<comm::StreamTraceSink>(err_, comm::TraceLevel::kHexDump);
        channel_.SetTrace(trace_.get(), &clock_);
    }
    channel_.SetReceiver(this);
}

LinkSession::~LinkSession() {
    channel_.Close();
}

bool LinkSession::Open(const std::string& port, int baud) {
    // The channel takes an empty device path as "the numbered port", COM1: never the meaning.
    if (port.empty()) {
        err_ << "mzr: no port given\n";
        return false;
    }
    // "COM3" (any case) names a numbered port; anything else is a device path.
    const bool numbered = port.size() > 3 && (port[0] == 'C' || port[0] == 'c') &&
                          (port[1] == 'O' || port[1] == 'o') && (port[2] == 'M' || port[2] == 'm');
    comm::PortConfig config;
    config.baudRate = baud;
    baud_ = baud;
    if (numbered) {
        config.portNumber = std::atoi(port.c_str() + 3);
        channel_.SetDevicePath({});
    } else {
        channel_.SetDevicePath(port);
    }
    channel_.Close();
    channel_.Configure(config);
    if (!channel_.Open()) {
        err_ << "mzr: " << comm::DescribeOpenFailure(channel_.LastOpenError()) << "\n";
        return false;
    }
    return true;
}

std::optional<comm::Frame> LinkSession::Request(const std::function<void(comm::Link&)>& send,
                                                int periodMs, int resends) {
    reply_.reset();
    for (int attempt = 0; attempt <= resends && !lost_; ++attempt) {
        send(channel_);
        RunUntil([this] { return reply_.has_value(); }, periodMs);
        if (reply_) {
            return reply_;
        }
    }
    return std::nullopt;
}

bool LinkSession::RunUntil(const std::function<bool()>& finished, int limitMs) {
    if (finished() || lost_) {
        return true;
    }
    QEventLoop loop;
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    limit.start(limitMs);
    // A RunUntil inside a handler of this one (none does so today) asks its own question;
    // the outer one's comes back when it returns.
    QEventLoop* const outerLoop = std::exchange(loop_, &loop);
    const std::function<bool()>* const outerFinished = std::exchange(finished_, &finished);
    loop.exec();
    loop_ = outerLoop;
    finished_ = outerFinished;
    return !timedOut;
}

void LinkSession::Wake() {
    if (loop_ != nullptr && (lost_ || (*finished_)())) {
        loop_->quit();
    }
}

void LinkSession::WakeWhenReadable(int fd) {
#ifdef _WIN32
    // Windows gives no descriptor to watch (StopSignals::WakeFd is -1 there), and a socket
    // notifier watches only sockets.
    (void)fd;
#else
    if (fd < 0) {
        return;
    }
    wakeNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(wakeNotifier_.get(), &QSocketNotifier::activated, [this, fd] {
        char drained[16];
        while (::read(fd, drained, sizeof drained) > 0) {
        }
        Wake();
    });
#endif
}

void LinkSession::OnFrame(std::span<const std::uint8_t> frame) {
    if (!reply_) {
        reply_.emplace(frame.begin(), frame.end());
    }
    Wake();
}

void LinkSession::OnLinkLost(const std::string& reason) {
    lost_ = true;
    err_ << "mzr: " << reason << "\n";
    Wake();
}

}  // namespace mzr::cli
