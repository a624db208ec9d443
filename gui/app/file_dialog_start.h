#pragma once

#include <QString>

namespace mzr::app {
class Session;
}

namespace mzr::gui {

// Where the file dialogs start: beside the document's own file, so that the report, the PDF
// and the file compared with land in the folder of the settings they belong to.

// The folder of the document's file; empty while the document has none (the dialogs then
// start where the system's dialog starts, the working folder).
QString DocumentFolder(const app::Session& session);

// `name` in the document's folder, or the name alone while the document has no file.
QString InDocumentFolder(const app::Session& session, const QString& name);

// What Save As suggests: the document's own file, else a ".mzr" file named by its title (or
// model) in no folder.
QString SuggestedSavePath(const app::Session& session);

}  // namespace mzr::gui
