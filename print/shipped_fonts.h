#pragma once

namespace mzr::print {

// On Windows the report's Korean fixed-pitch face is not a system font: it ships in the `fonts`
// folder beside the program. Qt's offscreen platform there, on which a command-line PDF is
// painted, reads fonts from QT_QPA_FONTDIR alone (or a folder inside Qt's own prefix, which a
// deployed program has not got), and without them draws every character as a box. Points
// QT_QPA_FONTDIR at that folder unless the user set it; call before the QGuiApplication is
// made. Does nothing elsewhere, where the system's fonts are found through fontconfig.
void UseShippedFonts();

// The window program's platform on Windows draws with the system's fonts and ignores
// QT_QPA_FONTDIR: adds every font of that same folder to this process's fonts instead, once.
// Needs the QGuiApplication. Does nothing where no fonts ship beside the program.
void AddShippedFonts();

}  // namespace mzr::print
