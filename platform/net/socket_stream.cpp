#include "net/socket_stream.h"

#include <utility>

// What the POSIX and the Winsock streams share; each system's calls are in its own file.
namespace mzr::platform {

SocketStream::~SocketStream() {
    Close();
}

void SocketStream::DiscardInput() {
    std::vector<std::uint8_t> dropped;
    if (auto loss = ReadAvailable(dropped)) {
        untoldLoss_ = std::move(loss);
    }
}

}  // namespace mzr::platform
