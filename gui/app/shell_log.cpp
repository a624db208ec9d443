/*
 * Defines the shell's log category, which logging filter rules address as mzr.shell.
 */
#include "gui/app/shell_log.h"

namespace mzr::gui {

Q_LOGGING_CATEGORY(lcShell, "mzr.shell")

}  // namespace mzr::gui
