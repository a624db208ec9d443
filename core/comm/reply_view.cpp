/*
 * Decodes a reply frame by fixed index; each access is bounds-checked or follows a size test, so a
 * short frame gives zeros or false.
 */
#include "comm/reply_view.h"

#include "comm/frame.h"

namespace mzr::comm {

bool ReplyView::IsException() const {
    return frame_.size() >= 2 && (FunctionCodeByte() & kExceptionFlag) != 0;
}

std::uint8_t ReplyView::ExceptionCode() const {
    return IsException() ? ByteAt(2) : 0;
}

std::size_t ReplyView::RegisterCount() const {
    // address, function, byte count in front; two CRC bytes behind.
    constexpr std::size_t kOverhead = 5;
    // The size test comes first because the unsigned subtraction would wrap on a shorter frame; 9
    // bytes give (9 - 5) / 2 = 2.
    return frame_.size() > kOverhead ? (frame_.size() - kOverhead) / 2 : 0;
}

std::uint16_t ReplyView::Register(std::size_t k) const {
    if (k >= RegisterCount()) {
        return 0;
    }
    return static_cast<std::uint16_t>((ByteAt(3 + 2 * k) << 8) | ByteAt(4 + 2 * k));
}

bool ReplyView::IsRegisterReply(std::uint8_t function, std::size_t count) const {
    return !IsException() && FunctionCodeByte() == function && ByteCount() == 2 * count &&
           RegisterCount() == count;
}

}  // namespace mzr::comm
