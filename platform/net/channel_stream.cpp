#include "net/channel_stream.h"

namespace mzr::platform {

comm::OpenFailure ChannelStream::Open(const std::string& path, const LineSettings& line) {
    Close();
    if (!comm::IsLinkUrl(path)) {
        return terminal_.Open(path, line);
    }
    std::string error;
    auto url = comm::ParseLinkUrl(path, error);
    if (!url) {
        comm::OpenFailure failure;
        failure.error = comm::OpenError::kBadLinkUrl;
        failure.device = path;
        failure.systemMessage = error;
        return failure;
    }
    comm::OpenFailure failure = socket_.Open(*url);
    if (failure.error == comm::OpenError::kNone) {
        url_ = std::move(url);
        mbap_.Reset();
    }
    return failure;
}

void ChannelStream::Close() {
    terminal_.Close();
    socket_.Close();
    mbap_.Reset();
    url_.reset();
    distrusted_ = false;
}

std::optional<std::string> ChannelStream::ReadAvailable(std::vector<std::uint8_t>& bytes) {
    if (!IsNetwork()) {
        return terminal_.ReadAvailable(bytes);
    }
    if (url_->kind == comm::StreamKind::kRtuOverTcp) {
        return socket_.ReadAvailable(bytes);
    }
    raw_.clear();
    auto loss = socket_.ReadAvailable(raw_);
    if (distrusted_) {
        return std::nullopt;
    }
    if (!raw_.empty()) {
        comm::MbapClient::Received received = mbap_.OnBytes(raw_);
        for (const std::string& note : received.notes) {
            Note(note);
        }
        for (const comm::Frame& frame : received.frames) {
            bytes.insert(bytes.end(), frame.begin(), frame.end());
        }
        if (received.failure) {
            // Nothing more is taken from this connection: its replies cannot be matched.
            distrusted_ = true;
            return received.failure;
        }
    }
    if (loss && mbap_.Pending() > 0) {
        return *loss + " in the middle of a reply (" + std::to_string(mbap_.Pending()) +
               " bytes of it came)";
    }
    return loss;
}

bool ChannelStream::Write(std::span<const std::uint8_t> bytes, std::string& why) {
    if (!IsNetwork()) {
        return terminal_.Write(bytes, why);
    }
    if (url_->kind == comm::StreamKind::kRtuOverTcp) {
        return socket_.Write(bytes, why);
    }
    std::string note;
    const auto adu = mbap_.Request(bytes, note);
    if (!adu) {
        why = "the frame does not fit a Modbus TCP request";
        return false;
    }
    Note(note);
    return socket_.Write(*adu, why);
}

void ChannelStream::DiscardInput() {
    if (!IsNetwork()) {
        terminal_.DiscardInput();
    } else if (url_->kind == comm::StreamKind::kRtuOverTcp) {
        socket_.DiscardInput();
    }
}

std::string ChannelStream::OpenNote() const {
    if (!IsNetwork()) {
        return terminal_.LowLatencyNote();
    }
    const std::string link = comm::LinkUrlText(*url_);
    if (url_->kind == comm::StreamKind::kRtuOverTcp) {
        return link +
               ": RTU frames on a TCP stream; no 3.5-character silence is kept before a "
               "request, the device server keeps it on its own line";
    }
    return link +
           ": Modbus TCP; each request goes in an MBAP header, and only the reply with its "
           "transaction id is taken";
}

}  // namespace mzr::platform
