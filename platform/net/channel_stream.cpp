/*
 * Passes each stream call to either the serial terminal or the network stream. Open chooses by the
 * form of the path, and later calls go by whether the network stream is open.
 */
#include "net/channel_stream.h"

#include "comm/link_url.h"

namespace mzr::platform {

comm::OpenFailure ChannelStream::Open(const std::string& path, const LineSettings& line) {
    // Both are closed first: a network link left open would make IsNetwork true and draw the
    // terminal's calls to it.
    Close();
    if (!comm::IsLinkUrl(path)) {
        return terminal_.Open(path, line);
    }
    return network_.Open(path);
}

void ChannelStream::Close() {
    terminal_.Close();
    network_.Close();
}

std::optional<std::string> ChannelStream::ReadAvailable(std::vector<std::uint8_t>& bytes) {
    return IsNetwork() ? network_.ReadAvailable(bytes) : terminal_.ReadAvailable(bytes);
}

bool ChannelStream::Write(std::span<const std::uint8_t> bytes, std::string& why) {
    return IsNetwork() ? network_.Write(bytes, why) : terminal_.Write(bytes, why);
}

void ChannelStream::DiscardInput() {
    if (IsNetwork()) {
        network_.DiscardInput();
    } else {
        terminal_.DiscardInput();
    }
}

std::string ChannelStream::OpenNote() const {
    return IsNetwork() ? network_.OpenNote() : terminal_.LowLatencyNote();
}

}  // namespace mzr::platform
