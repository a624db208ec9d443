/*
 * Opens a serial or network link for one command and lets it send requests and wait for replies in
 * an event loop. The session registers itself as the channel's receiver: OnFrame stores a reply,
 * OnLinkLost records the loss, and both call Wake so that the waiting RunUntil tests its condition
 * again. Request builds on this by clearing the old reply, sending, and waiting with a limit for
 * each try.
 */
#include "link_session.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <utility>

#include "app/port_settings.h"
#include "comm/link_url.h"
#include "comm/open_error.h"
#include "comm/port_config.h"
#include "network_failure.h"
#include "text/parse_int.h"

namespace mzr::cli {

LinkSession::LinkSession(std::ostream& err, bool trace) : err_(err), link_(MakeCommandLink()) {
    if (trace) {
        trace_ = std::make_unique<comm::StreamTraceSink>(err_, comm::TraceLevel::kHexDump);
        channel().SetTrace(trace_.get(), &clock_);
    }
    channel().SetReceiver(this);
}

LinkSession::~LinkSession() {
    // The channel holds pointers to this object, its trace sink and its clock, so it is closed
    // while they still exist.
    Close();
}

void LinkSession::Close() {
    channel().Close();
}

bool LinkSession::Open(const std::string& port, int baud) {
    // The channel takes an empty device path as "the numbered port", COM1: never the meaning.
    if (port.empty()) {
        err_ << "mzr: no port given\n";
        return false;
    }
    // "COM3" (any case) names a numbered port; anything else is a device path.
    const bool numbered = comm::IsNumberedPortName(port);
    comm::PortConfig config;
    config.baudRate = baud;
    baud_ = baud;
    if (numbered) {
        // The part after "COM" is the number: "COM12" gives 12.
        const auto number =
            text::ParseBoundedInt(std::string_view(port).substr(3), 1, app::kPortCount);
        if (!number) {
            err_ << "mzr: " << port << " is not one of COM1..COM" << app::kPortCount << "\n";
            return false;
        }
        config.portNumber = *number;
    }
    Close();
    // An empty path tells the link to use config.portNumber; a device path or link URL is passed
    // on as given.
    link_->Configure(config, numbered ? std::string() : port);
    // Set before the port is opened, because the failure branch below needs it as much as a later
    // OnLinkLost does.
    network_ = comm::IsLinkUrl(port);
    if (!link_->Open()) {
        err_ << "mzr: " << comm::DescribeOpenFailure(link_->LastOpenError()) << "\n";
        if (network_) {
            NoteNetworkFailure();
        }
        return false;
    }
    return true;
}

std::optional<comm::Frame> LinkSession::Request(const std::function<void(comm::Link&)>& send,
                                                int periodMs, int resends) {
    reply_.reset();
    // The first send is not a re-send, so resends = 3 allows four sends. A lost link ends the loop
    // early.
    for (int attempt = 0; attempt <= resends && !lost_; ++attempt) {
        send(channel());
        // RunUntil also returns true when the link is lost, so its result is ignored and reply_
        // decides.
        RunUntil([this] { return reply_.has_value(); }, periodMs);
        if (reply_) {
            return reply_;
        }
    }
    return std::nullopt;
}

bool LinkSession::RunUntil(const std::function<bool()>& finished, int limitMs) {
    return link_->RunUntil([this, &finished] { return lost_ || finished(); }, limitMs);
}

void LinkSession::Wake() {
    link_->Wake();
}

void LinkSession::WakeWhenReadable(int fd) {
#ifdef _WIN32
    // Windows gives no descriptor to watch (StopSignals::WakeFd is -1 there).
    (void)fd;
#else
    if (fd < 0) {
        return;
    }
    link_->WatchReadable(fd, [this, fd] {
        char drained[16];
        // Reads until nothing is left, so fd must be non-blocking or this loop would stall the
        // event loop.
        while (::read(fd, drained, sizeof drained) > 0) {
        }
        Wake();
    });
#endif
}

void LinkSession::OnFrame(std::span<const std::uint8_t> frame) {
    // Only the first frame since Request cleared reply_ is kept; later ones are dropped.
    if (!reply_) {
        reply_.emplace(frame.begin(), frame.end());
    }
    Wake();
}

void LinkSession::OnLinkLost(const std::string& reason) {
    lost_ = true;
    err_ << "mzr: " << reason << "\n";
    if (network_) {
        NoteNetworkFailure();
    }
    Wake();
}

}  // namespace mzr::cli
