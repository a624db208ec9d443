// English beside Korean: without a choice the window shows the program's own texts exactly,
// whatever the system's locale; "--lang en" or the View menu's choice (remembered in the
// settings for the next start) shows the English translation, built into the program.
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

#include "app/language_choice.h"
#include "gui/app/main_frame.h"
#include "gui/app/set_mzr_series_app.h"
#include "gui/app/translation.h"
#include "gui/pages/relay_view.h"
#include "gui_fixture.h"
#include "pages/status_page_model.h"
#include "store/registry_keys.h"

namespace mzr::gui {
namespace {

using C = app::CommandId;

QStringList MenuTitles(const CMainFrame& frame) {
    QStringList titles;
    for (const QAction* menu : frame.menuBar()->actions()) {
        titles << menu->text();
    }
    return titles;
}

const QStringList kOwnMenuTitles = {"파일(&F)", "편집(&E)", "통신(&C)", "보기(&V)", "도움말(&H)"};
const QStringList kEnglishMenuTitles = {"&File", "&Edit", "&Communication", "&View", "&Help"};

class TranslationTest : public GuiFixture {
  protected:
    void TearDown() override {
        app_.reset();
        SpeakLanguage("");
        QLocale::setDefault(QLocale::c());
    }
    CMainFrame& Start(const std::vector<std::string>& arguments) {
        app_.reset();
        app_ = std::make_unique<CSetMZRSeriesApp>(settings_, ui_, comm_);
        EXPECT_TRUE(app_->InitInstance(arguments));
        return *app_->mainFrame();
    }
    QAction* LanguageChoice(CMainFrame& frame, const char* name) {
        for (QAction* choice : frame.chrome().languageActions()) {
            if (choice->text() == QString::fromUtf8(name)) {
                return choice;
            }
        }
        return nullptr;
    }

    std::unique_ptr<CSetMZRSeriesApp> app_;
};

TEST_F(TranslationTest, WithoutAChoiceTheProgramsOwnTextsShowWhateverTheLocale) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    CMainFrame& frame = Start({});
    EXPECT_EQ(MenuTitles(frame), kOwnMenuTitles);
    EXPECT_EQ(frame.action(C::kOpen)->text(), "열기...\tCtrl+O(&O)");
    EXPECT_EQ(frame.action(C::kOpen)->statusTip(), "기존 문서를 엽니다.");
    EXPECT_EQ(frame.chrome().paneText(0), "준비");
    EXPECT_EQ(frame.windowTitle(), "제목 없음 - Set MZR Series");
    EXPECT_TRUE(LanguageChoice(frame, "한국어")->isChecked());
}

TEST_F(TranslationTest, LangEnShowsTheMainWindowAndItsDialogsInEnglish) {
    CMainFrame& frame = Start({"--lang", "en"});
    EXPECT_EQ(MenuTitles(frame), kEnglishMenuTitles);
    const struct {
        C id;
        const char* text;
        const char* prompt;
    } cases[] = {
        {C::kOpen, "&Open...\tCtrl+O", "Opens an existing document."},
        {C::kSave, "&Save\tCtrl+S", "Saves the active document."},
        {C::kExit, "E&xit", "Quits the application; asks whether to save the document."},
        // The translation mends the spelling of the program's own English.
        {C::kPortSettings, "&Port Settings", "Sets the communication port."},
        {C::kToolbar, "&Toolbar", "Shows or hides the toolbar."},
        {C::kAbout, "&About SetMZRSeries...",
         "Shows the program's information, version number and copyright."},
        // Texts that were English already keep their words, with an English mnemonic.
        {C::kDownload, "PC -> &Relay", "Download data to Relay"},
        {C::kRelaySelect, "&Relay Selecting...\tCtrl+N", "Selects the relay to control."},
        {C::kConnect, "Co&nnect", "Comport open."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frame.action(c.id)->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(frame.action(c.id)->statusTip(), QString::fromUtf8(c.prompt));
    }
    EXPECT_EQ(frame.chrome().paneText(0), "Ready");
    EXPECT_EQ(frame.chrome().paneText(2), "port close");
    EXPECT_EQ(frame.windowTitle(), "Untitled - Set MZR Series");
    EXPECT_TRUE(LanguageChoice(frame, "English")->isChecked());
    EXPECT_EQ(frame.views().relaySelectDialog().okButton()->text(), "OK");
    EXPECT_FALSE(settings_.ReadText(store::kViewKey, store::kLanguageValue))
        << "the option is for this run; only the menu's choice is remembered";

    // A page: the sheet of MZR-A01.
    frame.session().SetRelayType(1);
    ASSERT_NE(frame.relayView(), nullptr);
    EXPECT_EQ(frame.relayView()->sheet()->tabText(0), "Setting");
    EXPECT_EQ(frame.windowTitle(), "MZR-A01 - Set MZR Series");
    // The question before "CLR" erases the relay's fault record.
    EXPECT_EQ(TrUtf8(pages::kFaultClearQuestion),
              "Clear the relay's fault record?\n\nA cleared record cannot be brought back.");
}

// English menus mark a letter of the item's own words, as English menus do, rather than the
// "(&N)" after the text that suits Korean ones; within a menu no two items share a letter.
TEST_F(TranslationTest, EnglishMenusHaveEnglishMnemonicsEachOnceInItsMenu) {
    CMainFrame& frame = Start({"--lang", "en"});
    for (const QAction* menu : frame.menuBar()->actions()) {
        QSet<QChar> letters;
        for (const QAction* item : menu->menu()->actions()) {
            // The recent files' stand-in is never chosen: it is disabled while it shows.
            if (item->isSeparator() || !item->isVisible() ||
                item->data().toInt() == static_cast<int>(C::kRecentFile)) {
                continue;
            }
            const QString text = item->text().section(QLatin1Char('\t'), 0, 0);
            EXPECT_FALSE(text.contains(QStringLiteral("(&"))) << text.toStdString();
            const qsizetype mark = text.indexOf(QLatin1Char('&'));
            ASSERT_GE(mark, 0) << "no mnemonic: " << text.toStdString();
            EXPECT_EQ(text.indexOf(QLatin1Char('&'), mark + 1), -1) << text.toStdString();
            const QChar letter = text.at(mark + 1).toLower();
            EXPECT_FALSE(letters.contains(letter))
                << menu->text().toStdString() << ": " << text.toStdString();
            letters.insert(letter);
        }
    }
    // The form's own misspelling is mended in English only.
    EXPECT_EQ(TrUtf8("Gruond PT Ratio"), "Ground PT Ratio");
}

TEST_F(TranslationTest, TheViewMenusChoiceChangesTheWindowAtOnceAndIsRemembered) {
    CMainFrame& frame = Start({});
    LanguageChoice(frame, "English")->trigger();
    EXPECT_EQ(MenuTitles(frame), kEnglishMenuTitles);
    EXPECT_EQ(frame.chrome().paneText(0), "Ready");
    EXPECT_EQ(frame.views().relaySelectDialog().okButton()->text(), "OK");
    EXPECT_EQ(settings_.ReadText(store::kViewKey, store::kLanguageValue), "en");

    // The next start speaks it without being told; the program's own texts come back with
    // the choice of 한국어, exactly as they were.
    CMainFrame& next = Start({});
    EXPECT_EQ(MenuTitles(next), kEnglishMenuTitles);
    LanguageChoice(next, "한국어")->trigger();
    EXPECT_EQ(MenuTitles(next), kOwnMenuTitles);
    EXPECT_EQ(next.action(C::kOpen)->text(), "열기...\tCtrl+O(&O)");
    EXPECT_EQ(next.chrome().paneText(0), "준비");
    EXPECT_EQ(next.views().relaySelectDialog().okButton()->text(), "확인");
    EXPECT_EQ(MenuTitles(Start({})), kOwnMenuTitles);

    // The command line wins over the remembered choice for its run.
    EXPECT_EQ(MenuTitles(Start({"--lang=en"})), kEnglishMenuTitles);
}

}  // namespace
}  // namespace mzr::gui
