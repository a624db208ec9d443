/*
 * Converts file names between the system's bytes and QString, giving bytes that are not valid
 * UTF-8 a form of their own. Decoding walks the bytes with ValidSequence, which reports one code
 * point or a refusal, and a refused byte becomes a lone low surrogate. Encoding turns such
 * surrogates back into bytes and writes the rest through AppendUtf8. The two agree because
 * ValidSequence refuses encoded surrogates, so no valid sequence can pass for an escape.
 */
#include "files/file_name.h"

#include <cstdint>

namespace mzr::platform {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

// The length of the valid UTF-8 sequence at `bytes[at]` and its code point, or 0 when the
// bytes there are not one (a stray continuation byte, a sequence cut short, an overlong form,
// an encoded surrogate, a code point past U+10FFFF).
std::size_t ValidSequence(std::string_view bytes, std::size_t at, char32_t& codePoint) {
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // The lead byte's high bits give the length, its low bits the start of the code point: 0xC3
    // 0xA9 starts with 3, and (3 << 6) | 0x29 is U+00E9.
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1FU;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0FU;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07U;
    } else {
        return 0;
    }
    // Checked before the loop, which reads the following bytes without a bound of its own.
    if (at + length > bytes.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(bytes[at + i]);
        if ((next & 0xC0U) != 0x80U) {
            return 0;
        }
        codePoint = (codePoint << 6U) | (next & 0x3FU);
    }
    // 0xC0 0xAF decodes to 0x2F, under the minimum 0x80; if accepted, it would be written back as
    // one byte instead of two.
    if (codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0U | (codePoint >> 6U));
        out += static_cast<char>(0x80U | (codePoint & 0x3FU));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0U | (codePoint >> 12U));
        out += static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (codePoint & 0x3FU));
    } else {
        out += static_cast<char>(0xF0U | (codePoint >> 18U));
        out += static_cast<char>(0x80U | ((codePoint >> 12U) & 0x3FU));
        out += static_cast<char>(0x80U | ((codePoint >> 6U) & 0x3FU));
        out += static_cast<char>(0x80U | (codePoint & 0x3FU));
    }
}

}  // namespace

QString FileNameFromBytes(std::string_view bytes) {
    QString name;
    name.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t at = 0;
    while (at < bytes.size()) {
        char32_t codePoint = 0;
        const std::size_t length = ValidSequence(bytes, at, codePoint);
        if (length == 0) {
            // Every byte below 0x80 is valid by itself, so a refused one lands in U+DC80..U+DCFF.
            name +=
                QChar(static_cast<char16_t>(kEscapeBase + static_cast<std::uint8_t>(bytes[at])));
            // Only one byte is given up, so what follows is tried afresh: 0xC3 0x41 becomes U+DCC3
            // and "A".
            ++at;
            continue;
        }
        const char32_t one[] = {codePoint};
        name += QString::fromUcs4(one, 1);
        at += length;
    }
    return name;
}

QString LocalFileOf(const QUrl& url) {
    if (!url.isLocalFile() || !url.host().isEmpty()) {
        return url.toLocalFile();  // a share on another host keeps Qt's own form
    }
    // The fully encoded path is plain ASCII, so toLatin1 loses nothing and "%FF" reaches the
    // decoder as the byte 0xFF.
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return FileNameFromBytes(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string FileNameToBytes(const QString& name) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(name.size()));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // Pairs are tested before escapes, since a pair's low half can lie in the escape range:
        // U+1F480 is D83D DC80.
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() &&
            QChar::isLowSurrogate(name[i + 1].unicode())) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, name[i + 1].unicode()));
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            // Any other lone surrogate cannot be a byte of a name read from the system.
            AppendUtf8(bytes, 0xFFFD);
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

}  // namespace mzr::platform
