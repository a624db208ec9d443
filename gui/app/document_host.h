#pragma once

#include <QString>

class QWidget;

namespace mzr::gui {

class CRelayView;

// What the settings document needs from the window that shows it: the current Relay view,
// whose pages hold the settings it reads and writes, and the window's file dialogs. Every
// change of state goes through the session instead.
class DocumentHost {
  public:
    virtual ~DocumentHost() = default;

    // The current view when it is a Relay view with pages; nullptr otherwise.
    virtual CRelayView* relayView() const = 0;
    // The file to save to, with the one filter and the suffix a bare name gets, starting at
    // the suggested path (a folder and a name, or a name alone); empty for Cancel.
    virtual QString ChooseSaveFile(const QString& filter, const QString& defaultSuffix,
                                   const QString& suggestedPath) = 0;
    // The window the document's own dialogs belong to.
    virtual QWidget* dialogParent() = 0;
};

}  // namespace mzr::gui
