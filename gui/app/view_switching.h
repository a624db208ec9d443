#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "app/session.h"
#include "app/view_switch.h"
#include "gui/app/dlg_relay_sel.h"
#include "gui/pages/relay_page_context.h"

class QMainWindow;
class QWidget;

namespace mzr::store {
class SettingsStore;
}

namespace mzr::gui {

class CRelayView;

// The main window's view: the initial view until a model is chosen, then the chosen model's
// Relay view in its place, and pane 1 with the model (MZR-TH's variant as the core decides
// it). It holds the relay selection dialog, which the session asks; the session then tells
// of the new relay type, and the view is switched here, once.
class ViewSwitching : public QObject, private app::SessionObserver, private app::RelaySelector {
    Q_OBJECT

  public:
    struct Context {
        QMainWindow& window;
        store::SettingsStore& store;
        app::Session& session;
        // Runs a modal dialog and returns its result (tests give one that answers at once).
        const std::function<int(QDialog&)>& runDialog;
        // What the pages of the next view share with the window.
        std::function<RelayPageContext()> pageContext;
        // The current view and its pages are about to go.
        std::function<void()> viewGoing;
        // A model's view is made, before it takes the old one's place.
        std::function<void(CRelayView&)> viewMade;
        // The view of a model is in place.
        std::function<void(int type)> switched;
        std::function<void(const QString& text)> showModelPane;
        // The initial view's click has run the new-document path.
        std::function<void()> clicked;
    };

    explicit ViewSwitching(Context context);
    ~ViewSwitching() override;
    ViewSwitching(const ViewSwitching&) = delete;
    ViewSwitching& operator=(const ViewSwitching&) = delete;

    // The initial view in the window; once, at the start.
    void ShowInitialView();
    // The current view when it is a Relay view; nullptr while the initial view is shown.
    CRelayView* relayView() const;
    CDlgRelaySel& relaySelectDialog() { return dialog_; }

  private:
    // RelaySelector: the dialog alone; the session takes its answer.
    std::optional<int> ChooseRelay() override;
    // SessionObserver: whoever set the type (the dialog, a file being read).
    void OnRelayTypeChanged(int type) override;

    void OnInitialViewClicked();
    void SwitchRelayView(int type);
    CRelayView* MakeRelayView(int type);
    void ShowModelPane();

    Context context_;
    CDlgRelaySel dialog_;
    app::ModelPane modelPane_;
};

}  // namespace mzr::gui
