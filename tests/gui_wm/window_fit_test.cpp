// The main window as a window manager frames it, on the X server of one screen size that
// under_window_manager.sh started with openbox: for every model, its Setting and Status pages.
// The framed window must lie on the screen's available area with its status bar; every control
// of the page must be on the screen, where need be after its page has scrolled to it; the
// window comes back to its first fit after a taller model; where the screen has room the sheet
// stands in the middle of the window, unscrolled.
//
// With MZR_SCREENSHOT_DIR set, each page is also kept as a picture of the whole screen, frame
// and all, in DIR/WIDTHxHEIGHT/MODEL-setting.png and -status.png (scripts/screenshots.sh).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <string>

#include "gui/app/main_frame.h"
#include "gui/app/translation.h"
#include "gui/gui_fixture.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/setting_page.h"
#include "gui/pages/status_page.h"
#include "models/model_catalogue.h"

namespace mzr::gui {
namespace {

constexpr int kSettingTab = 0;
constexpr int kStatusTab = 1;
constexpr int kTallestModel = 16;  // MZR-P01

// Lets the window manager and the layouts answer until the window has kept its place and
// size for a while (bounded).
void Settle(QWidget& window) {
    QRect last;
    int still = 0;
    for (int round = 0; round < 60 && still < 3; ++round) {
        QTest::qWait(50);
        const QRect now = window.frameGeometry();
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

QRect GlobalRect(const QWidget& widget) {
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

QString PageName(int tab) {
    return tab == kSettingTab ? QStringLiteral("setting") : QStringLiteral("status");
}

// The whole screen, as the user sees it, into the folder the script asked for.
void KeepScreenshot(const QScreen& screen, const models::ModelDescription& model, int tab) {
    const QString root = qEnvironmentVariable("MZR_SCREENSHOT_DIR");
    if (root.isEmpty()) {
        return;
    }
    const QSize size = screen.geometry().size();
    const QDir folder(root + QStringLiteral("/%1x%2").arg(size.width()).arg(size.height()));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QString name =
        QString::fromUtf8(model.modelName.data(), static_cast<int>(model.modelName.size()))
            .toLower() +
        QLatin1Char('-') + PageName(tab) + QStringLiteral(".png");
    // Until the scroll bars have been drawn where the page went back to.
    QTest::qWait(100);
    const QImage picture = const_cast<QScreen&>(screen).grabWindow(0).toImage();
    // Widgets have few colours: a palette of 256 keeps the files small and the text sharp.
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    ASSERT_TRUE(indexed.save(folder.filePath(name), "PNG", 0)) << name.toStdString();
}

class WindowFitTest : public GuiFixture {
  protected:
    void SetUp() override {
        frame_.show();
        frame_.FitToAvailableArea();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
        Settle(frame_);
    }

    QRect Area() const { return frame_.screen()->availableGeometry(); }

    void Show(int type, int tab) {
        frame_.session().SetRelayType(type);
        ASSERT_NE(frame_.relayView(), nullptr);
        frame_.relayView()->sheet()->setCurrentIndex(tab);
        Settle(frame_);
    }

    QWidget* Page(int tab) const {
        CRelayView* view = frame_.relayView();
        return tab == kSettingTab ? static_cast<QWidget*>(view->settingPage())
                                  : static_cast<QWidget*>(view->statusPage());
    }

    // The window lies on the screen, frame and status bar included.
    void ExpectWindowOnScreen() {
        EXPECT_TRUE(Area().contains(frame_.frameGeometry()))
            << "frame " << frame_.frameGeometry().x() << "," << frame_.frameGeometry().y() << " "
            << frame_.frameGeometry().width() << "x" << frame_.frameGeometry().height() << " on "
            << Area().width() << "x" << Area().height();
        const QStatusBar* bar = frame_.statusBar();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(Area().contains(GlobalRect(*bar)))
            << "status bar at y " << GlobalRect(*bar).y();
    }

    // Every control of the page can be seen: on the screen, inside the part of its page that
    // shows, once the page has scrolled to it.
    void ExpectEveryControlReachable(QWidget& page) {
        auto* scroll = page.findChild<QScrollArea*>();
        int checked = 0;
        for (QWidget* control : page.findChildren<QWidget*>()) {
            const bool kind = qobject_cast<QAbstractButton*>(control) != nullptr ||
                              qobject_cast<QLineEdit*>(control) != nullptr ||
                              qobject_cast<QComboBox*>(control) != nullptr ||
                              qobject_cast<QListWidget*>(control) != nullptr ||
                              qobject_cast<QLabel*>(control) != nullptr;
            // The focus sink has no size: it is never meant to be seen.
            if (!kind || !control->isVisibleTo(&page) || control->size().isEmpty()) {
                continue;
            }
            QRect shown = GlobalRect(page);
            if (scroll != nullptr && scroll->isAncestorOf(control)) {
                scroll->ensureWidgetVisible(control, 0, 0);
                QApplication::processEvents();
                shown = GlobalRect(*scroll->viewport());
            }
            const QRect rect = GlobalRect(*control);
            EXPECT_TRUE(shown.contains(rect) && Area().contains(rect))
                << control->metaObject()->className() << " \""
                << control->objectName().toStdString() << "\" at " << rect.x() << "," << rect.y()
                << " " << rect.width() << "x" << rect.height() << ", page shows " << shown.x()
                << "," << shown.y() << " " << shown.width() << "x" << shown.height();
            ++checked;
        }
        EXPECT_GT(checked, 0);
        if (scroll != nullptr) {
            scroll->verticalScrollBar()->setValue(0);
            scroll->horizontalScrollBar()->setValue(0);
            QApplication::processEvents();
        }
    }

    CMainFrame frame_{session_, settings_, ui_, comm_};
};

TEST_F(WindowFitTest, EveryPageOfEveryModelIsOnTheScreen) {
    for (const models::ModelDescription* model : models::ModelDescriptions()) {
        for (const int tab : {kSettingTab, kStatusTab}) {
            SCOPED_TRACE(std::string(model->modelName) + " " + PageName(tab).toStdString());
            Show(model->type, tab);
            ExpectWindowOnScreen();
            ExpectEveryControlReachable(*Page(tab));
            KeepScreenshot(*frame_.screen(), *model, tab);
        }
    }
}

TEST_F(WindowFitTest, TheWindowComesBackAfterTheTallestModel) {
    Show(1, kStatusTab);
    const QRect first = frame_.frameGeometry();
    Show(kTallestModel, kStatusTab);
    ExpectWindowOnScreen();
    Show(kTallestModel, kSettingTab);
    ExpectWindowOnScreen();
    Show(1, kStatusTab);
    ExpectWindowOnScreen();
    EXPECT_EQ(frame_.frameGeometry(), first);
}

// Where the window has room for the whole sheet, the sheet stands in its middle, as large as
// it asks, and its pages need no scroll bar. False when it has no room.
bool ExpectSheetInTheMiddle(CRelayView& view) {
    QTabWidget* sheet = view.sheet();
    const QSize room = view.layout()->contentsRect().size();
    const QSize asked = sheet->sizeHint();
    if (asked.width() > room.width() || asked.height() > room.height()) {
        return false;
    }
    const QRect placed = sheet->geometry();
    // Not stretched over the window with the form in its corner.
    EXPECT_EQ(placed.size(), asked);
    const int left = placed.left() - view.rect().left();
    const int right = view.rect().right() - placed.right();
    const int top = placed.top() - view.rect().top();
    const int bottom = view.rect().bottom() - placed.bottom();
    EXPECT_LE(std::abs(left - right), 1) << left << " left, " << right << " right";
    EXPECT_LE(std::abs(top - bottom), 1) << top << " above, " << bottom << " below";
    const int shown = sheet->currentIndex();
    for (const int tab : {kSettingTab, kStatusTab}) {
        sheet->setCurrentIndex(tab);
        QApplication::processEvents();
        if (auto* scroll = sheet->widget(tab)->findChild<QScrollArea*>()) {
            EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << PageName(tab).toStdString();
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << PageName(tab).toStdString();
        }
    }
    sheet->setCurrentIndex(shown);
    return true;
}

// A desktop's screen has room for every model's sheet.
TEST_F(WindowFitTest, TheSheetStandsInTheMiddleWhereThereIsRoom) {
    const bool desktop = Area().width() >= 1920 && Area().height() >= 1000;
    for (const models::ModelDescription* model : models::ModelDescriptions()) {
        SCOPED_TRACE(std::string(model->modelName));
        Show(model->type, kSettingTab);
        const bool hadRoom = ExpectSheetInTheMiddle(*frame_.relayView());
        EXPECT_TRUE(hadRoom || !desktop)
            << "the sheet asks for " << frame_.relayView()->sheet()->sizeHint().width() << "x"
            << frame_.relayView()->sheet()->sizeHint().height();
    }
}

// The sheet's words change with the language, and so does the room it asks for.
TEST_F(WindowFitTest, TheSheetFollowsTheLanguage) {
    for (const int type : {1, kTallestModel}) {
        Show(type, kSettingTab);
        ASSERT_TRUE(SpeakLanguage("en"));
        Settle(frame_);
        ExpectWindowOnScreen();
        ExpectSheetInTheMiddle(*frame_.relayView());
        SpeakLanguage("");
        Settle(frame_);
        ExpectSheetInTheMiddle(*frame_.relayView());
    }
}

}  // namespace
}  // namespace mzr::gui
