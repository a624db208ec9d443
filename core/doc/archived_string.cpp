/*
 * Writes and reads byte strings behind a length prefix that grows in steps of 1, 3, 7 and 15
 * bytes. Writer and reader share the same escape values: a field with all bits set says that the
 * next wider field holds the length. The writer picks a form from the length and the caller's
 * wish, and the reader follows the escapes until a field holds a real length, then takes that many
 * bytes.
 */
#include "doc/archived_string.h"

namespace mzr::doc {
namespace {

constexpr std::uint8_t kByteEscape = 0xFF;
constexpr std::uint16_t kWordEscape = 0xFFFF;
// Sits just below the 16-bit escape and is reserved too, so a length of 65534 already needs the
// 32-bit field.
constexpr std::uint16_t kWideMarker = 0xFFFE;
constexpr std::uint32_t kDwordEscape = 0xFFFFFFFF;

ArchivedStringError CutShort(const char* part) {
    return {std::string("the report text's length prefix ends inside its ") + part};
}

}  // namespace

std::size_t ArchivedPrefixBytes(std::uint64_t length) {
    // The limits are strict because the escape values cannot stand for lengths: 254 takes 1 byte,
    // 255 takes 3, 65533 takes 3 and 65534 takes 7.
    if (length < kByteEscape) {
        return 1;
    }
    if (length < kWideMarker) {
        return 3;
    }
    if (length < kDwordEscape) {
        return 7;
    }
    return 15;
}

void WriteArchivedString(ByteWriter& writer, const std::vector<std::uint8_t>& bytes) {
    // Zero is no known form, so the shortest prefix is used.
    WriteArchivedString(writer, bytes, 0);
}

void WriteArchivedString(ByteWriter& writer, const std::vector<std::uint8_t>& bytes,
                         std::size_t prefixBytes) {
    const std::uint64_t length = bytes.size();
    // A longer form holds every length the shorter ones hold, so only a form too short for
    // the length (or no form at all) falls back to the shortest.
    const std::size_t shortest = ArchivedPrefixBytes(length);
    const bool known =
        prefixBytes == 1 || prefixBytes == 3 || prefixBytes == 7 || prefixBytes == 15;
    // Ten bytes with a 3-byte prefix asked for start FF 0A 00; 300 bytes with a 1-byte prefix
    // asked for get the 3-byte form, FF 2C 01. The narrowing casts below therefore lose nothing.
    const std::size_t prefix = known && prefixBytes > shortest ? prefixBytes : shortest;
    if (prefix == 1) {
        writer.WriteUInt8(static_cast<std::uint8_t>(length));
    } else if (prefix == 3) {
        writer.WriteUInt8(kByteEscape);
        writer.WriteUInt16(static_cast<std::uint16_t>(length));
    } else if (prefix == 7) {
        writer.WriteUInt8(kByteEscape);
        writer.WriteUInt16(kWordEscape);
        writer.WriteUInt32(static_cast<std::uint32_t>(length));
    } else {
        writer.WriteUInt8(kByteEscape);
        writer.WriteUInt16(kWordEscape);
        writer.WriteUInt32(kDwordEscape);
        writer.WriteUInt64(length);
    }
    writer.WriteBytes(bytes);
}

std::variant<std::vector<std::uint8_t>, ArchivedStringError> ReadArchivedString(
    ByteReader& reader) {
    const auto first = reader.ReadUInt8();
    if (!first) {
        return ArchivedStringError{"the file ends before the report text"};
    }
    std::uint64_t length = *first;
    if (*first == kByteEscape) {
        const auto word = reader.ReadUInt16();
        if (!word) {
            return CutShort("16-bit length");
        }
        // Must be tested before the word is taken as a length, or the marker would be read as
        // 65534 bytes of text.
        if (*word == kWideMarker) {
            return ArchivedStringError{
                "the report text is stored as a wide-character string, which this program "
                "never writes"};
        }
        // A small length in a wide field is accepted, which lets files with longer prefixes than
        // needed be read.
        length = *word;
        if (*word == kWordEscape) {
            const auto dword = reader.ReadUInt32();
            if (!dword) {
                return CutShort("32-bit length");
            }
            length = *dword;
            if (*dword == kDwordEscape) {
                const auto qword = reader.ReadUInt64();
                if (!qword) {
                    return CutShort("64-bit length");
                }
                length = *qword;
            }
        }
    }
    const std::size_t remaining = reader.Remaining();
    // When this fails the reader stays behind the prefix, not at its start; a caller wanting to
    // retry must keep its own position.
    auto bytes = reader.ReadBytes(length);
    if (!bytes) {
        return ArchivedStringError{"the report text announces " + std::to_string(length) +
                                   " bytes but only " + std::to_string(remaining) + " follow"};
    }
    // The optional's content is an lvalue of another type than the result, so without the move the
    // whole text would be copied.
    return std::move(*bytes);
}

}  // namespace mzr::doc
