#include "pages/setting_page_model.h"

#include "pages/download_question.h"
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
      enables_(InitialEnableStates(model, form_)) {}

void SettingPageModel::OnEditChanged(models::FieldIndex field, std::string text) {
    form_.texts[field] = std::move(text);
    NotifySettingChanged(field);
}

void SettingPageModel::OnSelectionChanged(models::FieldIndex field, int index) {
    form_.selections[field] = index;
    NotifySettingChanged(field);
    if (const models::EnablingRule* rule = model_.RuleOf(field)) {
        ApplyRule(*rule);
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
    if (model_.switches.enterRewritesControls && enteredBefore_) {
        WriteControls();
    }
    enteredBefore_ = true;
}

bool SettingPageModel::OnKillActive() {
    // The framework's own page change reads the controls once more and refuses to leave when
    // that fails; the texts have not changed since, so one message is shown, not two.
    const bool readBack = ReadControls();
    WriteSettingsReportFields(model_, record_, reportFields_);
    return readBack;
}

bool SettingPageModel::ReadControls() {
    const auto failure = ExchangeIn(model_, form_, record_);
    if (!failure) {
        return true;
    }
    user_.ShowMessage(failure->message, ui::kApplicationTitle, ui::MessageIcon::kExclamation);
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
    NotifyPageChanged();
}

void SettingPageModel::RedisplaySettings() {
    for (auto& [field, text] : RedisplayTexts(model_, record_)) {
        form_.texts[field] = std::move(text);
        NotifySettingChanged(field);
    }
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
        return {};
    }
    // Read back as far as the exchange goes without the framework's message, which would only
    // repeat the first line of the one just shown.
    ExchangeIn(model_, form_, record_);
    WriteSettingsReportFields(model_, record_, reportFields_);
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

void SettingPageModel::NotifyPageChanged() {
    if (observer_ != nullptr) {
        observer_->OnPageChanged();
    }
}

}  // namespace mzr::pages
