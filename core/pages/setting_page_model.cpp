#include "pages/setting_page_model.h"

#include "pages/download_question.h"
#include "pages/edit_check.h"
#include "pages/enabling.h"
#include "pages/input_exchange.h"
#include "pages/redisplay.h"
#include "pages/relay_link_settings.h"
#include "pages/settings_encoding.h"
#include "pages/settings_report.h"
#include "pages/status_decoding.h"
#include "pages/upload_ranges.h"
#include "ui/application_title.h"

namespace mzr::pages {

SettingPageModel::SettingPageModel(const models::ModelDescription& model,
                                   ReportFields& reportFields, ui::UserInterface& user,
                                   const bool& documentLoading)
    : model_(model),
      reportFields_(reportFields),
      user_(user),
      documentLoading_(documentLoading),
      identity_{{model.acceptedModels.begin(), model.acceptedModels.end()}, model.modelChars},
      record_(SettingsRecord::Initial(model)),
      uploaded_(record_),
      form_(InitialForm(model)),
      enables_(InitialEnableStates(model, form_)),
      committedTexts_(form_.texts),
      marks_(model.fields.size()) {}

void SettingPageModel::OnEditChanged(models::FieldIndex field, std::string text) {
    form_.texts[field] = std::move(text);
    NotifySettingChanged(field);
    if (!marks_[field].empty() && EditMark(model_, field, form_.texts[field]).empty()) {
        marks_[field].clear();
        NotifyPageChanged();
    }
}

void SettingPageModel::OnEditLeft(models::FieldIndex field) {
    LeaveEdit(field);
    NotifyPageChanged();
}

void SettingPageModel::LeaveTypedEdit() {
    if (LeavePendingEdits()) {
        NotifyPageChanged();
    }
}

bool SettingPageModel::LeaveEdit(models::FieldIndex field) {
    if (!model_.fields[field].IsEdit()) {
        return false;
    }
    PageContent before = Content();
    before.form.texts[field] = committedTexts_[field];
    // Snapped here, the value is the one the page shows, the file keeps and the relay gets:
    // a save reads the text as it stands, a download snaps it first.
    std::string text = CommittedEditText(model_, field, form_.texts[field], record_);
    if (text != form_.texts[field]) {
        form_.texts[field] = text;
        NotifySettingChanged(field);
    }
    marks_[field] = EditMark(model_, field, text);
    if (text == committedTexts_[field]) {
        return false;
    }
    committedTexts_[field] = std::move(text);
    ReportStep(PageStep::kEdit, before);
    return true;
}

bool SettingPageModel::LeavePendingEdits() {
    bool changed = false;
    for (models::FieldIndex field = 0; field < model_.fields.size(); ++field) {
        if (model_.fields[field].IsEdit() && form_.texts[field] != committedTexts_[field]) {
            changed = LeaveEdit(field) || changed;
        }
    }
    return changed;
}

void SettingPageModel::OnSelectionChanged(models::FieldIndex field, int index) {
    const PageContent before = Content();
    form_.selections[field] = index;
    NotifySettingChanged(field);
    if (const models::EnablingRule* rule = model_.RuleOf(field)) {
        ApplyRule(*rule);
    }
    if (index != before.form.selections[field]) {
        ReportStep(PageStep::kSelection, before);
    }
    NotifyPageChanged();
}

void SettingPageModel::OnInitDialog() {
    ResetReportFields(reportFields_);
}

void SettingPageModel::OnSetActive() {
    if (model_.switches.enterRedisplays) {
        RedisplaySettings();
    }
    // Skipped on the first entry. It follows the redisplay, so with both switches set the record's
    // own texts replace the snapped ones.
    if (model_.switches.enterRewritesControls && enteredBefore_) {
        WriteControls();
    }
    enteredBefore_ = true;
}

bool SettingPageModel::OnKillActive() {
    // The framework's own page change reads the controls once more and refuses to leave when
    // that fails; the texts have not changed since, so one message is shown, not two.
    const bool readBack = ReadControls();
    // Written even after a failed read-back, from the record as far as it was read.
    WriteSettingsReportFields(model_, record_, reportFields_);
    return readBack;
}

bool SettingPageModel::ReadControls() {
    LeaveTypedEdit();
    const auto failure = ExchangeIn(model_, form_, record_);
    if (!failure) {
        return true;
    }
    // Every refused edit is marked, whichever way the refusal is told.
    const std::vector<ExchangeFailure> failures = ExchangeFailures(model_, form_);
    for (const ExchangeFailure& refused : failures) {
        marks_[refused.field] = EditMark(model_, refused.field, form_.texts[refused.field]);
    }
    NotifyPageChanged();
    const std::string text = refusalReport_ == RefusalReport::kEveryField
                                 ? ExchangeFailuresText(model_, failures)
                                 : failure->message;
    user_.ShowMessage(text, ui::kApplicationTitle, ui::MessageIcon::kExclamation);
    if (observer_ != nullptr) {
        observer_->OnFocusField(failure->field);
    }
    return false;
}

void SettingPageModel::WriteControls() {
    const std::vector<std::string> before = form_.texts;
    ExchangeOut(model_, record_, form_);
    for (models::FieldIndex field = 0; field < model_.fields.size(); ++field) {
        if (model_.fields[field].IsEdit() && form_.texts[field] != before[field]) {
            NotifySettingChanged(field);
        }
    }
    TakeShownAsCommitted();
    NotifyPageChanged();
}

void SettingPageModel::RedisplaySettings() {
    for (auto& [field, text] : RedisplayTexts(model_, record_)) {
        form_.texts[field] = std::move(text);
        NotifySettingChanged(field);
    }
    TakeShownAsCommitted();
    NotifyPageChanged();
}

void SettingPageModel::ApplyEnablingRules() {
    for (const models::EnablingRule& rule : model_.enablingRules) {
        NotifySettingChanged(rule.list);
        ApplyRule(rule);
    }
    NotifyPageChanged();
}

void SettingPageModel::RefreshReportFields() {
    ReadControls();
    WriteSettingsReportFields(model_, record_, reportFields_);
}

void SettingPageModel::LoadRecord(const SettingsRecord& record) {
    record_ = record;
    WriteControls();
    ApplyEnablingRules();
}

PageContent SettingPageModel::Content() const {
    return {form_, enables_, record_};
}

void SettingPageModel::Restore(const PageContent& content) {
    const models::FormValues before = form_;
    form_ = content.form;
    enables_ = content.enables;
    record_ = content.record;
    for (models::FieldIndex field = 0; field < model_.fields.size(); ++field) {
        if (form_.texts[field] != before.texts[field] ||
            form_.selections[field] != before.selections[field]) {
            NotifySettingChanged(field);
        }
    }
    TakeShownAsCommitted();
    NotifyPageChanged();
}

void SettingPageModel::RevertTo(const SettingsRecord& record, PageStep step) {
    LeavePendingEdits();
    const PageContent before = Content();
    record_ = record;
    WriteControls();
    ApplyEnablingRules();
    if (step == PageStep::kRevertToRelay) {
        // As the upload that read them showed them, and read back as it read them; a setting
        // outside its range stays marked, as it was then.
        RedisplaySettings();
        ExchangeIn(model_, form_, record_);
    }
    if (!Content().ShowsTheSameAs(before)) {
        ReportStep(step, before);
    }
}

void SettingPageModel::RevertToRelayRead() {
    if (hasRelayRead_) {
        RevertTo(uploaded_, PageStep::kRevertToRelay);
    }
}

// The transaction passes an empty version when it could not read the identity, which clears the
// field shown before.
void SettingPageModel::OnDeviceIdentified(const std::string& model, const std::string& version) {
    reportFields_.firmwareVersion = version;
    if (model_.switches.identifiedVariantIsModelName) {
        reportFields_.modelName = model;
    }
    if (observer_ != nullptr) {
        observer_->OnDeviceIdentified(model);
    }
}

std::string SettingPageModel::DownloadQuestion(int slaveAddress) const {
    return DownloadQuestionText(LinkSettingsOf(model_, record_), slaveAddress, lineBaud_);
}

// Typed text may still be only in the form, hence the read first. The transaction keeps the
// returned words and repeats them on a re-send.
std::vector<std::uint16_t> SettingPageModel::EncodeSettings() {
    ReadControls();
    return pages::EncodeSettings(model_, record_);
}

UploadApplied SettingPageModel::ApplyUpload(const comm::ReplyView& reply) {
    const std::vector<std::uint16_t> words = RegistersOf(reply, model_.RegisterCount());
    SettingsRecord relay = record_;
    if (auto refusal = DecodeUpload(model_, words, relay)) {
        return {UploadResult::kRefused, std::move(*refusal)};
    }
    // What the relay holds, as decoded and before the page snaps anything: what a compare with
    // the relay counts, whether or not the page takes it.
    uploaded_ = relay;
    hasRelayRead_ = true;
    // A text still being typed in is a step of its own, before the relay's.
    LeavePendingEdits();
    const PageContent before = Content();
    // Settings the form would refuse are said once, all of them, before the page changes:
    // taken field by field, they would each show the framework's message, and the page would
    // hold them in place of the user's values whatever the user thought of them.
    const std::vector<OutOfRangeSetting> outside = OutOfRangeSettings(model_, relay);
    if (!outside.empty()) {
        const bool asking = outOfRangeUpload_ == OutOfRangeUpload::kAsk;
        const std::string text = OutOfRangeText(outside, asking);
        if (asking) {
            if (!user_.AskYesNo(text, std::string(kOutOfRangeCaption))) {
                return {UploadResult::kKept, {}};
            }
        } else {
            user_.ShowMessage(text, std::string(kOutOfRangeCaption), ui::MessageIcon::kExclamation);
        }
    }
    record_ = std::move(relay);
    WriteControls();
    ApplyEnablingRules();
    RedisplaySettings();
    if (outside.empty()) {
        RefreshReportFields();
        // The step ends with the record read back as the page shows it.
        ReportStep(PageStep::kUpload, before);
        return {};
    }
    // Read back as far as the exchange goes without the framework's message, which would only
    // repeat the first line of the one just shown.
    ExchangeIn(model_, form_, record_);
    WriteSettingsReportFields(model_, record_, reportFields_);
    ReportStep(PageStep::kUpload, before);
    if (observer_ != nullptr) {
        std::vector<models::FieldIndex> fields;
        for (const OutOfRangeSetting& setting : outside) {
            fields.push_back(setting.field);
        }
        observer_->OnUploadOutsideRanges(fields);
    }
    return {};
}

void SettingPageModel::ApplyRule(const models::EnablingRule& rule) {
    rule.apply(form_, enables_);
    // The chained handler runs only where the rule left its list enabled: its notification is
    // what it adds, its rule being part of this one.
    if (rule.chainedHandler != models::kNoField && enables_.IsEnabled(rule.chainedHandler)) {
        NotifySettingChanged(rule.chainedHandler);
    }
}

void SettingPageModel::NotifySettingChanged(models::FieldIndex field) {
    if (observer_ == nullptr || !model_.switches.changesMarkModified) {
        return;
    }
    // documentLoading_ is a reference, so the flag is tested as it stands at each call; while it
    // is true, kAlways fields still report and kUnlessLoading fields do not.
    switch (model_.fields[field].notice) {
        case models::ChangeNotice::kAlways:
            observer_->OnSettingChanged();
            break;
        case models::ChangeNotice::kUnlessLoading:
            if (!documentLoading_) {
                observer_->OnSettingChanged();
            }
            break;
        case models::ChangeNotice::kNone:
            break;
    }
}

void SettingPageModel::TakeShownAsCommitted() {
    committedTexts_ = form_.texts;
    for (models::FieldIndex field = 0; field < model_.fields.size(); ++field) {
        if (model_.fields[field].IsEdit()) {
            marks_[field] = EditMark(model_, field, form_.texts[field]);
        }
    }
}

void SettingPageModel::ReportStep(PageStep step, const PageContent& before) {
    if (observer_ != nullptr) {
        observer_->OnStepTaken(step, before, Content());
    }
}

void SettingPageModel::NotifyPageChanged() {
    if (observer_ != nullptr) {
        observer_->OnPageChanged();
    }
}

}  // namespace mzr::pages
