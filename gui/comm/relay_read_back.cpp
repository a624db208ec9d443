#include "gui/comm/relay_read_back.h"

#include <QEventLoop>
#include <QTimer>

#include <ctime>
#include <string_view>

#include "pages/report_builder.h"
#include "pages/report_fields.h"
#include "pages/setting_page_model.h"
#include "pages/setting_transaction.h"
#include "runtime/local_time.h"
#include "runtime/qt_timers.h"

namespace mzr::gui {
namespace {

// Longer than a device check given up (4 x 1000 ms) and an upload given up (4 x 1500 ms).
constexpr int kReadLimitMs = 30'000;

// The model string of the device check, for MZR-TH the variant that answered.
class IdentityWatch final : public pages::SettingPageObserver {
  public:
    void OnDeviceIdentified(std::string_view identified) override { model = identified; }
    std::string model;
};

class EndWatch final : public pages::TransactionObserver {
  public:
    explicit EndWatch(QEventLoop& loop) : loop_(loop) {}
    void OnTransactionEnd(const pages::TransactionOutcome& ended) override {
        outcome = ended;
        loop_.quit();
    }
    std::optional<pages::TransactionOutcome> outcome;

  private:
    QEventLoop& loop_;
};

}  // namespace

std::optional<RelaySettings> ReadRelaySettings(const models::ModelDescription& model,
                                               comm::Link& link,
                                               const pages::TransactionContext& context) {
    // A report record of its own: the relay's values must not reach the document's report.
    pages::ReportFields reportFields;
    const bool documentLoading = false;
    pages::SettingPageModel page(model, reportFields, context.ui, documentLoading);
    page.OnInitDialog();
    // The relay's settings are to be compared as it holds them; the one message names those
    // outside the form's ranges.
    page.SetOutOfRangeUpload(pages::OutOfRangeUpload::kTake);
    IdentityWatch identity;
    page.SetObserver(&identity);
    platform::QtTimers timers;
    pages::SettingTransaction transaction(context, timers, page, pages::AutoDownload{});
    QEventLoop loop;
    EndWatch watch(loop);
    transaction.SetObserver(&watch);
    link.SetReceiver(&transaction);
    context.inputLock.Acquire();
    if (!transaction.StartTransaction(pages::SettingOperation::OP_UPLOAD)) {
        context.inputLock.Release();
        link.SetReceiver(nullptr);
        return std::nullopt;
    }
    QTimer::singleShot(kReadLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
    link.SetReceiver(nullptr);
    if (!watch.outcome || watch.outcome->kind != pages::OutcomeKind::kSuccess) {
        return std::nullopt;
    }
    page.SetObserver(nullptr);
    // As the Report page builds it when it is shown.
    if (model.switches.reportPageSetsModelName) {
        reportFields.modelName = std::string(model.modelName);
    }
    return RelaySettings{page.UploadedRecord(), identity.model, reportFields.firmwareVersion,
                         pages::BuildReport(reportFields, LocalTimeNow())};
}

}  // namespace mzr::gui
