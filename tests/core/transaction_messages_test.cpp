/*
 * Pins the message box that closes each kind of transaction end. One test walks a table of
 * outcomes and compares the text, caption and icon that MessageFor returns for each; the other
 * lists the outcomes for which it must return nothing. Outcomes come straight from
 * TransactionOutcome's factory functions, so no link, clock or relay takes part and a failure
 * points at the mapping itself. The two tests share no state.
 */
#include "pages/transaction_messages.h"

#include <gtest/gtest.h>

#include <string_view>

namespace mzr::pages {
namespace {

using ui::MessageIcon;
using O = TransactionOutcome;
using S = TransactionStep;

// Every message box that ends a transaction, with its text exactly as the program has always
// shown it (the trailing blanks belong to it), its caption and its icon.
TEST(TransactionMessages, EachOutcomeHasItsTextCaptionAndIcon) {
    // The views point at string literals, which live as long as the program, so the table needs no
    // copies.
    struct Case {
        TransactionOutcome outcome;
        std::string_view text;
        std::string_view caption;
        MessageIcon icon;
    };
    // The step decides as much as the exception code does. Code 6 names the busy slave after a
    // download but gives only the general text after an upload, and code 4 on a remote reset or
    // fault clear reads just like no reply. A refused device check prints its code as two hex
    // digits: 11 becomes 0B, and 0x42, which has no known name, becomes 42 with "Unknown
    // exception".
    const Case cases[] = {
        {O::Success(S::kDownload), "Download Success!   ", "Success", MessageIcon::kExclamation},
        {O::Success(S::kRemoteReset), "Remote Reset!   ", "Success", MessageIcon::kExclamation},
        {O::Success(S::kFaultClear), "Fault data cleared!   ", "Success",
         MessageIcon::kExclamation},
        {O::NoReply(S::kDeviceCheck), "Communication failure!   ", "Fail",
         MessageIcon::kExclamation},
        {O::NoReply(S::kDownload), "Download failure!   ", "Fail", MessageIcon::kExclamation},
        {O::NoReply(S::kUpload), "Upload failure!   ", "Fail", MessageIcon::kExclamation},
        {O::NoReply(S::kStatusCheck),
         "Machine is not conected!\n\nCommunication line disconnect!   ", "Disconnect",
         MessageIcon::kExclamation},
        {O::NoReply(S::kPoll), "Machine is not conected!\n\nCommunication line disconnect!   ",
         "Disconnect", MessageIcon::kExclamation},
        {O::NoReply(S::kFaultRead), "Read failure!   ", "Read Fault Data",
         MessageIcon::kExclamation},
        {O::NoReply(S::kRemoteReset), "Remote reset failure!  ", "Remote reset",
         MessageIcon::kExclamation},
        {O::NoReply(S::kFaultClear), "Clear failure!   ", "Clear Fault Data",
         MessageIcon::kExclamation},
        {O::OtherModel(S::kDeviceCheck),
         "Device type of setting tool and  \n\ndevice not matched!   ", "Fail",
         MessageIcon::kExclamation},
        {O::OtherModel(S::kStatusCheck),
         "Device type of setting tool and  \n\ndevice not matched!   ", "Fail",
         MessageIcon::kExclamation},
        {O::ExceptionReply(S::kDownload, 6), "Communication error!\n\n06 : Slave device busy   ",
         "Error", MessageIcon::kStop},
        {O::ExceptionReply(S::kDownload, 2), "Communication error!   ", "Error",
         MessageIcon::kStop},
        {O::ExceptionReply(S::kUpload, 6), "Communication error!   ", "Error", MessageIcon::kStop},
        {O::ExceptionReply(S::kRemoteReset, 4), "Remote reset failure!  ", "Remote reset",
         MessageIcon::kExclamation},
        {O::ExceptionReply(S::kFaultClear, 4), "Clear failure!   ", "Clear Fault Data",
         MessageIcon::kExclamation},
        {O::DeviceCheckRefused(S::kDeviceCheck, 11),
         "Communication error!\n\nthe relay answered the device check with exception 0B : Gateway "
         "target device failed to respond   ",
         "Error", MessageIcon::kStop},
        {O::DeviceCheckRefused(S::kStatusCheck, 0x42),
         "Communication error!\n\nthe relay answered the device check with exception 42 : Unknown "
         "exception   ",
         "Error", MessageIcon::kStop},
        {O::UploadRefused("tocrCurve: index 9 is not in its list"),
         "tocrCurve: index 9 is not in its list", "Error", MessageIcon::kStop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto message = MessageFor(c.outcome);
        // The lines below dereference the optional, so an empty one must end the test here.
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->text, c.text);
        EXPECT_EQ(message->caption, c.caption);
        EXPECT_EQ(message->icon, c.icon);
    }
}

TEST(TransactionMessages, SilentEndsHaveNoMessage) {
    // The same upload and fault read steps do have a message when no reply comes; only their
    // success is silent.
    for (const TransactionOutcome& outcome :
         {O::Success(S::kUpload), O::Success(S::kFaultRead), O::Declined()}) {
        EXPECT_FALSE(MessageFor(outcome).has_value());
    }
}

}  // namespace
}  // namespace mzr::pages
