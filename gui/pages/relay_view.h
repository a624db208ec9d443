#pragma once

#include <QWidget>

#include "app/shell_commands.h"
#include "gui/pages/relay_page_context.h"
#include "models/model_description.h"

class QTabWidget;

namespace mzr::gui {

class CReportPage;
class CSettingPage;
class CStatusPage;

// The Relay view of a described model: it fills the main window with the model's sheet, three
// tabs "Setting", "Status" and "Report" in this order, of which the Setting page is active when
// the view is made. Changing tabs leaves the old page (a Setting page whose read-back fails
// keeps the user) and enters the new one.
class CRelayView : public QWidget {
    Q_OBJECT

  public:
    CRelayView(const models::ModelDescription& model, const RelayPageContext& context,
               QWidget* parent = nullptr);
    // No reply may reach a page of this view once it is gone, nor may the mouse stay held.
    ~CRelayView() override;

    const models::ModelDescription& model() const { return model_; }
    int relayType() const { return model_.type; }
    app::RelayPage activePage() const;

    QTabWidget* sheet() const { return sheet_; }
    CSettingPage* settingPage() const { return settingPage_; }
    CStatusPage* statusPage() const { return statusPage_; }
    CReportPage* reportPage() const { return reportPage_; }

  signals:
    // A change on a page that marks the document modified (none for a model whose changes do
    // not count).
    void settingChanged();
    void activePageChanged();

  protected:
    // A click on the view around the sheet takes the keyboard focus from every control.
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void OnTabChanged(int index);
    bool LeavePage(int index);
    void EnterPage(int index);
    void NoteChange();

    const models::ModelDescription& model_;
    comm::Link& link_;
    pages::InputLock& inputLock_;
    QTabWidget* sheet_ = nullptr;
    CSettingPage* settingPage_ = nullptr;
    CStatusPage* statusPage_ = nullptr;
    CReportPage* reportPage_ = nullptr;
    int activeIndex_ = 0;
    bool returning_ = false;
};

}  // namespace mzr::gui
