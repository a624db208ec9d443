/*
 * Turns an exception code into message text by a linear search of a small constant table, with a
 * fixed text for codes that have no row.
 */
#include "comm/exception_names.h"

#include <array>
#include <cstdio>

namespace mzr::comm {
namespace {

struct ExceptionRow {
    std::uint8_t code;
    std::string_view name;
};

// Modbus Application Protocol V1.1b3, section 7, "MODBUS Exception Codes".
constexpr std::array<ExceptionRow, 9> kExceptionNames = {{
    {0x01, "Illegal function"},
    {0x02, "Illegal data address"},
    {0x03, "Illegal data value"},
    {0x04, "Slave device failure"},
    {0x05, "Acknowledge"},
    {0x06, "Slave device busy"},
    {0x08, "Memory parity error"},
    {0x0A, "Gateway path unavailable"},
    {0x0B, "Gateway target device failed to respond"},
}};

}  // namespace

// The returned view refers to a string literal, so it stays valid after the call.
std::string_view ExceptionName(std::uint8_t code) {
    for (const ExceptionRow& row : kExceptionNames) {
        if (row.code == code) {
            return row.name;
        }
    }
    return "Unknown exception";
}

std::string DescribeException(std::uint8_t code) {
    // Room for two digits and the terminating zero; code 0x0B prints as "0B".
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", unsigned{code});
    return std::string(digits) + " : " + std::string(ExceptionName(code));
}

}  // namespace mzr::comm
