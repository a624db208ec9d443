/*
 * Defines the two logging categories, each with the lowest level it shows by default.
 */
#include "serial/link_logging.h"

namespace mzr::platform {

Q_LOGGING_CATEGORY(lcLink, "mzr.link", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSerial, "mzr.serial", QtWarningMsg)

}  // namespace mzr::platform
