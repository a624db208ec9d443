/*
 * Connects the Edit menu's four actions to the Setting page and the document, and supplies the
 * facts that decide which are enabled. Undo, redo and the return to the relay's last read go to
 * the page; the return to the saved file goes to the session's document commands. The window's
 * command state is refreshed after each action and whenever the undo stack's index moves.
 */
#include "gui/app/edit_commands.h"

#include <QUndoStack>

#include "gui/app/main_frame.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/setting_page.h"

namespace mzr::gui {
namespace {

using C = app::CommandId;

// Null when no Relay view is shown; the handlers below then do nothing.
CSettingPage* SettingPageOf(const CMainFrame& frame) {
    const CRelayView* view = frame.relayView();
    return view != nullptr ? view->settingPage() : nullptr;
}

}  // namespace

void ConnectEditCommands(CMainFrame& frame, const std::map<app::CommandId, QAction*>& actions) {
    // at() throws for an id that is not in the map, so all four actions must exist before this is
    // called.
    const auto find = [&actions](C id) { return actions.at(id); };
    find(C::kUndo)->setShortcut(QKeySequence::Undo);
    // Ctrl+Y as the menu says, and the desktop's own redo key where it is another.
    QList<QKeySequence> redoKeys{QKeySequence(Qt::CTRL | Qt::Key_Y)};
    // Ctrl+Y stays first, and a platform key equal to it is not added twice. Where redo is
    // Ctrl+Shift+Z, both keys work.
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo)) {
        if (!redoKeys.contains(key)) {
            redoKeys.append(key);
        }
    }
    find(C::kRedo)->setShortcuts(redoKeys);

    // The handlers capture nothing, so they fit plain function pointers. Each looks up its page or
    // document when triggered, so a view made later is found without connecting again.
    const std::pair<C, void (*)(CMainFrame&)> handlers[] = {
        {C::kUndo,
         [](CMainFrame& f) {
             if (CSettingPage* page = SettingPageOf(f)) {
                 page->Undo();
             }
         }},
        {C::kRedo,
         [](CMainFrame& f) {
             if (CSettingPage* page = SettingPageOf(f)) {
                 page->Redo();
             }
         }},
        {C::kRevertToSaved,
         [](CMainFrame& f) {
             if (app::DocumentCommands* document = f.session().documentCommands()) {
                 document->RevertToSaved();
             }
         }},
        {C::kRevertToRelay,
         [](CMainFrame& f) {
             if (CSettingPage* page = SettingPageOf(f)) {
                 page->RevertToRelayRead();
             }
         }},
    };
    for (const auto& [id, run] : handlers) {
        // `run` is copied because the table is gone once this function returns. The frame is the
        // context object, so the connection ends with it.
        QObject::connect(find(id), &QAction::triggered, &frame, [&frame, run = run] {
            run(frame);
            frame.UpdateCommandUi();
        });
    }
}

void FollowEditCommands(CMainFrame& frame, CRelayView& view) {
    // The view must already have its Setting page. Each new view needs this call, since the
    // connection belongs to that page's own stack.
    QObject::connect(view.settingPage()->undoStack(), &QUndoStack::indexChanged, &frame,
                     &CMainFrame::UpdateCommandUi);
}

void FillEditState(const CRelayView* view, const app::Session& session, app::ShellState& state) {
    // Without a view the fields keep the values the caller gave them.
    if (view == nullptr) {
        return;
    }
    const CSettingPage* page = view->settingPage();
    state.canUndo = page->undoStack()->canUndo();
    state.canRedo = page->undoStack()->canRedo();
    state.hasRelayRead = page->pageModel().HasRelayRead();
    const app::DocumentCommands* document = session.documentCommands();
    state.hasSavedFile = document != nullptr && document->CanRevertToSaved();
}

}  // namespace mzr::gui
