/*
 * Rewrites the line ends of a text in one pass, so that "a\rb\n" becomes "a\r\nb\r\n" and a text
 * already in that form comes out the same.
 */
#include "pages/report_file.h"

namespace mzr::pages {

std::string WithCrlfLineEnds(std::string_view text) {
    std::string out;
    // Only a guess at the growth; with many short lines the string enlarges itself.
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // "\r\n" is one line end, a lone "\r" another.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace mzr::pages
