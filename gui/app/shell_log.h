#pragma once

#include <QLoggingCategory>

namespace mzr::gui {

// The shell's own log: start-up decisions and the commands whose targets come later.
Q_DECLARE_LOGGING_CATEGORY(lcShell)

}  // namespace mzr::gui
