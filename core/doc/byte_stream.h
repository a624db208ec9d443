#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mzr::doc {

// Little-endian values appended to a byte buffer, as the settings file stores them on every
// platform. Floats go by their bit pattern (std::bit_cast), never through a pointer cast.
class ByteWriter {
  public:
    void WriteInt32(std::int32_t value);
    void WriteInt16(std::int16_t value);
    void WriteUInt8(std::uint8_t value);
    void WriteUInt16(std::uint16_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteUInt64(std::uint64_t value);
    void WriteDouble(double value);
    void WriteFloat(float value);
    void WriteBytes(std::span<const std::uint8_t> bytes);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    void WriteLittleEndian(std::uint64_t value, std::size_t size);

    std::vector<std::uint8_t> bytes_;
};

// Reads little-endian values off a byte span and never past its end: a read that does not fit
// gives nothing and leaves the position where it was, so the caller can say how far it got.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<std::int32_t> ReadInt32();
    std::optional<std::int16_t> ReadInt16();
    std::optional<std::uint8_t> ReadUInt8();
    std::optional<std::uint16_t> ReadUInt16();
    std::optional<std::uint32_t> ReadUInt32();
    std::optional<std::uint64_t> ReadUInt64();
    std::optional<double> ReadDouble();
    std::optional<float> ReadFloat();
    // `count` bytes, or nothing when fewer remain (checked before anything is allocated).
    std::optional<std::vector<std::uint8_t>> ReadBytes(std::uint64_t count);

    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }

  private:
    std::optional<std::uint64_t> ReadLittleEndian(std::size_t size);

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace mzr::doc
