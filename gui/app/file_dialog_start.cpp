/*
 * Works out the folder, path or file name a dialog should start with from the session's document.
 * All three functions rest on DocumentPath, where an empty result stands for a document without a
 * file.
 */
#include "gui/app/file_dialog_start.h"

#include <QDir>
#include <QFileInfo>

#include "app/relay_catalogue.h"
#include "app/session.h"
#include "app/shell_texts.h"
#include "files/file_name.h"
#include "pages/report_print.h"

namespace mzr::gui {
namespace {

// A session without document commands gives an empty path, so callers need only one test.
QString DocumentPath(const app::Session& session) {
    const app::DocumentCommands* document = session.documentCommands();
    return document != nullptr ? platform::FileNameFromBytes(document->PathName()) : QString();
}

}  // namespace

QString DocumentFolder(const app::Session& session) {
    const QString path = DocumentPath(session);
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

QString InDocumentFolder(const app::Session& session, const QString& name) {
    const QString folder = DocumentFolder(session);
    // Folder "/a" and name "r.pdf" give "/a/r.pdf".
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

QString SuggestedSavePath(const app::Session& session) {
    const QString path = DocumentPath(session);
    if (!path.isEmpty()) {
        return path;
    }
    // A type the catalogue does not know passes an empty model name, so a name is still built from
    // the title.
    const auto entry = app::FindRelayModel(session.relayType());
    return QString::fromStdString(
        pages::SuggestedSettingsFileName(entry ? entry->modelName : std::string_view{},
                                         session.document().title(), app::kUntitledTitle));
}

}  // namespace mzr::gui
