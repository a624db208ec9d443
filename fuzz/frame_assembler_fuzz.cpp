// Feeds arbitrary bytes with arbitrary arrival gaps to the frame assembler. It must never read
// or write out of bounds, and everything it delivers must be a CRC-valid frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "comm/check_frame.h"
#include "comm/frame_assembler.h"

namespace {

class CheckingSink : public mzr::comm::BurstSink {
  public:
    void OnFrame(std::span<const std::uint8_t> frame, std::int64_t) override {
        if (!mzr::comm::CheckFrame(frame)) {
            std::abort();
        }
    }
    void OnDropped(std::span<const std::uint8_t> burst, mzr::comm::DropReason,
                   std::int64_t) override {
        if (burst.size() > mzr::comm::FrameAssembler::kBufferBytes) {
            std::abort();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingSink sink;
    mzr::comm::FrameAssembler assembler(sink);
    std::int64_t nowMs = 0;
    std::size_t i = 0;
    // Each chunk: one byte of gap (in 2 ms units), one byte of length, then the bytes.
    while (i + 2 <= size) {
        nowMs += 2 * data[i];
        const std::size_t length = std::min<std::size_t>(data[i + 1] * 17U, size - i - 2);
        assembler.OnBytes({data + i + 2, length}, nowMs);
        i += 2 + length;
    }
    if (const auto deadline = assembler.SilenceDeadlineMs()) {
        assembler.OnTime(*deadline);
    }
    return assembler.PendingBytes() == 0 ? 0 : (std::abort(), 0);
}
