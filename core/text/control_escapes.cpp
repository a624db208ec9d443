/*
 * Scans the text once, byte by byte for ASCII and sequence by sequence above it, and copies or
 * escapes each piece into a new string. Utf8SequenceLength and IsC1ControlAt decide the non-ASCII
 * cases.
 */
#include "text/control_escapes.h"

#include <cstdio>

#include "text/utf8.h"

namespace mzr::text {
namespace {

void AppendEscape(std::string& out, const char* format, unsigned int value) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, value);
    out += escaped;
}

}  // namespace

std::string EscapeControls(std::string_view text, LineBreaks lineBreaks) {
    const bool keep = lineBreaks == LineBreaks::kKeep;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                AppendEscape(out, "\\x%02x", byte);
                // Only this byte is passed, so a valid sequence right after it is still
                // recognised.
                ++i;
            } else if (IsC1ControlAt(text, i)) {
                AppendEscape(out, "\\u%04x", static_cast<unsigned char>(text[i + 1]));
                i += 2;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        if (c == '\n' && keep) {
            out += c;
        } else if (c == '\r' && keep && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\r\n";
            // Steps over the carriage return; the shared increment below takes the line feed.
            ++i;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendEscape(out, "\\x%02x", byte);
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}

}  // namespace mzr::text
