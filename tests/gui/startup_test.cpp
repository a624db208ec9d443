// Start-up as the user sees it: the window is shown first, the auto-test switch is created
// off on the first start, and the command line decides the production mode.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRadioButton>
#include <QSettings>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/settings_notice.h"
#include "gui/app/translation.h"
#include "store/ini_settings_store.h"

#include "gui/app/main_frame.h"
#include "gui/app/set_mzr_series_app.h"
#include "gui/app/set_mzr_series_doc.h"
#include "gui/app/set_mzr_series_view.h"
#include "gui_fixture.h"
#include "store/registry_keys.h"

namespace mzr::gui {
namespace {

class StartupTest : public GuiFixture {
  protected:
    // Starts with `arguments`; the hook records the plan and whether the window was shown.
    std::optional<app::StartupPlan> Start(const std::vector<std::string>& arguments) {
        CSetMZRSeriesApp app(settings_, ui_, comm_);
        std::optional<app::StartupPlan> seen;
        app.SetStartupHook([&](CMainFrame& frame, const app::StartupPlan& plan) {
            EXPECT_TRUE(frame.isVisible()) << "the document is opened after the window shows";
            seen = plan;
        });
        EXPECT_TRUE(app.InitInstance(arguments));
        EXPECT_TRUE(app.mainFrame()->isVisible());
        autoTestEnabled_ = app.IsAutoTestEnabled();
        return seen;
    }

    int autoTestEnabled_ = -1;
};

TEST_F(StartupTest, FirstStartCreatesTheSwitchOffAndOnlyOpensTheFile) {
    const auto plan = Start({"settings.mzr"});
    EXPECT_EQ(QSettings(SettingsPath(), QSettings::IniFormat).value("AutoTest/Auto"), QVariant(0));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->documentToOpen, "settings.mzr");
    EXPECT_FALSE(plan->autoDownload);
    EXPECT_EQ(autoTestEnabled_, 0);
}

TEST_F(StartupTest, WithTheSwitchOnOnlyABareFileNameDownloads) {
    settings_.WriteValue(store::kAutoTestKey, store::kAutoValue, 1);
    struct Case {
        const char* argument;
        bool autoDownload;
    };
    const Case cases[] = {
        {"settings.mzr", true},
        {"work/settings.mzr", false},
        {"C:\\relays\\settings.mzr", false},
        {"/home/engineer/settings.mzr", false},
    };
    for (const auto& c : cases) {
        const auto plan = Start({c.argument});
        ASSERT_TRUE(plan) << c.argument;
        EXPECT_EQ(plan->autoDownload, c.autoDownload) << c.argument;
    }
    EXPECT_EQ(autoTestEnabled_, 1);
    const auto normal = Start({});
    ASSERT_TRUE(normal) << "no argument: a normal start, which reopens the last work";
    EXPECT_FALSE(normal->documentToOpen);
    EXPECT_FALSE(normal->autoDownload);
    EXPECT_TRUE(normal->reopenLast);
}

// A file whose name starts with '-' opens by a path or after "--"; "--lang ko" speaks the
// program's own texts. main has refused an unknown option before the window was made.
TEST_F(StartupTest, AFileNamedLikeAnOptionOpensByItsPathOrAfterTheEndOfOptions) {
    struct Case {
        std::vector<std::string> arguments;
        const char* opened;
    };
    const Case cases[] = {
        {{"./--bogus"}, "./--bogus"},
        {{"--lang", "ko", "--", "--bogus"}, "--bogus"},
    };
    for (const Case& c : cases) {
        const auto plan = Start(c.arguments);
        ASSERT_TRUE(plan) << c.opened;
        EXPECT_EQ(plan->documentToOpen, c.opened);
    }
}

// `ln -s /dev/null ~/.config/.../SetMZRSeries.conf` keeps the settings from being saved: the
// first start saves nothing, says nothing, and never puts a file in place of the device.
TEST_F(StartupTest, AFirstStartWithTheFileLinkedToDevNullKeepsNothingAndLeavesTheDevice) {
    const QByteArray path = QFile::encodeName(SettingsPath());
    ASSERT_EQ(::symlink("/dev/null", path.constData()), 0);
    const auto plan = Start({"settings.mzr"});
    ASSERT_TRUE(plan);
    EXPECT_FALSE(plan->autoDownload);
    EXPECT_EQ(autoTestEnabled_, 0);
    EXPECT_TRUE(ui_.messages().empty());
    struct stat status {};
    ASSERT_EQ(::lstat(path.constData(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// A settings file that is no settings file: the window starts (a FIFO is never opened to wait
// for its writer), says once that the settings could not be read, and leaves the file alone.
TEST_F(StartupTest, ASettingsFileThatCannotBeReadIsSaidOnceAndTheWindowStarts) {
    const QByteArray path = QFile::encodeName(SettingsPath());
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "larger than any settings file");
        ::unlink(path.constData());
        if (fifo) {
            ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
        } else {
            QFile file(SettingsPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[AutoTest]\nAuto=1\n");
            ASSERT_TRUE(file.resize(16 * 1024 * 1024 + 1));
        }
        ui_.Clear();
        // Should start-up open the FIFO and wait, a writer lets it go and the test fails.
        std::atomic<bool> started = false;
        std::atomic<bool> released = false;
        std::thread watchdog([&] {
            for (int i = 0; i < 100 && !started; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (!started && fifo) {
                released = true;
                ::close(::open(path.constData(), O_WRONLY | O_NONBLOCK));
            }
        });
        const auto plan = Start({"settings.mzr"});
        started = true;
        watchdog.join();
        EXPECT_FALSE(released) << "start-up waited for a writer of the FIFO";
        ASSERT_TRUE(plan);
        EXPECT_FALSE(plan->autoDownload);
        ASSERT_EQ(ui_.messages().size(), 1U);
        EXPECT_EQ(ui_.messages()[0].text, app::kSettingsNotReadText);
        EXPECT_NE(ui_.messages()[0].detail.find(fifo ? "it is a FIFO" : "larger than any"),
                  std::string::npos)
            << ui_.messages()[0].detail;
        struct stat status {};
        ASSERT_EQ(::lstat(path.constData(), &status), 0);
        EXPECT_TRUE(fifo ? S_ISFIFO(status.st_mode) : status.st_size == 16 * 1024 * 1024 + 1);
    }
}

// The settings cannot be written (here a program that holds their lock and is stuck): the
// first start says so once, with the reason, and the language chosen after it adds no second
// message; once a write goes through again, the next failure is told again.
TEST_F(StartupTest, AFailedSettingsWriteIsSaidOnceWithItsReason) {
    using namespace std::chrono_literals;
    QLockFile stuck(SettingsPath() + QStringLiteral(".lock"));
    ASSERT_TRUE(stuck.tryLock(0));
    platform::IniSettingsStore settings(SettingsPath().toStdString(), 50ms);
    CSetMZRSeriesApp app(settings, ui_, comm_);
    app.SetStartupHook([](CMainFrame&, const app::StartupPlan&) {});
    ASSERT_TRUE(app.InitInstance({}));
    const auto choose = [&](const char* name) {
        for (QAction* choice : app.mainFrame()->chrome().languageActions()) {
            if (choice->text() == QString::fromUtf8(name)) {
                choice->trigger();
            }
        }
    };
    choose("English");
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, app::kSettingsNotSavedText);
    EXPECT_NE(ui_.messages()[0].detail.find("held by process " + std::to_string(::getpid())),
              std::string::npos)
        << ui_.messages()[0].detail;

    stuck.unlock();
    choose("한국어");
    ASSERT_TRUE(stuck.tryLock(0));
    choose("English");
    EXPECT_EQ(ui_.messages().size(), 2U);
    stuck.unlock();
    SpeakLanguage("");
}

// A normal start (no argument) opens the last work again: the newest recent file, else the
// model chosen last; it asks nothing and sends nothing, also with the production switch on.
class ReopenTest : public GuiFixture {
  protected:
    CSetMZRSeriesApp& Start(const std::vector<std::string>& arguments) {
        app_.reset();
        app_ = std::make_unique<CSetMZRSeriesApp>(settings_, ui_, comm_);
        EXPECT_TRUE(app_->InitInstance(arguments));
        return *app_;
    }
    QString CopyOf(const char* corpusName, const char* name) {
        const QString path = folder_.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(
            QFile::copy(QStringLiteral(MZR_TEST_DATA_DIR "/") + QLatin1String(corpusName), path));
        return QFileInfo(path).absoluteFilePath();
    }
    void TearDown() override { app_.reset(); }

    std::unique_ptr<CSetMZRSeriesApp> app_;
};

TEST_F(ReopenTest, ANormalStartOpensTheLastFileAgainAndSendsNothing) {
    settings_.WriteValue(store::kAutoTestKey, store::kAutoValue, 1);
    settings_.WriteValue(store::kRelayKey, store::kTypeValue, 12);
    const QString last = CopyOf("mzr-a01.mzr", "plant.mzr");
    RecentFileList().Add(last);
    CSetMZRSeriesApp& app = Start({});
    EXPECT_EQ(app.mainFrame()->session().relayType(), 1)
        << "the file's model, not the last one chosen";
    EXPECT_EQ(app.mainFrame()->documentTitle(), "plant.mzr");
    EXPECT_EQ(app.document()->pathName(), last);
    EXPECT_FALSE(app.document()->IsModified());
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_TRUE(ui_.questions().empty());
    EXPECT_FALSE(comm_.channel().IsOpen());
    EXPECT_EQ(app.IsAutoDownloadStarted(), 0);
    EXPECT_TRUE(app.mainFrame()->views().relaySelectDialog().radioButton(1)->isChecked());

    // A file on the command line is what opens, as it always has.
    const QString other = CopyOf("mzr-e01.mzr", "other.mzr");
    CSetMZRSeriesApp& withFile = Start({other.toStdString()});
    EXPECT_EQ(withFile.mainFrame()->session().relayType(), 5);
    EXPECT_EQ(withFile.mainFrame()->documentTitle(), "other.mzr");
}

TEST_F(ReopenTest, AMissingLastFileIsSaidOnceQuietlyAndTheLastModelOpens) {
    settings_.WriteValue(store::kRelayKey, store::kTypeValue, 12);
    const QString gone = folder_.filePath(QStringLiteral("gone.mzr"));
    // A FIFO under the name is no file to read either: reading it would wait for a writer.
    const QString fifo = folder_.filePath(QStringLiteral("fifo.mzr"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& last : {gone, fifo}) {
        RecentFileList().Add(last);
        CSetMZRSeriesApp& app = Start({});
        EXPECT_TRUE(ui_.messages().empty()) << "no box at start-up";
        EXPECT_EQ(app.mainFrame()->chrome().paneText(0),
                  "The last file is no longer there: " + last);
        EXPECT_EQ(app.mainFrame()->session().relayType(), 12);
        EXPECT_EQ(app.mainFrame()->documentTitle(), "MZR-JD01");
        EXPECT_FALSE(app.document()->IsModified());
        EXPECT_TRUE(app.document()->recentFiles().paths().isEmpty()) << "it leaves the list";
    }
    // Said once: the next start opens the last model without a word.
    CSetMZRSeriesApp& next = Start({});
    EXPECT_EQ(next.mainFrame()->chrome().paneText(0), "준비");
    EXPECT_EQ(next.mainFrame()->session().relayType(), 12);
}

TEST_F(ReopenTest, WithNothingStoredTheInitialViewStays) {
    CSetMZRSeriesApp& app = Start({});
    EXPECT_EQ(app.mainFrame()->session().relayType(), 0);
    EXPECT_NE(qobject_cast<CSetMZRSeriesView*>(app.mainFrame()->centralWidget()), nullptr);
    EXPECT_TRUE(ui_.messages().empty());
}

}  // namespace
}  // namespace mzr::gui
