/*
 * Builds the main window's actions, menus, toolbar and status panes and keeps their texts, keys
 * and enabling up to date. The constructor makes the actions first, as menus and toolbar share
 * them through one map keyed by command. Actions and menus start without text, so Retranslate has
 * to run before they can be read. The clock, once started, also drives the window's update
 * callback, as does opening a menu.
 */
#include "gui/app/frame_chrome.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <ctime>

#include "app/shell_texts.h"
#include "gui/app/command_icons.h"
#include "gui/app/language_menu.h"
#include "gui/app/translation.h"
#include "runtime/local_time.h"

namespace mzr::gui {
namespace {

using C = app::CommandId;

// Every text the window shows is the core's, in the language the window speaks.
QString Text(std::string_view text) {
    return Tr(text);
}

// The keys of the commands. The resources' own accelerators (Ctrl+N, Ctrl+O, Ctrl+S) stay in
// every mode; the keys of the link commands are for the engineer at the keyboard, and are
// taken away once the production mode runs, whose downloads ask nothing.
struct Shortcut {
    C id;
    QKeyCombination key;
    // True keeps the key in production mode.
    bool resourceAccelerator;
};
constexpr Shortcut kShortcuts[] = {
    {C::kRelaySelect, Qt::CTRL | Qt::Key_N, true},
    {C::kOpen, Qt::CTRL | Qt::Key_O, true},
    {C::kSave, Qt::CTRL | Qt::Key_S, true},
    {C::kConnect, QKeyCombination(Qt::Key_F5), false},
    {C::kDisconnect, Qt::SHIFT | Qt::Key_F5, false},
    {C::kDownload, QKeyCombination(Qt::Key_F7), false},
    {C::kUpload, QKeyCombination(Qt::Key_F8), false},
    {C::kReadFault, QKeyCombination(Qt::Key_F9), false},
};

// An empty sequence means no key, and setting it on an action removes the one it had. Ctrl+S comes
// back in both modes, F7 only outside production mode.
QKeySequence ShortcutOf(C id, bool productionMode) {
    for (const Shortcut& shortcut : kShortcuts) {
        if (shortcut.id == id && (shortcut.resourceAccelerator || !productionMode)) {
            return QKeySequence(shortcut.key);
        }
    }
    return {};
}

}  // namespace

FrameChrome::FrameChrome(QMainWindow& window, store::SettingsStore& store,
                         std::function<void()> update)
    : QObject(&window), window_(window), update_(std::move(update)) {
    // The actions must come first: the steps after it read the map with [], which would insert a
    // null action for an id not yet there.
    BuildActions();
    BuildMenus(store);
    BuildToolBar();
    BuildStatusBar();
}

void FrameChrome::BuildActions() {
    for (const auto& entry : app::ShellCommands()) {
        auto* action = new QAction(&window_);
        action->setShortcut(ShortcutOf(entry.id, false));
        action->setIcon(CommandIcon(entry.id, *window_.style()));
        action->setData(static_cast<int>(entry.id));
        actions_[entry.id] = action;
    }
}

void FrameChrome::BuildMenus(store::SettingsStore& store) {
    for (const auto& menuEntry : app::ShellMenus()) {
        QMenu* menu = window_.menuBar()->addMenu(QString());
        // The untranslated title is kept so that each change of language translates from the
        // source text. It is a view, not a copy, so the text behind it must outlive this object.
        menus_.push_back({menu, menuEntry.title});
        for (const auto& item : menuEntry.items) {
            // An empty item stands for a separator, here and in the toolbar.
            if (item) {
                menu->addAction(actions_[*item]);
                // The File menu is known by its recent-file entry, not by title or position;
                // SetRecentFiles needs it later.
                if (*item == C::kRecentFile) {
                    fileMenu_ = menu;
                }
            } else {
                menu->addSeparator();
            }
        }
        // Enabling is brought up to date just before the menu is seen, without waiting for the
        // next clock tick.
        connect(menu, &QMenu::aboutToShow, this, [this] { update_(); });
        // The menu of the bars ends with the languages.
        if (!menuEntry.items.empty() && menuEntry.items.back() == C::kStatusBar) {
            languageMenu_ = new LanguageMenu(*menu, store);
        }
    }
}

void FrameChrome::BuildToolBar() {
    toolBar_ = window_.addToolBar(QStringLiteral("toolbar"));
    toolBar_->setObjectName(QStringLiteral("toolbar"));
    toolBar_->setIconSize(QSize(16, 16));
    for (const auto& item : app::ShellToolbar()) {
        if (item) {
            toolBar_->addAction(actions_[*item]);
        } else {
            toolBar_->addSeparator();
        }
    }
    // "도구 모음" and "상태 표시줄" show and hide their bars, checked while shown.
    const std::pair<C, QWidget*> bars[] = {{C::kToolbar, toolBar_},
                                           {C::kStatusBar, window_.statusBar()}};
    for (const auto& [id, bar] : bars) {
        QAction* toggle = actions_[id];
        toggle->setCheckable(true);
        // Checked before the connection is made, so this first change does not call setVisible on
        // the bar while the window is being built.
        toggle->setChecked(true);
        connect(toggle, &QAction::toggled, bar, &QWidget::setVisible);
    }
}

void FrameChrome::BuildStatusBar() {
    // Pane 0 stretches; the others are as wide as their indicator texts.
    panes_[0] = new QLabel(Text(app::kReadyText), &window_);
    // As a normal widget this pane is hidden while the status bar shows a temporary message; the
    // permanent ones below stay visible.
    window_.statusBar()->addWidget(panes_[0], 1);
    const char* widthTexts[] = {app::kModelPaneWidthText, app::kPortPaneWidthText,
                                app::kClockPaneWidthText};
    for (int i = 1; i <= 3; ++i) {
        auto* label = new QLabel(&window_);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        // Pane i uses width text i - 1, since pane 0 has none. A text 80 pixels wide gives a
        // minimum of 92, and the width does not shrink when a shorter text is shown.
        label->setMinimumWidth(
            label->fontMetrics().horizontalAdvance(QString::fromUtf8(widthTexts[i - 1])) + 12);
        window_.statusBar()->addPermanentWidget(label);
        panes_[i] = label;
    }
}

void FrameChrome::StartClock() {
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &FrameChrome::OnClockTick);
    clock_->start();
    // The first tick is made by hand, or the pane would stay empty for a second.
    OnClockTick();
}

void FrameChrome::OnClockTick() {
    const std::optional<std::tm> local = LocalTime(std::time(nullptr));
    // A time that could not be converted is passed on as null, and ClockText decides what to show.
    panes_[3]->setText(QString::fromStdString(app::ClockText(local ? &*local : nullptr)));
    update_();
}

void FrameChrome::Retranslate() {
    for (const auto& entry : app::ShellCommands()) {
        QAction* action = actions_[entry.id];
        action->setText(Text(entry.menuText));
        action->setStatusTip(Text(entry.prompt));
        // With an empty tooltip QAction falls back to one made from its own text.
        action->setToolTip(entry.tooltip.empty() ? QString() : Text(entry.tooltip));
    }
    for (const auto& [menu, title] : menus_) {
        menu->setTitle(Text(title));
    }
    if (languageMenu_ != nullptr) {
        languageMenu_->Retranslate();
    }
    panes_[0]->setText(Text(app::kReadyText));
    // Null until SetPortPane has been called. The model pane is left alone because its text
    // arrives ready to show and no source text is kept here.
    if (portPaneText_ != nullptr) {
        panes_[2]->setText(Text(portPaneText_));
    }
}

void FrameChrome::Enable(const app::ShellState& state, bool productionMode) {
    for (const auto& [id, action] : actions_) {
        action->setEnabled(app::IsCommandEnabled(id, state));
    }
    // Enabling is worked out on every call, but the keys are set again only when the mode changes,
    // as calls can come with each clock tick.
    if (productionMode != productionShortcuts_) {
        productionShortcuts_ = productionMode;
        for (const auto& [id, action] : actions_) {
            action->setShortcut(ShortcutOf(id, productionMode));
        }
    }
}

QAction* FrameChrome::action(app::CommandId id) const {
    // find() leaves the map as it is for an unknown id, where [] would add a null entry.
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QList<QAction*> FrameChrome::languageActions() const {
    return languageMenu_ != nullptr ? languageMenu_->choices() : QList<QAction*>();
}

QString FrameChrome::paneText(int index) const {
    // A temporary message covers pane 0, so it is what the user sees there. An index outside 0..3
    // gives an empty text.
    if (index == 0 && !window_.statusBar()->currentMessage().isEmpty()) {
        return window_.statusBar()->currentMessage();
    }
    return index >= 0 && index < 4 ? panes_[index]->text() : QString();
}

void FrameChrome::SetModelPane(const QString& text) {
    panes_[1]->setText(text);
}

void FrameChrome::SetPortPane(const char* text, const QString& tip) {
    // Only the pointer is kept, for Retranslate, so the text must stay valid after the call; a
    // string constant does.
    portPaneText_ = text;
    panes_[2]->setText(Text(text));
    panes_[2]->setToolTip(tip);
}

void FrameChrome::SetRecentFiles(const QStringList& paths,
                                 const std::function<void(const QString&)>& open) {
    // No menu held the recent-file command, so there is nowhere to put entries.
    if (fileMenu_ == nullptr) {
        return;
    }
    for (QAction* old : recentFileActions_) {
        // The entry leaves the menu at once but is deleted later, because opening a recent file
        // may lead back here while that entry's triggered signal is still being delivered.
        fileMenu_->removeAction(old);
        old->deleteLater();
    }
    recentFileActions_.clear();
    QAction* placeholder = actions_[C::kRecentFile];
    // The disabled "최근에 사용한 파일" stands in while the list is empty.
    placeholder->setVisible(paths.isEmpty());
    int number = 0;
    for (const QString& path : paths) {
        ++number;
        // The number is filled in first and the path last, so a "%1" inside a file name is not
        // taken for a placeholder.
        auto* entry = new QAction(
            QStringLiteral("&%1 %2").arg(number).arg(QDir::toNativeSeparators(path)), fileMenu_);
        entry->setStatusTip(placeholder->statusTip());
        // The callback and the path are copied, since both references end with this call.
        connect(entry, &QAction::triggered, this, [open, path] { open(path); });
        // Each entry goes directly before the placeholder, which keeps the order given: paths A
        // and B end up as A, B, placeholder.
        fileMenu_->insertAction(placeholder, entry);
        recentFileActions_.append(entry);
    }
}

}  // namespace mzr::gui
