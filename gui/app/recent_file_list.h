#pragma once

#include <QString>
#include <QStringList>

namespace mzr::gui {

// The four most recently used documents, newest first, kept in the framework's own profile
// ("Quenwal co." / "SetLXRSeries", group "Recent File List", values "File1" to "File4") apart
// from the program's settings. Every change is written at once, so a second window or a crash
// loses nothing.
class RecentFileList {
  public:
    static constexpr int kSize = 4;

    // The list as the profile holds it.
    RecentFileList();

    const QStringList& paths() const { return paths_; }
    // `path` (absolute) to the front; an older entry of the same file goes, the fifth falls off.
    void Add(const QString& path);
    // A file that could not be opened leaves the list.
    void Remove(const QString& path);

  private:
    void Write() const;

    QStringList paths_;
};

}  // namespace mzr::gui
