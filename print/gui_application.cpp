#include <QCoreApplication>
#include <QGuiApplication>

#include "print/report_printer.h"

namespace mzr::print {

bool EnsureGuiApplication(QString& error) {
    if (QCoreApplication* existing = QCoreApplication::instance(); existing != nullptr) {
        if (qobject_cast<QGuiApplication*>(existing) != nullptr) {
            return true;
        }
        error = QStringLiteral("the PDF needs fonts, which this process has not loaded");
        return false;
    }
    // A report printed from a script or a build server has no display to ask for its fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "mzr";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return true;
}

}  // namespace mzr::print
