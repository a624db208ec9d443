#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "comm/frame.h"
#include "sim/register_image.h"

namespace mzr::sim {

class ModbusWire;

// How a request is answered besides what the image holds; the fault plan picks these.
struct ReplyOptions {
    // Answer every request to this relay with this exception code (6: slave device busy) and
    // change nothing.
    std::optional<std::uint8_t> exceptionCode;
    // Answer the device check as a relay of this model would.
    std::optional<std::string> reportedModel;
    // Answer the device check with this firmware version (four bytes).
    std::optional<std::string> reportedVersion;
    // A write of the settings block keeps this value in this register of the block (an offset
    // from 4000) instead of the one written; the echo is the usual one.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> keptRegister;
};

// The relay itself: reply = Handle(request) over a register image. libmodbus parses each
// request (CRC, address, length by function code) and frames each reply, so that a test
// talking to the relay checks our framing against an implementation that is not ours.
//
// libmodbus reads requests from and writes replies to a socket; the handler hands it one end
// of a socket pair and keeps the other (ModbusWire), so that no line is involved: the request
// goes in one end, libmodbus reads it from the other and writes its reply back, and the reply
// is read out of the first end. A fresh libmodbus context serves each request, so no state of
// the library carries from one request to the next.
class RelayHandler {
  public:
    // Throws std::system_error when the socket pair cannot be made.
    explicit RelayHandler(RegisterImage& image);
    ~RelayHandler();
    RelayHandler(const RelayHandler&) = delete;
    RelayHandler& operator=(const RelayHandler&) = delete;

    // The reply frame to one request frame, CRC included: the frame as the line's silence cut
    // it. Empty when the relay stays silent: a frame for another address (a request, or
    // another slave's reply), a broadcast (the family's master never sends one), a frame with a
    // bad CRC or cut short. A request for an address outside the register map, or a
    // function-16 write at 4000 of other than N registers, gets exception 2; a function other
    // than 3, 4, 5 and 16 exception 1, whatever its length; a bad quantity, or a frame longer
    // or shorter than its function's fields say, exception 3, as libmodbus answers it.
    std::optional<comm::Frame> Handle(std::span<const std::uint8_t> request,
                                      const ReplyOptions& options = {});

    RegisterImage& Image() { return image_; }
    const RegisterImage& Image() const { return image_; }

  private:
    RegisterImage& image_;
    // Behind a pointer, so that libmodbus's header stays out of this one.
    std::unique_ptr<ModbusWire> wire_;
};

}  // namespace mzr::sim
