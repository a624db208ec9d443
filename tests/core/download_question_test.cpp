// The download's question and what a batch writes to each relay: the relay's own address and
// baud rate among its settings, for every model of the catalogue.
#include <gtest/gtest.h>

#include "models/model_catalogue.h"
#include "pages/download_question.h"
#include "pages/relay_link_settings.h"
#include "pages/setting_page_model.h"
#include "pages/settings_encoding.h"
#include "ui/scripted_user_interface.h"

namespace mzr::pages {
namespace {

constexpr std::string_view kQuestion = "정정치를 변경하시겠습니까?";

TEST(DownloadQuestion, SaysWhenTheRelayWouldMoveAndOnlyThen) {
    struct Case {
        const char* what;
        RelayLinkSettings sent;
        int address;
        int lineBaud;
        std::string text;
    };
    const std::string question(kQuestion);
    const Case cases[] = {
        {"stays", {1, 19200}, 1, 19200, question},
        {"a model without the settings", {}, 1, 19200, question},
        {"another address",
         {1, 19200},
         5,
         19200,
         question + "\n\nthe relay will answer at address 1 after this download"},
        {"another baud rate",
         {5, 9600},
         5,
         19200,
         question + "\n\nthe relay will talk at 9600 bps; this line stays at 19200 bps"},
        {"both",
         {7, 38400},
         1,
         19200,
         question + "\n\nthe relay will answer at address 7 after this download"
                    "\nthe relay will talk at 38400 bps; this line stays at 19200 bps"},
        {"a line at another rate",
         {1, 19200},
         1,
         9600,
         question + "\n\nthe relay will talk at 19200 bps; this line stays at 9600 bps"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DownloadQuestionText(c.sent, c.address, c.lineBaud), c.text) << c.what;
        EXPECT_EQ(LinkChangeWarnings(c.sent, c.address, c.lineBaud).empty(), c.text == question)
            << c.what;
    }
}

// The page words its question from the record it is about to send and the line's rate.
TEST(DownloadQuestion, ThePageAsksFromItsRecord) {
    const models::ModelDescription& model = models::MzrA01Description();
    ReportFields fields;
    ui::ScriptedUserInterface ui;
    const bool loading = false;
    SettingPageModel page(model, fields, ui, loading);
    page.OnInitDialog();
    page.LoadRecord(SettingsRecord::Initial(model));
    EXPECT_EQ(page.DownloadQuestion(1), kQuestion);
    EXPECT_EQ(
        page.DownloadQuestion(4),
        std::string(kQuestion) + "\n\nthe relay will answer at address 1 after this download");
    page.SetLineBaud(9600);
    EXPECT_NE(page.DownloadQuestion(1).find("this line stays at 9600 bps"), std::string::npos);
}

// Every model has the two settings under the names the shared code looks for, and a batch's
// record for relay N carries N where the block carries the address.
TEST(RelayLinkSettings, EveryModelCarriesItsAddressAndBaudRate) {
    for (const models::ModelDescription* model : models::ModelDescriptions()) {
        SCOPED_TRACE(std::string(model->modelName));
        const SettingsRecord initial = SettingsRecord::Initial(*model);
        const RelayLinkSettings link = LinkSettingsOf(*model, initial);
        ASSERT_TRUE(link.address.has_value());
        ASSERT_TRUE(link.baud.has_value());
        EXPECT_EQ(*link.baud, 19200);
        const auto reg = AddressRegisterOf(*model);
        ASSERT_TRUE(reg.has_value());
        for (const int address : {2, 17, 254}) {
            const SettingsRecord own = WithRelayAddress(*model, initial, address);
            EXPECT_EQ(LinkSettingsOf(*model, own).address, address);
            EXPECT_EQ(EncodeSettings(*model, own)[*reg], address);
            // Nothing else changes.
            EXPECT_EQ(WithRelayAddress(*model, own, *link.address), initial);
        }
    }
}

}  // namespace
}  // namespace mzr::pages
