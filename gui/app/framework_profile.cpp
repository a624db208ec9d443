/*
 * Looks up the home page address in a per-user profile and writes the placeholder back when none
 * is there.
 */
#include "gui/app/framework_profile.h"

#include <QSettings>

#include "app/shell_texts.h"

namespace mzr::gui {

QString HomePageAddress() {
    QSettings profile(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quenwal co."),
                      QStringLiteral("SetLXRSeries"));
    const QString key = QStringLiteral("Settings/HomePage");
    // Trimming makes a value of nothing but spaces count as missing too.
    QString address = profile.value(key).toString().trimmed();
    if (address.isEmpty()) {
        address = QString::fromLatin1(app::kPlaceholderHomePage);
        profile.setValue(key, address);
    }
    return address;
}

}  // namespace mzr::gui
