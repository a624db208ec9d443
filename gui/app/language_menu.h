#pragma once

#include <QList>
#include <QObject>
#include <string>

class QAction;
class QMenu;

namespace mzr::store {
class SettingsStore;
}

namespace mzr::gui {

// The View menu's languages: one checkable entry per language, each named in itself; a choice
// is remembered in the settings and spoken at once, and every widget words itself again.
class LanguageMenu final : public QObject {
  public:
    // Adds the submenu at the end of `viewMenu`.
    LanguageMenu(QMenu& viewMenu, store::SettingsStore& store);

    // The submenu's title and the check mark, for the language spoken now.
    void Retranslate();
    QList<QAction*> choices() const { return choices_; }

  private:
    void Choose(const std::string& code);

    store::SettingsStore& store_;
    QMenu* menu_;
    QList<QAction*> choices_;
};

}  // namespace mzr::gui
