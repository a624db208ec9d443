#include "files/as_left_record_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mzr::platform {
namespace {

// More downloads to one relay within one second than any line could carry.
constexpr int kMostPerSecond = 100;

QString FromSystem(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

std::optional<std::string> FileSha256(const std::string& path, std::string& error) {
    QFile file(FromSystem(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read " + path + ": " + file.errorString().toStdString();
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) {
        error = "cannot read " + path + ": " + file.errorString().toStdString();
        return std::nullopt;
    }
    return hash.result().toHex().toStdString();
}

std::optional<std::string> WriteAsLeftRecord(const std::string& folder,
                                             const app::AsLeftRecord& record, std::string& error) {
    const QDir dir(FromSystem(folder));
    if (!QFileInfo(dir.path()).isDir()) {
        error = "the record folder " + folder + " is not a folder";
        return std::nullopt;
    }
    const QByteArray text = QByteArray::fromStdString(app::AsLeftRecordText(record));
    for (int sequence = 1; sequence <= kMostPerSecond; ++sequence) {
        const QString name = QString::fromStdString(app::AsLeftRecordName(record, sequence));
        QFile file(dir.filePath(name));
        // NewOnly is O_CREAT | O_EXCL: it fails on any existing name, a dangling link too, so
        // no earlier record and nothing a link points at is ever written over.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists() || QFileInfo(file.fileName()).isSymLink()) {
                continue;
            }
            error = "cannot create " + QFile::encodeName(file.fileName()).toStdString() + ": " +
                    file.errorString().toStdString();
            return std::nullopt;
        }
        if (file.write(text) != text.size() || !file.flush()) {
            error = "cannot write " + QFile::encodeName(file.fileName()).toStdString() + ": " +
                    file.errorString().toStdString();
            return std::nullopt;
        }
        return QFile::encodeName(file.fileName()).toStdString();
    }
    error = "too many records of this second in " + folder;
    return std::nullopt;
}

}  // namespace mzr::platform
