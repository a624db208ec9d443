#pragma once

#include <QAction>
#include <map>

#include "app/session.h"
#include "app/shell_commands.h"

namespace mzr::gui {

class CMainFrame;
class CRelayView;

// The Edit menu of the main window: undo and redo of the Setting page's steps, "Revert to
// saved file" and "Revert to the relay's last read". Kept apart from the window's other
// commands; the window calls these three where it builds its actions, makes a view and
// gathers its state.

// Shortcuts and what each of the four actions runs.
void ConnectEditCommands(CMainFrame& frame, const std::map<app::CommandId, QAction*>& actions);
// The window's enabling follows the new view's undo stack as it changes.
void FollowEditCommands(CMainFrame& frame, CRelayView& view);
// What the Edit menu's enabling rules look at.
void FillEditState(const CRelayView* view, const app::Session& session, app::ShellState& state);

}  // namespace mzr::gui
