#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// Widgets need a QApplication; offscreen, so no display is needed and nothing appears. Every
// QSettings of the run (the framework profile, any store in its native place) lives in a
// temporary folder, never in the user's own settings, and so does the activity log.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
