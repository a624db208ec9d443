#pragma once

#include <QLoggingCategory>

namespace mzr::platform {

// "mzr.link": the frame trace. Summaries are info messages and on by default; the hex dumps are
// debug messages, switched on with QT_LOGGING_RULES="mzr.link.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcLink)

// "mzr.serial": what the channel does with the port (opened, refused, went away). Only warnings
// show by default, so that the command line's stderr carries its own messages and no others;
// QT_LOGGING_RULES="mzr.serial.info=true" shows the rest.
Q_DECLARE_LOGGING_CATEGORY(lcSerial)

}  // namespace mzr::platform
