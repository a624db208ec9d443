#pragma once

#include <string>
#include <vector>

#include "pages/relay_link_settings.h"

namespace mzr::pages {

// What a download does to the relay's own place on the line, in the words its question adds:
// "the relay will answer at address 1 after this download" when the block carries another
// address than the one it is sent to, "the relay will talk at 9600 bps; this line stays at
// 19200 bps" when it carries another baud rate than the line's. Empty when the relay stays
// where it is. `sent`: what the block carries; `address`: where it goes; `lineBaud`: the rate
// the master's port talks at.
std::vector<std::string> LinkChangeWarnings(const RelayLinkSettings& sent, int address,
                                            int lineBaud);

// The download's question: "정정치를 변경하시겠습니까?" as it stands when the relay stays where
// it is, with the warnings below it, one a line, when it moves.
std::string DownloadQuestionText(const RelayLinkSettings& sent, int address, int lineBaud);

}  // namespace mzr::pages
