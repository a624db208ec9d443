#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

#include "print/report_printer.h"
#include "print/shipped_fonts.h"

namespace mzr::print {
namespace {

QtMessageHandler previousHandler = nullptr;

// A command-line run outside a desktop session (a build server, a scheduled job) has no
// XDG_RUNTIME_DIR. Qt then uses a private folder under /tmp, which is fine for painting a PDF,
// and says so on stderr, which a script would take for a problem. While the application starts
// that one line is left out; every other message goes where it went before.
void WithoutRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) {
        return;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

}  // namespace

bool EnsureGuiApplication(QString& error) {
    if (QCoreApplication* existing = QCoreApplication::instance(); existing != nullptr) {
        if (qobject_cast<QGuiApplication*>(existing) != nullptr) {
            return true;
        }
        error = QStringLiteral("the PDF needs fonts, which this process has not loaded");
        return false;
    }
    // A report printed from a script or a build server has no display, and painting a PDF
    // needs none: always the offscreen platform, whatever QT_QPA_PLATFORM names (xcb without
    // a display would end the process). "-platform" on the command line wins over it.
    UseShippedFonts();
    static int argc = 3;
    static char name[] = "mzr";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    previousHandler = qInstallMessageHandler(WithoutRuntimeFolderNotice);
    static QGuiApplication application(argc, argv);
    qInstallMessageHandler(previousHandler);
    return true;
}

}  // namespace mzr::print
