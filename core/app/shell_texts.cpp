#include "app/shell_texts.h"

#include <array>

namespace mzr::app {

std::string FrameWindowTitle(const std::string& documentTitle) {
    return documentTitle + " - " + kFrameTitle;
}

std::string ClockText(const std::tm* localTime) {
    if (localTime == nullptr) {
        return {};
    }
    // "2024-03-05 14:07:09" is 19 characters; a year beyond four digits still fits.
    std::array<char, 64> text{};
    const std::size_t length =
        std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", localTime);
    return std::string(text.data(), length);
}

}  // namespace mzr::app
