#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

// The widgets on a real X server, the one under_window_manager.sh started with a window
// manager on it; never offscreen, whatever the environment says. Every QSettings of the run
// lives in a temporary folder.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "%s: no DISPLAY; run it through under_window_manager.sh\n", argv[0]);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settingsFolder;
    // The activity log too, which the window keeps in the user's data folder.
    qputenv("XDG_DATA_HOME", settingsFolder.filePath(QStringLiteral("data")).toLocal8Bit());
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, settingsFolder.path());
        QSettings::setPath(format, QSettings::SystemScope, settingsFolder.path());
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
