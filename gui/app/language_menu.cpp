/*
 * Builds a submenu of languages and passes a choice on to the settings and the translation.
 * Retranslate() takes the title and the check mark from the language spoken at that moment, so it
 * has to run again after each change of language.
 */
#include "gui/app/language_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

#include "app/language_choice.h"
#include "gui/app/translation.h"

namespace mzr::gui {
namespace {

QString FromView(std::string_view text) {
    // A string_view need not end in a zero byte, so the length goes along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

LanguageMenu::LanguageMenu(QMenu& viewMenu, store::SettingsStore& store)
    : QObject(&viewMenu), store_(store), menu_(viewMenu.addMenu(QString())) {
    // An action group is exclusive by default: checking one entry unchecks the one before.
    auto* group = new QActionGroup(this);
    for (const app::Language& language : app::Languages()) {
        QAction* choice = menu_->addAction(FromView(language.name));
        choice->setCheckable(true);
        choice->setData(FromView(language.code));
        group->addAction(choice);
        // triggered, unlike toggled, is not emitted by setChecked(), so Retranslate() cannot set
        // off Choose(). The lambda keeps its own copy of the code.
        connect(choice, &QAction::triggered, this,
                [this, code = std::string(language.code)] { Choose(code); });
        choices_.append(choice);
    }
    Retranslate();
}

void LanguageMenu::Retranslate() {
    menu_->setTitle(Tr(app::kLanguageMenuText));
    for (QAction* choice : choices_) {
        choice->setChecked(choice->data().toString().toStdString() == SpokenLanguage());
    }
}

void LanguageMenu::Choose(const std::string& code) {
    app::RememberLanguage(store_, code);
    SpeakLanguage(code);
    // Every widget is told (changeEvent) and words itself again before the menu closes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

}  // namespace mzr::gui
