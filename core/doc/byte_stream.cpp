/*
 * Converts numbers to and from little-endian bytes with shifts, so the host's byte order plays no
 * part. The multi-byte writers and the numeric readers share one pair of helpers that work on
 * 64-bit values; the typed methods only cast to and from that width. Reads advance a common
 * position, so they must come in the order in which the values were written.
 */
#include "doc/byte_stream.h"

#include <bit>

namespace mzr::doc {

void ByteWriter::WriteLittleEndian(std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        // The cast keeps the lowest 8 bits after the shift: 0x1234 with size 2 gives 34, then 12.
        bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void ByteWriter::WriteInt32(std::int32_t value) {
    // The cast to the unsigned type keeps the bit pattern, so -1 is stored as FF FF FF FF.
    WriteLittleEndian(static_cast<std::uint32_t>(value), 4);
}
void ByteWriter::WriteInt16(std::int16_t value) {
    WriteLittleEndian(static_cast<std::uint16_t>(value), 2);
}
void ByteWriter::WriteUInt8(std::uint8_t value) {
    bytes_.push_back(value);
}
void ByteWriter::WriteUInt16(std::uint16_t value) {
    WriteLittleEndian(value, 2);
}
void ByteWriter::WriteUInt32(std::uint32_t value) {
    WriteLittleEndian(value, 4);
}
void ByteWriter::WriteUInt64(std::uint64_t value) {
    WriteLittleEndian(value, 8);
}
void ByteWriter::WriteDouble(double value) {
    WriteLittleEndian(std::bit_cast<std::uint64_t>(value), 8);
}
void ByteWriter::WriteFloat(float value) {
    WriteLittleEndian(std::bit_cast<std::uint32_t>(value), 4);
}
void ByteWriter::WriteBytes(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

std::optional<std::uint64_t> ByteReader::ReadLittleEndian(std::size_t size) {
    // Tested for the whole value up front, so a failed read consumes none of its bytes.
    if (Remaining() < size) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Widened to 64 bits before shifting, since shifts reach 56 and a promoted int would be
        // too narrow.
        value |= std::uint64_t{bytes_[position_ + i]} << (8 * i);
    }
    position_ += size;
    return value;
}

std::optional<std::int32_t> ByteReader::ReadInt32() {
    const auto value = ReadLittleEndian(4);
    if (!value) {
        return std::nullopt;
    }
    // The helper fills the upper bits with zeros; narrowing to 32 bits before the signed cast
    // makes FF FF FF FF come back as -1 and not 4294967295.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
}

std::optional<std::int16_t> ByteReader::ReadInt16() {
    const auto value = ReadLittleEndian(2);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(*value));
}

std::optional<std::uint8_t> ByteReader::ReadUInt8() {
    const auto value = ReadLittleEndian(1);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*value);
}

std::optional<std::uint16_t> ByteReader::ReadUInt16() {
    const auto value = ReadLittleEndian(2);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(*value);
}

std::optional<std::uint32_t> ByteReader::ReadUInt32() {
    const auto value = ReadLittleEndian(4);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*value);
}

std::optional<std::uint64_t> ByteReader::ReadUInt64() {
    return ReadLittleEndian(8);
}

std::optional<double> ByteReader::ReadDouble() {
    const auto value = ReadLittleEndian(8);
    if (!value) {
        return std::nullopt;
    }
    return std::bit_cast<double>(*value);
}

std::optional<float> ByteReader::ReadFloat() {
    const auto value = ReadLittleEndian(4);
    if (!value) {
        return std::nullopt;
    }
    // bit_cast needs source and target of equal size, hence the narrowing to 32 bits first.
    return std::bit_cast<float>(static_cast<std::uint32_t>(*value));
}

std::optional<std::vector<std::uint8_t>> ByteReader::ReadBytes(std::uint64_t count) {
    // Compared in 64 bits, before the count is narrowed, and without adding it to the position,
    // which could wrap. A count of 0 passes and gives an empty vector, not nothing.
    if (count > Remaining()) {
        return std::nullopt;
    }
    const auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(position_);
    std::vector<std::uint8_t> out(begin, begin + static_cast<std::ptrdiff_t>(count));
    // Moved only after the copy is made, so a failed allocation leaves the position unchanged.
    position_ += static_cast<std::size_t>(count);
    return out;
}

}  // namespace mzr::doc
