#pragma once

#include <QIcon>

#include "app/shell_commands.h"

class QStyle;

namespace mzr::gui {

// The toolbar image of a command: the style's standard pictures where one fits, drawn glyphs
// for the relay commands. Null for commands that have no button.
QIcon CommandIcon(app::CommandId id, const QStyle& style);

}  // namespace mzr::gui
