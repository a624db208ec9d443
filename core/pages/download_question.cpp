/*
 * Builds the confirmation text of a download from the question and the link changes the block
 * would cause. LinkChangeWarnings compares a setting only when the block carries it, the address
 * before the baud rate, and DownloadQuestionText appends the resulting lines.
 */
#include "pages/download_question.h"

#include "pages/transaction_texts.h"

namespace mzr::pages {

std::vector<std::string> LinkChangeWarnings(const RelayLinkSettings& sent, int address,
                                            int lineBaud) {
    std::vector<std::string> warnings;
    if (sent.address && *sent.address != address) {
        warnings.push_back("the relay will answer at address " + std::to_string(*sent.address) +
                           " after this download");
    }
    if (sent.baud && *sent.baud != lineBaud) {
        warnings.push_back("the relay will talk at " + std::to_string(*sent.baud) +
                           " bps; this line stays at " + std::to_string(lineBaud) + " bps");
    }
    return warnings;
}

std::string DownloadQuestionText(const RelayLinkSettings& sent, int address, int lineBaud) {
    std::string text(kDownloadQuestion);
    const std::vector<std::string> warnings = LinkChangeWarnings(sent, address, lineBaud);
    // The extra newline leaves an empty line between question and warnings; without warnings the
    // question stands with nothing appended.
    if (!warnings.empty()) {
        text += "\n";
    }
    for (const std::string& warning : warnings) {
        text += "\n" + warning;
    }
    return text;
}

}  // namespace mzr::pages
