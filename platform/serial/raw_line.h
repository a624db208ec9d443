#pragma once

#include <termios.h>

#include "serial/line_settings.h"

namespace mzr::platform {

// Turns `mode` into the raw line for `line`: no echo, no line editing, no translation of
// bytes, no flow control, the modem lines ignored, reads returning at once with what is
// there, and the line's speed, size, parity and stop bits. False, leaving `mode` unusable,
// when no terminal can frame that line (an unknown speed, 1.5 stop bits, a code out of range).
bool MakeRawLine(termios& mode, const LineSettings& line);

}  // namespace mzr::platform
