#pragma once

#include <ctime>
#include <string>

namespace mzr::app {

// Pane 2 of the status bar. At start it shows the indicator's own text, in lower case; Connect
// and Disconnect write their own.
inline constexpr const char* kPortCloseAtStartText = "port close";
inline constexpr const char* kPortOpenText = "Port open";
inline constexpr const char* kPortCloseText = "Port close";

// The texts whose width sizes panes 1 to 3: the longest model name, the port state at start,
// the clock's pattern.
inline constexpr const char* kModelPaneWidthText = "MZR-AEF01";
inline constexpr const char* kPortPaneWidthText = "port close";
inline constexpr const char* kClockPaneWidthText = "yyyy-mm-dd hh:mm:ss";

// Pane 0 while no prompt is shown: the framework's idle text ("ready").
inline constexpr const char* kReadyText = "준비";
// The status bar's note when the file a normal start would reopen is gone; the path follows.
inline constexpr const char* kLastFileMissingText = "The last file is no longer there: ";

// The window title is "<document title> - Set MZR Series"; a new document is untitled, in the
// framework's (Korean) words.
inline constexpr const char* kFrameTitle = "Set MZR Series";
inline constexpr const char* kUntitledTitle = "제목 없음";
std::string FrameWindowTitle(const std::string& documentTitle);

// Caption of the port-opening failure.
inline constexpr const char* kComportCaption = "COMPORT";

// The clock of pane 3, "2024-03-05 14:07:09"; empty when the local time could not be
// computed (null).
std::string ClockText(const std::tm* localTime);

// The home page until the maker's address is configured: a reserved example address, stored
// in the framework profile where it can be changed without a new build.
inline constexpr const char* kPlaceholderHomePage = "https://www.example.com/";

}  // namespace mzr::app
