// A second program on the settings file, for the tests: where QSettings keeps the user's
// settings in this environment, and locks left behind by a process that ended without
// releasing them (each taken, then the process ends at once, as one that crashed).
#include <unistd.h>

#include <QLockFile>
#include <QSettings>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "store/settings_lock_file.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "path") == 0) {
        const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                                 QStringLiteral("Quenwal Co."), QStringLiteral("SetMZRSeries"));
        std::printf("%s", settings.fileName().toUtf8().constData());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "qt-lock-and-exit") == 0) {
        QLockFile lock(QString::fromLocal8Bit(argv[2]));
        if (!lock.tryLock(5000)) {
            return 1;
        }
        ::_exit(0);
    }
    if (argc == 3 && std::strcmp(argv[1], "own-lock-and-exit") == 0) {
        mzr::platform::SettingsLockFile lock(argv[2]);
        std::string error;
        if (!lock.Lock(std::chrono::seconds(5), error)) {
            return 1;
        }
        ::_exit(0);
    }
    std::fprintf(stderr,
                 "usage: settings_peer path | qt-lock-and-exit LOCK | own-lock-and-exit LOCK\n");
    return 2;
}
