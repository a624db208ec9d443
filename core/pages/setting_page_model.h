#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/port_config.h"
#include "models/form_state.h"
#include "models/model_description.h"
#include "pages/report_fields.h"
#include "pages/settings_record.h"
#include "pages/transaction_hooks.h"
#include "ui/user_interface.h"

namespace mzr::pages {

// What the Setting page holds, whole: the texts and selections of its controls, which of them
// take input, and the record as last read. An undo step puts it back as it was.
struct PageContent {
    models::FormValues form;
    models::EnableStates enables{0};
    SettingsRecord record;

    // The same controls showing the same things; the record follows from them.
    bool ShowsTheSameAs(const PageContent& other) const {
        return form.texts == other.form.texts && form.selections == other.form.selections &&
               enables == other.enables;
    }
};

// The user's own changes that the page reports as one step each, to be undone as one.
enum class PageStep {
    kEdit,           // an edit left with another text than it had
    kSelection,      // a list item picked
    kUpload,         // the relay's settings taken by an upload
    kRevertToSaved,  // the settings of the saved file put back
    kRevertToRelay,  // the relay's settings as last read put back
};

// What a Setting page's window is told. Every member has an empty default, so a window
// overrides only what it uses.
class SettingPageObserver {
  public:
    virtual ~SettingPageObserver() = default;
    // Texts, selections or enable states changed: draw them again.
    virtual void OnPageChanged() {}
    // A control's change counts as a change of the settings: mark the document modified.
    virtual void OnSettingChanged() {}
    // A read-back failed at this field (its message has been shown): focus its control.
    virtual void OnFocusField(models::FieldIndex /*field*/) {}
    // A device check matched this relay (for MZR-TH, the variant the status bar then shows).
    virtual void OnDeviceIdentified(std::string_view /*model*/) {}
    // An upload was taken with these settings outside the form's ranges (in the order of the
    // page; its message has been shown).
    virtual void OnUploadOutsideRanges(const std::vector<models::FieldIndex>& /*fields*/) {}
    // The user made a change of one step: the page held `before` and now holds `after`.
    virtual void OnStepTaken(PageStep /*step*/, const PageContent& /*before*/,
                             const PageContent& /*after*/) {}
};

// How a read-back that refuses fields says so: one message naming every refused field with its
// label and the framework's message, or, as the form framework does, the framework's message
// of the first one alone.
enum class RefusalReport { kEveryField, kFirstField };

// What an upload does with settings that lie outside the form's ranges (a relay never set
// holds zeros): one message lists them all, and then
enum class OutOfRangeUpload {
    // the user is asked whether the page is to take them; "no" keeps the page's own values;
    kAsk,
    // they are taken as the relay holds them, for a reader that must see what the relay holds
    // (a file of the relay's settings, a comparison with the relay).
    kTake,
};

// The Setting page of one model without its window: the texts of its edits, the selections
// of its lists, which controls are enabled, and the settings record behind them. A window
// renders it and passes on what the user does (OnEditChanged, OnSelectionChanged) and what
// the framework does (OnInitDialog, OnSetActive, OnKillActive); the setting transaction talks
// to it through SettingPageHooks.
class SettingPageModel final : public SettingPageHooks {
  public:
    // `documentLoading` is the program-wide flag that the document sets while it reads a
    // file; it must outlive the page.
    SettingPageModel(const models::ModelDescription& model, ReportFields& reportFields,
                     ui::UserInterface& user, const bool& documentLoading);

    const models::ModelDescription& Model() const { return model_; }
    void SetObserver(SettingPageObserver* observer) { observer_ = observer; }
    // kAsk unless told otherwise.
    void SetOutOfRangeUpload(OutOfRangeUpload policy) { outOfRangeUpload_ = policy; }
    // kFirstField unless told otherwise.
    void SetRefusalReport(RefusalReport report) { refusalReport_ = report; }

    // What the page shows.
    const models::FormValues& Form() const { return form_; }
    const std::string& EditText(models::FieldIndex field) const { return form_.texts[field]; }
    int Selection(models::FieldIndex field) const { return form_.selections[field]; }
    bool IsEnabled(models::FieldIndex field) const { return enables_.IsEnabled(field); }
    const models::EnableStates& Enables() const { return enables_; }
    const SettingsRecord& Record() const { return record_; }
    // The relay's settings as the last upload decoded them, before the page snapped them to
    // its steps: what the relay holds, for comparing with what was or would be sent.
    const SettingsRecord& UploadedRecord() const { return uploaded_; }

    // The rate the line talks at, which the download's question compares the record's baud
    // rate with; every port opens at 19200 bps unless it is told otherwise.
    void SetLineBaud(int baud) { lineBaud_ = baud; }

    // The user typed into an edit: a change of the settings, nothing read yet. A marked edit
    // loses its mark once its text would be taken; a new mark waits until the edit is left.
    void OnEditChanged(models::FieldIndex field, std::string text);
    // The user left an edit (or pressed Return in it): a text that would be taken is snapped
    // to its step, one that would be refused is marked, and a changed text is a step taken.
    void OnEditLeft(models::FieldIndex field);
    // An edit still being typed in is left now, as when the focus goes elsewhere.
    void LeaveTypedEdit();
    // Why an edit's text would be refused, in the framework's words (its range message where
    // it has one); empty while the edit is not marked.
    const std::string& Mark(models::FieldIndex field) const { return marks_[field]; }
    // The user picked a list item: a change of the settings (a list stays quiet while a
    // document loads, unless the model says otherwise), then the list's enabling rule.
    void OnSelectionChanged(models::FieldIndex field, int index);

    // A new page: the report fields start over for the new model.
    void OnInitDialog();
    // Entering the page: the settings redisplayed snapped to their steps (unless the model
    // says otherwise) and, for the models that do it, every control rewritten on a later entry.
    void OnSetActive();
    // Leaving the page: the controls read back and the report fields written. False when the
    // read-back failed (its message has been shown): the page is not to be left.
    bool OnKillActive();

    // Reads the controls into the record in the model's exchange order, after an edit still
    // being typed in has been left. On a failure shows the message of the refusal report,
    // marks the refused edits, asks for the focus on the first, keeps what was read so far and
    // returns false.
    bool ReadControls();
    // Copies the record into the controls; every edit whose text changes reports a change.
    void WriteControls();
    // Rewrites the redisplayed edits with their values snapped to their steps; each rewritten
    // edit reports a change, as an edit does when its text is set.
    void RedisplaySettings();
    // Runs every list's change handler in the model's order: its notification (quiet while a
    // document loads) and its enabling rule.
    void ApplyEnablingRules();
    // Reads the controls back (a failure shows its message and is not looked at) and writes
    // the model's report fields.
    void RefreshReportFields();
    // A record read from a document: into the controls, then the enabling rules.
    void LoadRecord(const SettingsRecord& record);

    // The page whole, and the page put back as it was (an undo or redo step; no step is
    // reported). Every control whose text or selection changes reports a change.
    PageContent Content() const;
    void Restore(const PageContent& content);
    // Puts `record` into the controls as a whole, one step (`step`) when the page changes: the
    // saved file's settings as a document load shows them, or the relay's as an upload shows
    // them. An edit still being typed in is left first, a step of its own.
    void RevertTo(const SettingsRecord& record, PageStep step);
    // Whether an upload has read the relay's settings since the page was made, and those
    // settings put back (nothing without one).
    bool HasRelayRead() const { return hasRelayRead_; }
    void RevertToRelayRead();

    // SettingPageHooks
    const DeviceIdentitySpec& Identity() const override { return identity_; }
    std::uint16_t RegisterCount() const override { return model_.RegisterCount(); }
    void OnDeviceIdentified(const std::string& model, const std::string& version) override;
    std::string DownloadQuestion(int slaveAddress) const override;
    std::vector<std::uint16_t> EncodeSettings() override;
    UploadApplied ApplyUpload(const comm::ReplyView& reply) override;

  private:
    // A list's enabling rule, and the notification of the handler it chains to.
    void ApplyRule(const models::EnablingRule& rule);
    void NotifySettingChanged(models::FieldIndex field);
    void NotifyPageChanged();
    // The page wrote its controls itself: what they show is what is committed, and every edit
    // is marked by what it now holds.
    void TakeShownAsCommitted();
    // The edits typed in and not yet left are left now; true when one of them changed.
    bool LeavePendingEdits();
    bool LeaveEdit(models::FieldIndex field);
    void ReportStep(PageStep step, const PageContent& before);

    const models::ModelDescription& model_;
    ReportFields& reportFields_;
    ui::UserInterface& user_;
    const bool& documentLoading_;
    SettingPageObserver* observer_ = nullptr;
    OutOfRangeUpload outOfRangeUpload_ = OutOfRangeUpload::kAsk;
    RefusalReport refusalReport_ = RefusalReport::kFirstField;
    DeviceIdentitySpec identity_;
    SettingsRecord record_;
    SettingsRecord uploaded_;
    models::FormValues form_;
    models::EnableStates enables_;
    // The texts as the user last left them or the page last wrote them, and the edits' marks.
    std::vector<std::string> committedTexts_;
    std::vector<std::string> marks_;
    bool enteredBefore_ = false;
    bool hasRelayRead_ = false;
    int lineBaud_ = comm::PortConfig{}.baudRate;
};

}  // namespace mzr::pages
