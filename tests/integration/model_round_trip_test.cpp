// Every described model through the real link: its settings downloaded into a virtual relay of
// its identity and uploaded back give the same record. The relay stores what it is sent and
// serves it again at 1200, so a field whose encoding does not survive the trip shows here.
#include <gtest/gtest.h>

#include <chrono>

#include "app/stored_address_source.h"
#include "models/model_catalogue.h"
#include "pages/report_fields.h"
#include "pages/setting_page_model.h"
#include "pages/setting_transaction.h"
#include "pages/settings_encoding.h"
#include "runtime/qt_timers.h"
#include "serial/modbus_thread.h"
#include "sim/pty_relay.h"
#include "store/memory_store.h"
#include "support/event_wait.h"
#include "ui/scripted_user_interface.h"

namespace mzr {
namespace {

using namespace std::chrono_literals;
using models::FieldDescription;
using models::FieldIndex;
using models::ModelDescription;

class NoInputLock : public pages::InputLock {
  public:
    void Acquire() override {}
    void Release() override {}
};

// Every field at its upper bound (lists at their last entry): far from the initial values,
// so an upload that changed nothing cannot pass.
pages::SettingsRecord HighRecord(const ModelDescription& model) {
    pages::SettingsRecord record = pages::SettingsRecord::Initial(model);
    for (FieldIndex i = 0; i < model.fields.size(); ++i) {
        const FieldDescription& field = model.fields[i];
        const double top = field.IsList() ? static_cast<double>(field.list.size() - 1) : field.high;
        record.Set(i, pages::ValueOfStorage(field.storage, top));
    }
    return record;
}

class ModelRoundTrip : public ::testing::TestWithParam<const ModelDescription*> {
  protected:
    const ModelDescription& model() const { return *GetParam(); }
};

TEST_P(ModelRoundTrip, DownloadThenUploadGivesBackTheRecord) {
    sim::RelayProfile profile;
    profile.model = std::string(model().acceptedModels.front());
    profile.modelChars = model().modelChars;
    profile.registerCount = model().RegisterCount();
    sim::PtyRelay relay(profile);
    ASSERT_TRUE(relay.Start()) << relay.Error();

    platform::CModbusThread channel;
    channel.SetDevicePath(relay.DevicePath());
    ASSERT_TRUE(channel.Open());
    store::MemoryStore store;
    app::StoredAddressSource storedAddress{store};
    ui::ScriptedUserInterface user;
    NoInputLock lock;
    pages::ReportFields report;
    const bool loading = false;
    pages::SettingPageModel page(model(), report, user, loading);
    page.OnInitDialog();
    platform::QtTimers timers;
    comm::CommSession session(channel);
    pages::SettingTransaction transaction({session, storedAddress, user, lock}, timers, page,
                                          {[] { return false; }, [](int) {}});
    channel.SetReceiver(&transaction);

    // Download: the record as the page holds it, after the confirmation.
    const pages::SettingsRecord sent = HighRecord(model());
    page.LoadRecord(sent);
    user.QueueAnswer(true);
    ASSERT_TRUE(transaction.StartTransaction(pages::SettingTransaction::OP_DOWNLOAD));
    ASSERT_TRUE(test::WaitUntil([&] { return !user.messages().empty(); }, 10s));
    EXPECT_EQ(user.messages().back().text, "Download Success!   ");
    const auto words = pages::EncodeSettings(model(), sent);
    EXPECT_EQ(relay.DownloadBlock(), words);

    // Upload into a page showing the initial values again.
    page.LoadRecord(pages::SettingsRecord::Initial(model()));
    user.Clear();
    ASSERT_TRUE(transaction.StartTransaction(pages::SettingTransaction::OP_UPLOAD));
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            return !transaction.IsBusy() &&
                   transaction.pendingOperation() == pages::SettingTransaction::OP_UPLOAD;
        },
        10s));
    EXPECT_TRUE(user.messages().empty()) << user.messages().front().text;
    EXPECT_EQ(pages::EncodeSettings(model(), page.Record()), words);
    pages::SettingsRecord decoded = pages::SettingsRecord::Initial(model());
    ASSERT_FALSE(pages::DecodeUpload(model(), words, decoded));
    EXPECT_EQ(page.Record(), decoded);
    channel.SetReceiver(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ModelRoundTrip,
                         ::testing::ValuesIn(models::ModelDescriptions().begin(),
                                             models::ModelDescriptions().end()),
                         [](const ::testing::TestParamInfo<const ModelDescription*>& param) {
                             std::string name(param.param->modelName);
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace mzr
