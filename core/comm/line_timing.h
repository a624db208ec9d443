#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace mzr::comm {

// How long characters take on a serial line, and the silence that separates its frames. The
// master keeps that silence before each request, the virtual relay frames what it hears by it
// and paces its replies by it, and the benchmarks take their floor from it, so that all of them
// agree on what the real line would have cost.
struct LineTiming {
    int baud = 19200;
    // 8N1: a start bit, 8 data bits and a stop bit.
    int bitsPerCharacter = 10;

    // The line of a port set to `baud` with `dataBits`, a parity bit unless `parityCode` is 0
    // (none), and one stop bit for stop-bit code 0, two otherwise (one and a half counts as
    // two, which is never shorter).
    static LineTiming Of(int baud, int dataBits, int parityCode, int stopBitsCode);

    // The time `characters` take on the line, to the nearest nanosecond: at 19200 baud a
    // character is 10 / 19200 s = 520 833.3 ns, the 45-byte device-check reply 23 437 500 ns.
    std::chrono::nanoseconds CharactersTime(std::size_t characters) const;
    // The silence that ends a frame and must go before the next one: 3.5 character times
    // (Modbus over serial line, 2.5.1.1), 1 822 917 ns at 19200 baud 8N1; above 19200 baud the
    // standard fixes it at 1750 us, since a shorter one would ask too much of the receiver's
    // timing.
    std::chrono::nanoseconds InterFrameSilence() const;
    // One request and its reply, from the request's first bit to the reply's last: the
    // request's characters, the silence, the reply's characters. The device check of 8 + 45
    // bytes at 19200 baud: 56.5 x 520 833.3 ns = 29.43 ms.
    std::chrono::nanoseconds ExchangeTime(std::size_t requestBytes, std::size_t replyBytes) const;

    friend bool operator==(const LineTiming&, const LineTiming&) = default;
};

}  // namespace mzr::comm
