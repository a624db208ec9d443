/*
 * Builds Modbus requests and sends them through Write, which hands a copy to the trace sink before
 * passing the bytes to the subclass's WriteBytes. Received bursts that were dropped and notes
 * about the port reach the same sink. The sink and clock set by SetTrace are shared by all of
 * this; with no sink nothing is recorded, and with no clock events are stamped 0.
 */
#include "comm/link.h"

#include "comm/request_builder.h"
#include "comm/trace.h"
#include "runtime/clock.h"

namespace mzr::comm {

// The event goes out before the write, so a request is traced even when WriteBytes then returns 0.
std::size_t Link::Write(std::span<const std::uint8_t> bytes) {
    if (traceSink_ != nullptr) {
        TraceEvent event;
        event.timeMs = traceClock_ != nullptr ? traceClock_->NowMs() : 0;
        event.direction = TraceDirection::kSent;
        event.bytes.assign(bytes.begin(), bytes.end());
        traceSink_->OnTrace(event);
    }
    return WriteBytes(bytes);
}

std::size_t Link::ReadHoldingRegisters(std::uint8_t slave, std::uint16_t start,
                                       std::uint16_t count) {
    return Write(BuildReadHoldingRegisters(slave, start, count));
}

std::size_t Link::ReadInputRegisters(std::uint8_t slave, std::uint16_t start, std::uint16_t count) {
    return Write(BuildReadInputRegisters(slave, start, count));
}

std::size_t Link::WriteSingleCoil(std::uint8_t slave, std::uint16_t coil, std::uint16_t value) {
    return Write(BuildWriteSingleCoil(slave, coil, value));
}

std::size_t Link::WriteMultipleRegisters(std::uint8_t slave, std::uint16_t start,
                                         std::span<const std::uint16_t> words) {
    const auto frame = BuildWriteMultipleRegisters(slave, start, words);
    // An empty result from the builder skips Write altogether, so a refused request leaves no
    // trace event either.
    return frame ? Write(*frame) : 0;
}

// Both pointers are kept, not owned: they must outlive their use here or be replaced by null.
void Link::SetTrace(TraceSink* sink, const Clock* clock) {
    traceSink_ = sink;
    traceClock_ = clock;
}

void Link::TraceDropped(std::span<const std::uint8_t> bytes, DropReason reason) const {
    if (traceSink_ == nullptr) {
        return;
    }
    TraceEvent event;
    event.timeMs = traceClock_ != nullptr ? traceClock_->NowMs() : 0;
    event.direction = TraceDirection::kReceived;
    event.dropReason = reason;
    event.bytes.assign(bytes.begin(), bytes.end());
    traceSink_->OnTrace(event);
}

void Link::TraceNote(const std::string& text) const {
    if (traceSink_ == nullptr || text.empty()) {
        return;
    }
    traceSink_->OnNote(traceClock_ != nullptr ? traceClock_->NowMs() : 0, text);
}

}  // namespace mzr::comm
