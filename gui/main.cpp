// setmzr [FILE]: the window program.
#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

#include "files/file_name.h"
#include "gui/app/information_options.h"
#include "gui/app/main_frame.h"
#include "gui/app/message_box_ui.h"
#include "gui/app/set_mzr_series_app.h"
#include "serial/modbus_lxr.h"
#include "store/user_settings_store.h"

int main(int argc, char** argv) {
    // Answered before the application object, which would need a display.
    if (const auto exitCode = mzr::gui::AnswerInformationOption(
            std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), std::cout)) {
        return *exitCode;
    }
    QApplication application(argc, argv);
    // The store `mzr` keeps too: on POSIX systems the INI file without QSettings, so that one
    // writer of it exists.
    const auto settings = mzr::platform::OpenUserSettingsStore();
    mzr::gui::MessageBoxUi ui;
    mzr::platform::CModbusLxr comm;
    mzr::gui::CSetMZRSeriesApp app(*settings, ui, comm);
    // The raw arguments, as the shell passed them (Qt's own options already taken out). On
    // Windows argv holds them in the ANSI code page, which cannot hold every file name; Qt
    // takes them from the UTF-16 command line, and a name's bytes are UTF-8 there.
#ifdef _WIN32
    std::vector<std::string> arguments;
    const QStringList words = QCoreApplication::arguments();
    for (qsizetype i = 1; i < words.size(); ++i) {
        arguments.push_back(mzr::platform::FileNameToBytes(words[i]));
    }
#else
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
    // Once more without Qt's own options: "-platform offscreen --help" asks for the help, and
    // only now can an unknown option be told from one of Qt's.
    if (const auto exitCode = mzr::gui::AnswerInformationOption(arguments, std::cout)) {
        return *exitCode;
    }
    if (const auto exitCode = mzr::gui::AnswerUsageError(arguments, std::cerr)) {
        return *exitCode;
    }
    if (!app.InitInstance(arguments)) {
        return 0;
    }
    ui.SetParent(app.mainFrame());
    return application.exec();
}
