#include "setting_run.h"

#include <ctime>

#include "outcome_exit_code.h"
#include "pages/report_builder.h"
#include "pages/transaction_support.h"
#include "run.h"
#include "runtime/local_time.h"

namespace mzr::cli {
namespace {

using pages::SettingTransaction;

// The longest a transaction can take: a download given up after 2 x 3000 ms behind a device
// check given up after 4 x 1000 ms is 10 s; the rest is room for a slow machine.
constexpr int kTransactionLimitMs = 30'000;

// Back to the start of the line, which is cleared: a line rewritten in place.
constexpr const char* kClearLine = "\r\033[K";

}  // namespace

SettingRun::SettingRun(LinkSession& session, int address, CliUserInterface& ui,
                       const models::ModelDescription& model, std::ostream* progress,
                       std::string progressPrefix, bool severalRelays)
    : session_(session),
      ui_(ui),
      progress_(progress),
      progressPrefix_(std::move(progressPrefix)),
      address_(address),
      timers_(session.MakeTimers()),
      page_(model, reportFields_, ui, documentLoading_),
      transaction_(pages::TransactionContext{session.commSession(), address_, ui, inputLock_},
                   *timers_, page_, pages::AutoDownload{}),
      tap_(transaction_, transaction_, session) {
    page_.OnInitDialog();
    page_.SetLineBaud(session.Baud());
    page_.SetObserver(&readBack_);
    // What the relay holds is what a command reads it for (a file of its settings, a
    // comparison, a read-back): settings outside their ranges are taken as they are and named.
    page_.SetOutOfRangeUpload(pages::OutOfRangeUpload::kTake);
    transaction_.SetObserver(&tap_);
    timers_->SetHandler(&tap_);
    // With one relay on the line, a reply with another slave address but a valid CRC is taken
    // as that relay's, as the pages take it; with several, it belongs to another relay.
    if (severalRelays) {
        slaveFilter_.emplace(session_.channel(), tap_, pages::SlaveByte(address));
        session_.channel().SetReceiver(&*slaveFilter_);
    } else {
        session_.channel().SetReceiver(&tap_);
    }
    // The run ends in the turn of the event that ended the transaction.
    tap_.SetAfterEvent([this] {
        ReportStep();
        session_.Wake();
    });
}

SettingRun::~SettingRun() {
    session_.channel().SetReceiver(&session_);
    timers_->SetHandler(&transaction_);
}

int SettingRun::Download(const pages::SettingsRecord& record) {
    page_.LoadRecord(record);
    if (!page_.ReadControls()) {
        return kExitBadInput;
    }
    page_.RedisplaySettings();
    return Run(SettingTransaction::OP_DOWNLOAD);
}

int SettingRun::Upload() {
    return Run(SettingTransaction::OP_UPLOAD);
}

void SettingRun::SetAddress(int address) {
    address_.Set(address);
    if (slaveFilter_) {
        slaveFilter_->SetSlave(pages::SlaveByte(address));
    }
}

std::string SettingRun::ReportText() {
    // As the Report page does when it is shown.
    if (page_.Model().switches.reportPageSetsModelName) {
        reportFields_.modelName = std::string(page_.Model().modelName);
    }
    return pages::BuildReport(reportFields_, LocalTimeNow());
}

int SettingRun::Run(pages::SettingOperation operation) {
    ui_.Reset();
    tap_.ForgetOutcome();
    readBack_.failed = false;
    reportedOperation_ = SettingTransaction::OP_NONE;
    if (!transaction_.StartTransaction(operation)) {
        return kExitUsage;
    }
    ReportStep();
    const bool ended = session_.RunUntil([this] { return Finished(); }, kTransactionLimitMs);
    const auto& outcome = tap_.LastOutcome();
    if (!ended || tap_.LinkLost() || session_.LinkLost() || !outcome) {
        return kExitNoReply;
    }
    // The relay's values were taken, but one of them lies outside its range.
    if (outcome->kind == pages::OutcomeKind::kSuccess && readBack_.failed) {
        return kExitBadInput;
    }
    return ExitCodeOf(*outcome);
}

// Every end of a transaction, a reply, a give-up, a refusal or a "no", has an outcome.
bool SettingRun::Finished() const {
    return tap_.LastOutcome().has_value();
}

void SettingRun::ReportStep() {
    const pages::SettingOperation operation = transaction_.pendingOperation();
    if (progress_ == nullptr || operation == reportedOperation_ || Finished()) {
        return;
    }
    reportedOperation_ = operation;
    const unsigned registers = page_.RegisterCount();
    if (progressInPlace_) {
        *progress_ << kClearLine;
    }
    *progress_ << progressPrefix_;
    switch (operation) {
        case SettingTransaction::OP_DEVICE_CHECK:
            *progress_ << "device check: reading the relay's identity...";
            break;
        case SettingTransaction::OP_DOWNLOAD:
            *progress_ << "write: " << registers << " registers from 4000...";
            break;
        case SettingTransaction::OP_UPLOAD:
            *progress_ << "read back: " << registers << " registers from 1200...";
            break;
        default:
            break;
    }
    if (progressInPlace_) {
        progressShown_ = true;
    } else {
        *progress_ << "\n";
    }
    progress_->flush();
}

void SettingRun::ClearProgress() {
    if (progressShown_ && progress_ != nullptr) {
        *progress_ << kClearLine << std::flush;
    }
    progressShown_ = false;
}

}  // namespace mzr::cli
