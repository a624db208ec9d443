#include "sim/relay_handler.h"

#include <algorithm>
#include <vector>

#include "comm/check_frame.h"
#include "comm/device_identity.h"
#include "sim/modbus_context.h"
#include "sim/modbus_wire.h"

namespace mzr::sim {
namespace {

// Address, function and CRC: no request is shorter.
constexpr std::size_t kShortestRequest = 4;

std::uint16_t WordAt(const std::uint8_t* bytes, std::size_t i) {
    return static_cast<std::uint16_t>((bytes[i] << 8) | bytes[i + 1]);
}

bool IsServedFunction(std::uint8_t function) {
    switch (static_cast<comm::FunctionCode>(function)) {
        case comm::FunctionCode::kReadHoldingRegisters:
        case comm::FunctionCode::kReadInputRegisters:
        case comm::FunctionCode::kWriteSingleCoil:
        case comm::FunctionCode::kWriteMultipleRegisters:
            return true;
    }
    return false;
}

// The length a request of a served function has: 8 bytes for 3, 4 and 5; for 16 the header,
// the byte count it names, and the CRC. Empty for a 16 too short to name its byte count.
std::optional<std::size_t> RequestLength(std::span<const std::uint8_t> request) {
    constexpr std::size_t kFixedRequestBytes = 8;
    constexpr std::size_t kWriteHeaderBytes = 7;
    constexpr std::size_t kCrcBytes = 2;
    if (static_cast<comm::FunctionCode>(request[1]) !=
        comm::FunctionCode::kWriteMultipleRegisters) {
        return kFixedRequestBytes;
    }
    if (request.size() < kWriteHeaderBytes) {
        return std::nullopt;
    }
    return kWriteHeaderBytes + request[6] + kCrcBytes;
}

// The block a request of a served function addresses (`pdu`: its function code, then its
// fields), or none when it lies outside the map. The download block is written whole: a
// function-16 write is accepted only at 4000 and only for exactly N registers.
std::optional<Block> AddressedBlock(const RegisterImage& image, const std::uint8_t* pdu) {
    const std::uint16_t first = WordAt(pdu, 1);
    const std::uint16_t number = WordAt(pdu, 3);
    switch (static_cast<comm::FunctionCode>(pdu[0])) {
        case comm::FunctionCode::kReadHoldingRegisters:
            return image.BlockHolding(Table::kHoldingRegisters, first, number);
        case comm::FunctionCode::kReadInputRegisters:
            return image.BlockHolding(Table::kInputRegisters, first, number);
        case comm::FunctionCode::kWriteSingleCoil:
            return image.BlockHolding(Table::kCoils, first, 1);
        case comm::FunctionCode::kWriteMultipleRegisters: {
            const Block& download = image.BlockOf(BlockId::kDownload);
            if (first == download.start && number == download.count) {
                return download;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A libmodbus mapping that holds only `block`, filled from the image; with no block, an empty
// one, so that libmodbus answers the request as it answers any address it does not have
// (exception 2, or 3 first when the quantity itself is illegal).
ModbusMapping MappingFor(const RegisterImage& image, const std::optional<Block>& block,
                         const ReplyOptions& options) {
    if (!block) {
        return ModbusMapping(modbus_mapping_new_start_address(0, 0, 0, 0, 0, 0, 0, 0));
    }
    const unsigned start = block->start;
    const unsigned count = block->count;
    ModbusMapping mapping;
    switch (block->table) {
        case Table::kCoils:
            // Coils are commands: each write starts from "off" and acts when it turns one on.
            return ModbusMapping(modbus_mapping_new_start_address(start, count, 0, 0, 0, 0, 0, 0));
        case Table::kHoldingRegisters:
            mapping.reset(modbus_mapping_new_start_address(0, 0, 0, 0, start, count, 0, 0));
            break;
        case Table::kInputRegisters:
            mapping.reset(modbus_mapping_new_start_address(0, 0, 0, 0, 0, 0, start, count));
            break;
    }
    if (!mapping) {
        return mapping;
    }
    std::vector<std::uint16_t> values = image.Values(block->id);
    if (block->id == BlockId::kDeviceCheck && options.reportedModel) {
        const auto other = image.DeviceCheckOf(*options.reportedModel);
        values.assign(other.begin(), other.end());
    }
    if (block->id == BlockId::kDeviceCheck && options.reportedVersion) {
        const auto other = comm::DeviceCheckRegisters("", 0, *options.reportedVersion);
        std::copy_n(other.begin() + comm::kVersionFirstRegister, comm::kVersionChars,
                    values.begin() + comm::kVersionFirstRegister);
    }
    std::uint16_t* target = block->table == Table::kHoldingRegisters ? mapping->tab_registers
                                                                     : mapping->tab_input_registers;
    std::copy(values.begin(), values.end(), target);
    return mapping;
}

// What a write that libmodbus accepted changes in the image, read from the mapping that it
// has just written the request's values into.
void ApplyWrite(RegisterImage& image, const Block& block, const modbus_mapping_t& mapping,
                std::uint8_t function, std::uint16_t first) {
    switch (static_cast<comm::FunctionCode>(function)) {
        case comm::FunctionCode::kWriteMultipleRegisters:
            image.WriteDownloadBlock({mapping.tab_registers, block.count});
            break;
        case comm::FunctionCode::kWriteSingleCoil:
            // A write of "off" (0x0000) is legal and does nothing.
            if (mapping.tab_bits[first - block.start] != 0) {
                image.SwitchOnCoil(first);
            }
            break;
        default:
            break;
    }
}

}  // namespace

RelayHandler::RelayHandler(RegisterImage& image)
    : image_(image), wire_(std::make_unique<ModbusWire>()) {}

RelayHandler::~RelayHandler() = default;

std::optional<comm::Frame> RelayHandler::Handle(std::span<const std::uint8_t> request,
                                                const ReplyOptions& options) {
    // The frame was cut by the line's silence; whether it is one is decided here, before
    // libmodbus sees it, since libmodbus reads a request by the length its function code has
    // and knows no length for a function it does not serve.
    if (request.size() < kShortestRequest || request.size() > MODBUS_RTU_MAX_ADU_LENGTH ||
        !comm::CheckFrame(request)) {
        return std::nullopt;
    }
    const std::uint8_t slave = request[0];
    const std::uint8_t function = request[1];
    // Another slave's request, or its reply on a shared line; a broadcast, which the family's
    // master never sends and no slave answers; a frame with the exception bit, which only a
    // reply carries.
    if (slave != image_.SlaveAddress() || (function & comm::kExceptionFlag) != 0) {
        return std::nullopt;
    }
    wire_->Drain();
    const ModbusContext context = wire_->NewContext(slave);
    if (!context) {
        return std::nullopt;
    }
    // Every well-formed request to this relay gets a reply or an exception: the fault's code,
    // 1 for a function the relay does not serve (8 diagnostics, 43 device identification,
    // ...), 3 for a served function whose frame has another length than its fields say.
    std::optional<unsigned> exception;
    if (options.exceptionCode) {
        exception = *options.exceptionCode;
    } else if (!IsServedFunction(function)) {
        exception = MODBUS_EXCEPTION_ILLEGAL_FUNCTION;
    } else if (RequestLength(request) != request.size()) {
        exception = MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE;
    }
    const comm::Frame backendRequest = wire_->ToBackend(request);
    if (exception) {
        if (modbus_reply_exception(context.get(), backendRequest.data(), *exception) < 0) {
            return std::nullopt;
        }
        return wire_->ReceiveReply(slave);
    }
    if (!wire_->Send(backendRequest)) {
        return std::nullopt;
    }
    std::uint8_t received[MODBUS_MAX_ADU_LENGTH];
    const int length = modbus_receive(context.get(), received);
    if (length <= 0) {
        return std::nullopt;
    }
    // The request as libmodbus read it: its backend's header, then the PDU.
    const std::uint8_t* pdu = received + modbus_get_header_length(context.get());
    const std::optional<Block> block = AddressedBlock(image_, pdu);
    const ModbusMapping mapping = MappingFor(image_, block, options);
    if (!mapping || modbus_reply(context.get(), received, length, mapping.get()) < 0) {
        return std::nullopt;
    }
    comm::Frame reply = wire_->ReceiveReply(slave);
    if (reply.size() < 2) {
        return std::nullopt;
    }
    // A reply that echoes the function, rather than an exception, means the write was taken.
    if (block && reply[1] == function) {
        ApplyWrite(image_, *block, *mapping, function, WordAt(pdu, 1));
        if (options.keptRegister && block->id == BlockId::kDownload) {
            image_.KeepInDownloadBlock(options.keptRegister->first, options.keptRegister->second);
        }
    }
    return reply;
}

}  // namespace mzr::sim
