// CP949 through the C library's iconv.
#include "doc/cp949_system.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace mzr::doc {
namespace {

// One conversion, with a replacement for what cannot be converted: on an invalid or
// incomplete sequence one input byte (one character for UTF-8 input) is skipped and the
// replacement written instead.
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, bool skipWholeUtf8Character) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) {
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    std::string output;
    output.reserve(input.size() * 2);
    char buffer[512];
    // iconv takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        // EILSEQ or EINVAL: skip the offending character and write the replacement.
        std::size_t skip = 1;
        if (skipWholeUtf8Character) {
            while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0U) == 0x80U) {
                ++skip;
            }
        }
        in += skip;
        inLeft -= skip;
        output += replacement;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(converter);
    return output;
}

}  // namespace

std::vector<std::uint8_t> SystemUtf8ToCp949(std::string_view utf8) {
    const std::string bytes = Convert("CP949", "UTF-8", utf8, "?", true);
    return {bytes.begin(), bytes.end()};
}

std::string SystemCp949ToUtf8(std::span<const std::uint8_t> cp949) {
    const std::string_view input(reinterpret_cast<const char*>(cp949.data()), cp949.size());
    return Convert("UTF-8", "CP949", input, "\xEF\xBF\xBD", false);
}

}  // namespace mzr::doc
