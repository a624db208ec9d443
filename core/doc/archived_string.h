#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "doc/byte_stream.h"

namespace mzr::doc {

// A string as the settings file archives it: a length prefix, then the bytes, no terminator.
//   L < 255           one byte L
//   L < 65534         0xFF, then L as 16 bits
//   L < 4294967295    0xFF, 0xFFFF, then L as 32 bits
//   larger            0xFF, 0xFFFF, 0xFFFFFFFF, then L as 64 bits
// The writer takes the shortest form unless told a longer one; the reader takes all four.
void WriteArchivedString(ByteWriter& writer, const std::vector<std::uint8_t>& bytes);

// The bytes of the shortest prefix for a string of `length` bytes: 1, 3, 7 or 15.
std::size_t ArchivedPrefixBytes(std::uint64_t length);

// The same with the prefix `prefixBytes` long (another program's writer may take a longer form
// than it needs), where that form can hold the length; otherwise the shortest.
void WriteArchivedString(ByteWriter& writer, const std::vector<std::uint8_t>& bytes,
                         std::size_t prefixBytes);

// Why an archived string could not be read.
struct ArchivedStringError {
    std::string what;  // "the text's length prefix ends after 2 of 3 bytes"
};

// The bytes of the string at the reader's position. Refused: a prefix cut short, a length
// beyond the end of the data (checked before anything is allocated), and the prefix 0xFF
// 0xFFFE, which announces a wide-character string the program never writes.
std::variant<std::vector<std::uint8_t>, ArchivedStringError> ReadArchivedString(ByteReader& reader);

}  // namespace mzr::doc
