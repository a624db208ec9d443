#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shell_commands.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QTimer;
class QToolBar;

namespace mzr::store {
class SettingsStore;
}

namespace mzr::gui {

class LanguageMenu;

// The main window's chrome: one action per command with its texts, icon and key, the menus,
// the toolbar, the four status panes with the clock, and their words in the language spoken.
// It runs no command; the window connects the actions to whoever runs each.
class FrameChrome : public QObject {
    Q_OBJECT

  public:
    // `update` runs the window's enabling: before a menu shows, and at each of the clock's
    // ticks (the port can close under the program).
    FrameChrome(QMainWindow& window, store::SettingsStore& store, std::function<void()> update);
    // The clock shows at once and then every second.
    void StartClock();

    QAction* action(app::CommandId id) const;
    const std::map<app::CommandId, QAction*>& actions() const { return actions_; }
    QToolBar* toolBar() const { return toolBar_; }
    // Pane 0 shows a prompt or "준비"; panes 1..3 the model, the port, the clock.
    QString paneText(int pane) const;
    // The View menu's languages, in the order shown.
    QList<QAction*> languageActions() const;
    // The recent files under the File menu, as "&1 /path/plant.mzr", each opening its path.
    QList<QAction*> recentFileActions() const { return recentFileActions_; }

    void SetModelPane(const QString& text);
    // The port pane's text as the core words it, before translation, and the link it names.
    void SetPortPane(const char* text, const QString& tip);
    // Newest first; the disabled placeholder stands in while there are none.
    void SetRecentFiles(const QStringList& paths, const std::function<void(const QString&)>& open);

    // Every action enabled by the core's rules; the link commands' keys go while the
    // production mode runs.
    void Enable(const app::ShellState& state, bool productionMode);
    // Menus, actions and panes in the language spoken (the window title is the window's).
    void Retranslate();

  private:
    void BuildActions();
    void BuildMenus(store::SettingsStore& store);
    void BuildToolBar();
    void BuildStatusBar();
    void OnClockTick();

    QMainWindow& window_;
    std::function<void()> update_;
    std::map<app::CommandId, QAction*> actions_;
    QToolBar* toolBar_ = nullptr;
    QLabel* panes_[4] = {};
    QTimer* clock_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    std::vector<std::pair<QMenu*, std::string_view>> menus_;
    LanguageMenu* languageMenu_ = nullptr;
    const char* portPaneText_ = nullptr;
    QList<QAction*> recentFileActions_;
    // The keys follow the production mode once it has begun.
    bool productionShortcuts_ = false;
};

}  // namespace mzr::gui
