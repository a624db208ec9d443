#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "comm/link.h"
#include "pages/transaction_context.h"
#include "ui/user_interface.h"

class QWidget;

namespace mzr::gui {

class CSettingPage;

using DialogRun = std::function<int(QDialog&)>;

// File -> "Compare with file...": the Setting page's settings (read back as a download reads
// them; a value outside its range shows the framework's message and stops here) against those
// of the file at `path`, in the compare dialog. A file that does not open, or holds another
// model, is said in a message box.
void CompareWithFile(CSettingPage& page, const QString& path, ui::UserInterface& ui,
                     const DialogRun& runDialog, QWidget* parent);

// 통신 -> "Compare with relay": the same against the settings the relay holds, read by an
// upload that leaves the page as it is.
void CompareWithRelay(CSettingPage& page, comm::Link& link,
                      const pages::TransactionContext& context, const DialogRun& runDialog,
                      QWidget* parent);

}  // namespace mzr::gui
