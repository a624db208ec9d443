#include "link_session.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include "comm/open_error.h"
#include "comm/port_config.h"

namespace mzr::cli {
namespace {

// How often RunUntil asks whether the command is done: far below any guard period (1000 ms
// and up), so the command ends right after the event that finished it.
constexpr int kFinishedPollMs = 5;

}  // namespace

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
        QEventLoop loop;
        QTimer::singleShot(periodMs, &loop, &QEventLoop::quit);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (reply_ || lost_) {
                loop.quit();
            }
        });
        poll.start(1);
        loop.exec();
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
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (finished() || lost_) {
            loop.quit();
        }
    });
    limit.start(limitMs);
    poll.start(kFinishedPollMs);
    loop.exec();
    return !timedOut;
}

void LinkSession::OnFrame(std::span<const std::uint8_t> frame) {
    if (!reply_) {
        reply_.emplace(frame.begin(), frame.end());
    }
}

void LinkSession::OnLinkLost(const std::string& reason) {
    lost_ = true;
    err_ << "mzr: " << reason << "\n";
}

}  // namespace mzr::cli
