#include "gui/app/translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace mzr::gui {
namespace {

// The translations are built into the program (see translations/), so that a copied binary
// speaks them without a folder beside it.
QString TranslationFile(const std::string& code) {
    return QStringLiteral(":/i18n/setmzr_%1.qm").arg(QString::fromStdString(code));
}

QTranslator& Translator() {
    static QTranslator translator;
    return translator;
}

std::string& Spoken() {
    static std::string code;
    return code;
}

}  // namespace

QString Tr(std::string_view text) {
    // translate() wants a terminated string; a view into a literal need not end there.
    const std::string source(text);
    return QCoreApplication::translate(kTranslationContext, source.c_str());
}

std::string TrUtf8(std::string_view text) {
    return Tr(text).toStdString();
}

bool SpeakLanguage(const std::string& code) {
    QCoreApplication::removeTranslator(&Translator());
    Spoken().clear();
    if (code.empty()) {
        return true;
    }
    if (!Translator().load(TranslationFile(code))) {
        return false;
    }
    QCoreApplication::installTranslator(&Translator());
    Spoken() = code;
    return true;
}

const std::string& SpokenLanguage() {
    return Spoken();
}

}  // namespace mzr::gui
