#pragma once

#include <QString>
#include <QUrl>
#include <string>
#include <string_view>

namespace mzr::platform {

// A file name is whatever bytes the system holds; it need not be valid UTF-8 (a name written
// by a program in another locale, a stick formatted elsewhere). Qt's own file-name codec turns
// a byte it cannot decode into U+FFFD, so such a file could be shown but never opened again.
// These two keep every byte: valid UTF-8 becomes its characters, and a byte that is not part
// of a valid sequence becomes the lone surrogate U+DC80 + byte (0xFF -> U+DCFF), which no
// valid UTF-8 name decodes to, and which FileNameToBytes turns back into that byte.
QString FileNameFromBytes(std::string_view bytes);
std::string FileNameToBytes(const QString& name);

// The local file of a "file:" address (a file dropped on the window) in the same form: the
// address carries the name's bytes percent-encoded ("%FF"), which QUrl::toLocalFile would
// decode to U+FFFD.
QString LocalFileOf(const QUrl& url);

}  // namespace mzr::platform
