#include "files/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mzr::platform {

bool SaveFileAtomically(const QString& path, std::span<const std::uint8_t> bytes, QString& error) {
    QSaveFile file(path);
    // A folder in place of the file would otherwise be "replaced" by a rename that fails late;
    // say so plainly before anything is written.
    if (QFileInfo(path).isDir()) {
        error = QStringLiteral("cannot write %1: it is a folder").arg(path);
        return false;
    }
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    // commit() flushes the temporary file and renames it over the old one; until then the old
    // file is untouched, and a failed commit removes the temporary file.
    if (!file.commit()) {
        error = QStringLiteral("cannot replace %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool ReadFileLimited(const QString& path, std::vector<std::uint8_t>& bytes, QString& error,
                     qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    if (file.isSequential()) {
        error = QStringLiteral("cannot read %1: it is not a regular file").arg(path);
        return false;
    }
    const qint64 size = file.size();
    if (size > maxBytes) {
        error = QStringLiteral("%1 is %2 bytes, larger than any settings file (at most %3)")
                    .arg(path)
                    .arg(size)
                    .arg(maxBytes);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    const qint64 read = file.read(reinterpret_cast<char*>(bytes.data()), size);
    if (read != size) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace mzr::platform
