#pragma once

#include <QUndoStack>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/session.h"
#include "gui/pages/relay_page_context.h"
#include "models/model_description.h"
#include "pages/setting_page_model.h"
#include "pages/setting_transaction.h"
#include "runtime/qt_timers.h"

class QLineEdit;

namespace mzr::gui {

class PageSurface;

// The Setting page of a model, built from its form layout: two columns under their headings,
// a group box per group, and in each row the label, the control (an edit or a drop-down
// list), the range text and the unit. It shows what its SettingPageModel holds and hands the
// user's typing and picking to it; its SettingTransaction runs the device check, download and
// upload that the main window starts through the session.
class CSettingPage : public QWidget,
                     private pages::SettingPageObserver,
                     private app::SettingTransfer {
    Q_OBJECT

  public:
    CSettingPage(const models::ModelDescription& model, const RelayPageContext& context,
                 QWidget* parent = nullptr);
    ~CSettingPage() override;

    // Entering the page: it receives the replies from now on, and the settings are redisplayed.
    void OnSetActive();
    // The replies are this page's again, after another reader borrowed the link.
    void ReceiveReplies();
    // Leaving it: false when the read-back failed (its message was shown, the focus is on the
    // field): the page is not to be left.
    bool OnKillActive();

    pages::SettingPageModel& pageModel() { return model_; }
    const pages::SettingPageModel& pageModel() const { return model_; }
    pages::SettingTransaction& transaction() { return transaction_; }
    // The control of a field: a QLineEdit or a QComboBox named after the field.
    QWidget* control(models::FieldIndex field) const { return controls_[field]; }
    // The property an edit carries while its text would be refused (its tool tip then says
    // what the field takes).
    static constexpr const char* kMarkedProperty = "marked";
    PageSurface* surface() const { return surface_; }

    // The page's steps (every field left with a new value, every list item picked, an upload,
    // a revert), each undone whole. The stack is clean where the document was last read or
    // saved; whether the document is modified is still judged by its bytes.
    QUndoStack* undoStack() const { return undoStack_; }
    // Undo and redo leave an edit still being typed in first, a step of its own.
    void Undo();
    void Redo();
    // The relay's settings as the last upload read them, back on the page as one step.
    void RevertToRelayRead();
    // `record` (the saved file's) back on the page as one step; `alongside` puts back what
    // else the file holds (false) and takes it away again on undo (true).
    void RevertToSaved(const pages::SettingsRecord& record,
                       std::function<void(bool undo)> alongside);
    // The document has just been read or saved: the stack's clean point is here.
    void MarkSaved();

  signals:
    // A control's change counts as a change of the settings.
    void settingChanged();
    // A device check matched this relay as `model`.
    void deviceIdentified(const QString& model);

  private:
    // SettingPageObserver
    void OnPageChanged() override;
    void OnSettingChanged() override;
    void OnFocusField(models::FieldIndex field) override;
    void OnUploadOutsideRanges(const std::vector<models::FieldIndex>& fields) override;
    void OnDeviceIdentified(std::string_view model) override;
    void OnStepTaken(pages::PageStep step, const pages::PageContent& before,
                     const pages::PageContent& after) override;
    // SettingTransfer
    void StartDownload() override;
    void StartUpload() override;

    QWidget* BuildColumn(int column);
    QWidget* BuildGroup(const models::FormGroup& group);
    QWidget* BuildControl(models::FieldIndex field);
    void Render();
    void ShowMark(QLineEdit& edit, const std::string& mark);

    comm::Link& link_;
    app::Session& session_;
    pages::InputLock& inputLock_;
    pages::SettingPageModel model_;
    platform::QtTimers timers_;
    pages::SettingTransaction transaction_;
    pages::AutoDownload autoDownload_;
    std::vector<QWidget*> controls_;
    PageSurface* surface_ = nullptr;
    QUndoStack* undoStack_ = nullptr;
    // What the step being taken changes outside the page, for its command.
    std::function<void(bool undo)> stepAlongside_;
};

}  // namespace mzr::gui
