/*
 * Reads the stored list once, on construction; after that paths_ leads, and Write brings the
 * numbered entries into line with it after a change.
 */
#include "gui/app/recent_file_list.h"

#include <QSettings>

namespace mzr::gui {
namespace {

QSettings FrameworkProfile() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quenwal co."),
                     QStringLiteral("SetLXRSeries"));
}

QString EntryName(int number) {
    return QStringLiteral("Recent File List/File%1").arg(number);
}

}  // namespace

RecentFileList::RecentFileList() {
    const QSettings profile = FrameworkProfile();
    for (int number = 1; number <= kSize; ++number) {
        const QString path = profile.value(EntryName(number)).toString();
        // Gaps and repeats are skipped and the rest closes up: File1 a, File2 empty, File3 a,
        // File4 b gives a, b.
        if (!path.isEmpty() && !paths_.contains(path)) {
            paths_.append(path);
        }
    }
}

void RecentFileList::Add(const QString& path) {
    // Removed first, so that the path stays unique.
    paths_.removeAll(path);
    paths_.prepend(path);
    while (paths_.size() > kSize) {
        paths_.removeLast();
    }
    Write();
}

void RecentFileList::Remove(const QString& path) {
    if (paths_.removeAll(path) > 0) {
        Write();
    }
}

void RecentFileList::Write() const {
    QSettings profile = FrameworkProfile();
    for (int number = 1; number <= kSize; ++number) {
        const auto index = static_cast<qsizetype>(number - 1);
        if (index < paths_.size()) {
            profile.setValue(EntryName(number), paths_[index]);
        } else {
            // Leftover entries must go, or a removed path would come back at the next load.
            profile.remove(EntryName(number));
        }
    }
}

}  // namespace mzr::gui
