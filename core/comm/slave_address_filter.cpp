/*
 * Passes a frame on only if its first byte matches; an empty frame is dropped too.
 */
#include "comm/slave_address_filter.h"

namespace mzr::comm {

void SlaveAddressFilter::OnFrame(std::span<const std::uint8_t> frame) {
    if (frame.empty() || frame[0] != slave_) {
        link_.TraceDropped(frame, DropReason::kOtherSlave);
        return;
    }
    target_.OnFrame(frame);
}

}  // namespace mzr::comm
