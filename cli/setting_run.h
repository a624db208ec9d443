#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli_user_interface.h"
#include "comm/slave_address_filter.h"
#include "link_session.h"
#include "models/model_description.h"
#include "pages/report_fields.h"
#include "pages/setting_page_model.h"
#include "pages/setting_transaction.h"
#include "pages/slave_address_source.h"
#include "runtime/timers.h"
#include "transaction_tap.h"

namespace mzr::cli {

// One download or upload as the Setting page and the main window run it, without the
// window: the page model holds the settings, the core's SettingTransaction does the device
// check and the request with its guard timers, re-sends and messages on the session's timers, and
// the event loop runs until the transaction has ended.
class SettingRun {
  public:
    // `address`: the relay's slave address, where every transaction sends. `progress`: where
    // a line goes for each step (device check, write, read), or none; each line begins with
    // `progressPrefix` ("address 3: " in a batch). `severalRelays`: the line has several
    // relays and only the addressed one's frames are replies.
    SettingRun(LinkSession& session, int address, CliUserInterface& ui,
               const models::ModelDescription& model, std::ostream* progress,
               std::string progressPrefix = {}, bool severalRelays = false);
    ~SettingRun();
    SettingRun(const SettingRun&) = delete;
    SettingRun& operator=(const SettingRun&) = delete;

    // The settings into the page, read back as "PC -> Relay" reads them (a value out of its
    // range shows the framework's message and stops here), then device check and download.
    int Download(const pages::SettingsRecord& record);
    // Device check and upload; on success Page().Record() holds the relay's settings.
    int Upload();
    // From the next transaction on, the relay is at `address` (a download moved it there).
    void SetAddress(int address);

    // On a terminal: each step's line replaces the one before it on the same line, so that a
    // batch shows one line per relay; ClearProgress takes it away before the result is written.
    void SetProgressInPlace(bool inPlace) { progressInPlace_ = inPlace; }
    void ClearProgress();

    pages::SettingPageModel& Page() { return page_; }
    // The report the Report page would show now: after an upload, the relay's settings and
    // firmware version.
    std::string ReportText();
    // What the last device check read: the model string it matched and the firmware version.
    const std::string& IdentifiedModel() const { return readBack_.identifiedModel; }
    const std::string& FirmwareVersion() const { return reportFields_.firmwareVersion; }

  private:
    // The main window's mouse capture, which has nothing to hold here.
    class NoInputLock final : public pages::InputLock {
      public:
        void Acquire() override {}
        void Release() override {}
    };

    // Whether a read-back of the controls failed (the framework's message has been shown),
    // or an upload took settings outside their ranges (its message named them): the relay
    // holds a value outside its range.
    class ReadBackWatch final : public pages::SettingPageObserver {
      public:
        void OnFocusField(models::FieldIndex /*field*/) override { failed = true; }
        void OnUploadOutsideRanges(const std::vector<models::FieldIndex>& /*fields*/) override {
            failed = true;
        }
        void OnDeviceIdentified(std::string_view model) override { identifiedModel = model; }
        bool failed = false;
        std::string identifiedModel;
    };

    int Run(pages::SettingOperation operation);
    bool Finished() const;
    void ReportStep();

    LinkSession& session_;
    CliUserInterface& ui_;
    std::ostream* progress_;
    std::string progressPrefix_;
    bool progressInPlace_ = false;
    bool progressShown_ = false;
    pages::ReportFields reportFields_;
    bool documentLoading_ = false;
    NoInputLock inputLock_;
    pages::FixedSlaveAddress address_;
    // The session's own kind of timer, firing in the loop that the command waits in.
    std::unique_ptr<Timers> timers_;
    pages::SettingPageModel page_;
    pages::SettingTransaction transaction_;
    TransactionTap tap_;
    ReadBackWatch readBack_;
    std::optional<comm::SlaveAddressFilter> slaveFilter_;
    pages::SettingOperation reportedOperation_ = pages::SettingTransaction::OP_NONE;
};

}  // namespace mzr::cli
