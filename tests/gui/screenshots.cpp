// mzr_gui_screenshots DIR: pictures of the main window (initial view, and a model's view with
// the port open on the virtual relay), the relay selection dialog, the port dialog and the
// Setting pages of MZR-P01, MZR-F02, MZR-AB01, MZR-B01, MZR-AEF01, MZR-CDE01, MZR-JD01 and
// MZR-CD01, the compare dialog, the port dialog after a search and the main window in English,
// as PNG files in DIR, drawn offscreen with settings in a temporary folder. For reviewing the
// layout and the Korean texts by eye; nothing compares them.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/relay_line_sizes.h"
#include "app/session.h"
#include "app/shell_texts.h"
#include "gui/app/dlg_relay_sel.h"
#include "gui/app/main_frame.h"
#include "gui/app/translation.h"
#include "gui/comm/port_dlg.h"
#include "gui/comm/serial_device_scan.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/setting_page.h"
#include "gui/pages/status_page.h"
#include "models/model_catalogue.h"
#include "pages/settings_encoding.h"
#include "serial/modbus_lxr.h"
#include "sim/pty_relay.h"
#include "store/ini_settings_store.h"
#include "store/registry_keys.h"
#include "ui/scripted_user_interface.h"

namespace {

bool Save(const QPixmap& picture, const QDir& folder, const char* name) {
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The window with `dialog` drawn over its middle, as the user sees a modal dialog.
QPixmap WithDialog(const QPixmap& window, QWidget& dialog) {
    QPixmap picture = window;
    const QPixmap over = dialog.grab();
    QPainter painter(&picture);
    painter.drawPixmap((picture.width() - over.width()) / 2, (picture.height() - over.height()) / 2,
                       over);
    return picture;
}

// Runs the event loop for `ms` milliseconds, so that replies of the virtual relay arrive.
void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mzr_gui_screenshots DIR\n");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsFolder;
    // The activity log too, which the window keeps in the user's data folder.
    qputenv("XDG_DATA_HOME", settingsFolder.filePath(QStringLiteral("data")).toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    mzr::platform::IniSettingsStore settings(
        settingsFolder.filePath("SetMZRSeries.conf").toStdString());
    mzr::ui::ScriptedUserInterface ui;
    mzr::platform::CModbusLxr comm;
    mzr::app::Session session(mzr::app::kUntitledTitle);
    mzr::gui::CMainFrame frame(session, settings, ui, comm);
    frame.resize(1280, 800);
    frame.show();
    QApplication::processEvents();
    const QPixmap initial = frame.grab();

    mzr::gui::CDlgRelaySel& selection = frame.views().relaySelectDialog();
    selection.show();
    const QPixmap withSelection = WithDialog(initial, selection);
    selection.hide();

    mzr::gui::CPortDlg port(settings, ui, mzr::gui::ScanSerialDevices(), &frame);
    port.show();
    const QPixmap withPort = WithDialog(initial, port);
    port.hide();

    // The File menu as it drops down.
    QMenu* fileMenu = frame.menuBar()->actions().front()->menu();
    fileMenu->popup(QPoint(0, 0));
    QApplication::processEvents();
    const QPixmap menu = fileMenu->grab();
    fileMenu->hide();

    settings.WriteText(mzr::store::kCommKey, mzr::store::kDeviceValue, mzr::store::kVirtualDevice);
    frame.session().SetRelayType(14);
    frame.connection().OnConnect();
    frame.UpdateCommandUi();
    QApplication::processEvents();
    const QPixmap model = frame.grab();
    frame.connection().OnDisconnect();

    // MZR-A01's three pages, the Status page with readings and a fault record from a virtual
    // relay of its own.
    const auto sizes = *mzr::app::FindRelayLineSizes(1);
    mzr::sim::RelayProfile profile;
    profile.model = std::string(sizes.identity);
    profile.modelChars = static_cast<std::size_t>(sizes.modelChars);
    profile.registerCount = static_cast<std::uint16_t>(sizes.registerCount);
    mzr::sim::PtyRelay relay(profile);
    if (!relay.Start()) {
        std::fprintf(stderr, "virtual relay: %s\n", relay.Error().c_str());
        return 1;
    }
    relay.SetStateFlags(0x0001, 0x0003);
    const std::uint16_t ip[] = {1234};
    relay.SetMeasurements(ip);
    const std::uint16_t fault[] = {3, 1, 152, 4210};
    relay.SetFaultRecord(fault);
    settings.WriteText(mzr::store::kCommKey, mzr::store::kDeviceValue, relay.DevicePath());
    frame.session().SetRelayType(1);
    frame.connection().OnConnect();
    auto* view = frame.relayView();
    // Long enough for the scroll area to settle after the view's first layout.
    RunEventsFor(300);
    const QPixmap settingPage = frame.grab();
    view->sheet()->setCurrentIndex(1);
    RunEventsFor(2600);
    view->statusPage()->readButton()->click();
    RunEventsFor(400);
    const QPixmap statusPage = frame.grab();
    view->sheet()->setCurrentIndex(2);
    QApplication::processEvents();
    const QPixmap reportPage = frame.grab();

    // "Compare with relay" from the Setting page, the relay holding other pickups and another
    // T/S 1 delay.
    view->sheet()->setCurrentIndex(0);
    // Until the Status page's last poll has its reply and the link is free.
    RunEventsFor(500);
    const mzr::models::ModelDescription& a01 = *mzr::models::FindModelDescription(1);
    mzr::pages::SettingsRecord held = mzr::pages::SettingsRecord::Initial(a01);
    held.Set(*a01.FindField("tocrPickup"), 6.4);
    held.Set(*a01.FindField("iocrPickup"), std::int32_t{70});
    held.Set(*a01.FindField("tsDelay[1]"), 0.25);
    const std::vector<std::uint16_t> block = mzr::pages::EncodeSettings(a01, held);
    relay.WithImage(
        [&](mzr::sim::RegisterImage& image) { return image.WriteDownloadBlock(block); });
    QPixmap compare;
    frame.SetDialogRunner([&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        compare = WithDialog(frame.grab(), dialog);
        dialog.hide();
        return int{QDialog::Rejected};
    });
    frame.transfers().OnCompareWithRelay();
    frame.connection().OnDisconnect();

    // The port dialog after "Search..." found the relay on its pseudo-terminal.
    mzr::gui::CPortDlg searched(settings, ui, {relay.DevicePath()}, &frame);
    searched.portList()->setEditText(QString::fromStdString(relay.DevicePath()));
    searched.show();
    searched.OnSearch();
    QApplication::processEvents();
    const QPixmap withSearch = WithDialog(initial, searched);
    searched.hide();

    // The Setting pages of the two largest forms, the page alone, as the window shows it:
    // MZR-P01 (type 16) and MZR-F02 (type 9).
    frame.session().SetRelayType(16);
    RunEventsFor(300);
    const QPixmap p01Setting = frame.relayView()->settingPage()->grab();
    frame.session().SetRelayType(9);
    RunEventsFor(300);
    const QPixmap f02Setting = frame.relayView()->settingPage()->grab();
    // The largest overcurrent form, MZR-AB01 (type 10), and the ground one, MZR-B01 (type 2).
    frame.session().SetRelayType(10);
    RunEventsFor(300);
    const QPixmap ab01Setting = frame.relayView()->settingPage()->grab();
    frame.session().SetRelayType(2);
    RunEventsFor(300);
    const QPixmap b01Setting = frame.relayView()->settingPage()->grab();
    // MZR-AEF01 (type 14) and MZR-CDE01 (type 15): three and four element groups, seven outputs.
    frame.session().SetRelayType(14);
    RunEventsFor(300);
    const QPixmap aef01Setting = frame.relayView()->settingPage()->grab();
    frame.session().SetRelayType(15);
    RunEventsFor(300);
    const QPixmap cde01Setting = frame.relayView()->settingPage()->grab();
    // And those of the two seven-output voltage relays: MZR-JD01 (type 12) and MZR-CD01
    // (type 11).
    frame.session().SetRelayType(12);
    RunEventsFor(300);
    const QPixmap jd01Setting = frame.relayView()->settingPage()->grab();
    frame.session().SetRelayType(11);
    RunEventsFor(300);
    const QPixmap cd01Setting = frame.relayView()->settingPage()->grab();

    // The main window in English (as "--lang en" starts it), MZR-A01's view with the File
    // menu dropped down over it.
    mzr::gui::SpeakLanguage("en");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    frame.session().SetRelayType(1);
    RunEventsFor(300);
    QPixmap english = frame.grab();
    fileMenu->popup(QPoint(0, 0));
    QApplication::processEvents();
    {
        QPainter painter(&english);
        const QPoint below = frame.menuBar()->geometry().bottomLeft() + QPoint(4, 1);
        painter.drawPixmap(below, fileMenu->grab());
    }
    fileMenu->hide();
    mzr::gui::SpeakLanguage("");

    const bool saved =
        Save(english, folder, "main-window-en.png") && Save(initial, folder, "main-window.png") &&
        Save(withSelection, folder, "relay-selection.png") &&
        Save(withPort, folder, "port-dialog.png") && Save(model, folder, "model-view.png") &&
        Save(menu, folder, "file-menu.png") && Save(settingPage, folder, "a01-setting-page.png") &&
        Save(statusPage, folder, "a01-status-page.png") &&
        Save(reportPage, folder, "a01-report-page.png") &&
        Save(p01Setting, folder, "mzr-p01-setting.png") &&
        Save(f02Setting, folder, "mzr-f02-setting.png") &&
        Save(ab01Setting, folder, "mzr-ab01-setting.png") &&
        Save(b01Setting, folder, "mzr-b01-setting.png") &&
        Save(aef01Setting, folder, "mzr-aef01-setting.png") &&
        Save(cde01Setting, folder, "mzr-cde01-setting.png") &&
        Save(jd01Setting, folder, "mzr-jd01-setting.png") &&
        Save(cd01Setting, folder, "mzr-cd01-setting.png") &&
        Save(compare, folder, "compare-dialog.png") && Save(withSearch, folder, "port-search.png");
    return saved ? 0 : 1;
}
