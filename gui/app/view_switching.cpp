#include "gui/app/view_switching.h"

#include <QMainWindow>

#include "app/relay_catalogue.h"
#include "gui/app/set_mzr_series_view.h"
#include "gui/app/translation.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/setting_page.h"
#include "gui/pages/status_page.h"
#include "models/model_catalogue.h"

namespace mzr::gui {

ViewSwitching::ViewSwitching(Context context)
    : context_(std::move(context)), dialog_(context_.store, &context_.window) {
    context_.session.AddObserver(*this);
    context_.session.RegisterRelaySelector(*this);
}

ViewSwitching::~ViewSwitching() {
    context_.session.UnregisterRelaySelector(*this);
    context_.session.RemoveObserver(*this);
}

void ViewSwitching::ShowInitialView() {
    auto* view = new CSetMZRSeriesView(&context_.window);
    connect(view, &CSetMZRSeriesView::clicked, this, &ViewSwitching::OnInitialViewClicked);
    context_.window.setCentralWidget(view);
}

void ViewSwitching::OnInitialViewClicked() {
    // The document's new-document path, which asks for the model (no save question: nothing
    // can have changed while the initial view is shown).
    if (app::DocumentCommands* document = context_.session.documentCommands()) {
        document->NewDocument();
    } else {
        context_.session.SelectRelay();
    }
    context_.clicked();
}

CRelayView* ViewSwitching::relayView() const {
    return qobject_cast<CRelayView*>(context_.window.centralWidget());
}

std::optional<int> ViewSwitching::ChooseRelay() {
    if (context_.runDialog(dialog_) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog_.selectedType();
}

void ViewSwitching::OnRelayTypeChanged(int type) {
    SwitchRelayView(type);
    if (context_.session.documentLoading()) {
        // A file's model becomes the selection the dialog offers next.
        dialog_.SetSelection(type);
    }
}

void ViewSwitching::SwitchRelayView(int type) {
    if (!app::FindRelayModel(type)) {
        return;
    }
    // The old view (and with it its pages and their transactions) goes first, so that it
    // never sees the new view's pages register.
    context_.viewGoing();
    delete context_.window.takeCentralWidget();
    context_.window.setCentralWidget(MakeRelayView(type));
    modelPane_.OnViewSwitched(type);
    context_.showModelPane(Tr(modelPane_.text()));
    context_.switched(type);
}

// `type` is one of the catalogue (SwitchRelayView checks it), and every type there has its
// description.
CRelayView* ViewSwitching::MakeRelayView(int type) {
    const models::ModelDescription* model = models::FindModelDescription(type);
    auto* view = new CRelayView(*model, context_.pageContext(), &context_.window);
    context_.viewMade(*view);
    // MZR-TH's pane shows the variant a check found; the core says when.
    if (CSettingPage* setting = view->settingPage()) {
        connect(setting, &CSettingPage::deviceIdentified, this, [this](const QString& variant) {
            if (modelPane_.OnDeviceIdentified(variant.toStdString())) {
                ShowModelPane();
            }
        });
    }
    if (CStatusPage* status = view->statusPage()) {
        connect(status, &CStatusPage::deviceMatched, this, [this] {
            if (modelPane_.OnDeviceMatched(context_.session.reportFields().modelName)) {
                ShowModelPane();
            }
        });
    }
    return view;
}

void ViewSwitching::ShowModelPane() {
    context_.showModelPane(QString::fromStdString(modelPane_.text()));
}

}  // namespace mzr::gui
