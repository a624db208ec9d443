/*
 * Carries RTU frames over a TCP connection, in one of two ways set by the link URL. For RTU over
 * TCP the bytes pass through unchanged; otherwise Write wraps each frame in an MBAP request and
 * ReadAvailable turns the replies back into frames. Close clears the state of the connection, and
 * Open calls it first.
 */
#include "net/network_stream.h"

namespace mzr::platform {

comm::OpenFailure NetworkStream::Open(const std::string& text) {
    Close();
    std::string error;
    auto url = comm::ParseLinkUrl(text, error);
    if (!url) {
        comm::OpenFailure failure;
        failure.error = comm::OpenError::kBadLinkUrl;
        failure.device = text;
        failure.systemMessage = error;
        return failure;
    }
    comm::OpenFailure failure = socket_.Open(*url);
    if (failure.error == comm::OpenError::kNone) {
        // The URL is kept only once the socket has opened, so after a failed Open the stream has
        // no link kind and OpenNote is empty.
        url_ = std::move(url);
    }
    return failure;
}

void NetworkStream::Close() {
    socket_.Close();
    // A half-received reply must not be joined to the first bytes of the next connection.
    mbap_.Reset();
    url_.reset();
    distrusted_ = false;
}

std::optional<std::string> NetworkStream::ReadAvailable(std::vector<std::uint8_t>& bytes) {
    if (!url_ || url_->kind == comm::StreamKind::kRtuOverTcp) {
        return socket_.ReadAvailable(bytes);
    }
    raw_.clear();
    auto loss = socket_.ReadAvailable(raw_);
    // The socket was still read above, so what arrives is drained and dropped; the failure itself
    // was returned once, when it was found.
    if (distrusted_) {
        return std::nullopt;
    }
    // Bytes that came along with a loss are unpacked before the loss is reported, so a last
    // complete reply still reaches the caller.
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

bool NetworkStream::Write(std::span<const std::uint8_t> bytes, std::string& why) {
    if (!url_ || url_->kind == comm::StreamKind::kRtuOverTcp) {
        return socket_.Write(bytes, why);
    }
    std::string note;
    // A read request of 8 RTU bytes, for example, loses its 2 CRC bytes and has its unit byte
    // moved into the 7-byte header: 7 + 5 = 12 bytes go out.
    const auto adu = mbap_.Request(bytes, note);
    if (!adu) {
        why = "the frame does not fit a Modbus TCP request";
        return false;
    }
    Note(note);
    return socket_.Write(*adu, why);
}

void NetworkStream::DiscardInput() {
    // Under MBAP nothing is thrown away, because dropping part of a reply would lose the place
    // where the next header starts.
    if (!url_ || url_->kind == comm::StreamKind::kRtuOverTcp) {
        socket_.DiscardInput();
    }
}

std::string NetworkStream::OpenNote() const {
    if (!url_) {
        return {};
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
