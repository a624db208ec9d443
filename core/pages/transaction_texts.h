#pragma once

#include <string>
#include <string_view>

#include "ui/user_interface.h"

namespace mzr::pages {

// A message box of the transactions: text, caption and icon exactly as the program has
// always shown them, trailing blanks included (they belong to the texts).
struct MessageText {
    std::string_view text;
    std::string_view caption;
    ui::MessageIcon icon;
};

inline void Show(ui::UserInterface& ui, const MessageText& message) {
    ui.ShowMessage(std::string(message.text), std::string(message.caption), message.icon);
}

using ui::MessageIcon;

// Both pages.
inline constexpr MessageText kDeviceNotMatched{
    "Device type of setting tool and  \n\ndevice not matched!   ", "Fail",
    MessageIcon::kExclamation};

// Setting page.
inline constexpr MessageText kCommunicationFailure{"Communication failure!   ", "Fail",
                                                   MessageIcon::kExclamation};
inline constexpr MessageText kDownloadFailure{"Download failure!   ", "Fail",
                                              MessageIcon::kExclamation};
inline constexpr MessageText kUploadFailure{"Upload failure!   ", "Fail",
                                            MessageIcon::kExclamation};
inline constexpr MessageText kDownloadSuccess{"Download Success!   ", "Success",
                                              MessageIcon::kExclamation};
inline constexpr MessageText kCommunicationError{"Communication error!   ", "Error",
                                                 MessageIcon::kStop};
// A refusal that names its exception: "Communication error!\n\n" + what + "   ", with what
// as "06 : Slave device busy" for the download, or as
// "the relay answered the device check with exception 06 : Slave device busy".
inline constexpr std::string_view kCommunicationErrorHead = "Communication error!\n\n";
inline constexpr std::string_view kDeviceCheckExceptionLead =
    "the relay answered the device check with exception ";
inline constexpr std::string_view kTextEnd = "   ";
// The upload reply could not be taken (ApplyUpload's refusal): the page words the text.
inline constexpr std::string_view kUploadRefusedCaption = "Error";
inline constexpr MessageIcon kUploadRefusedIcon = MessageIcon::kStop;
// No address to send a transaction's request to: the source words the text.
inline constexpr std::string_view kAddressRefusedCaption = "Error";
inline constexpr MessageIcon kAddressRefusedIcon = MessageIcon::kStop;
inline constexpr std::string_view kDownloadQuestion = "정정치를 변경하시겠습니까?";
inline constexpr std::string_view kDownloadQuestionCaption = "DOWNLOAD";

// Status page.
inline constexpr MessageText kLineDisconnected{
    "Machine is not conected!\n\nCommunication line disconnect!   ", "Disconnect",
    MessageIcon::kExclamation};
inline constexpr std::string_view kNotConnected = "Not Connected!   ";
inline constexpr MessageText kRemoteResetDone{"Remote Reset!   ", "Success",
                                              MessageIcon::kExclamation};
inline constexpr MessageText kFaultClearDone{"Fault data cleared!   ", "Success",
                                             MessageIcon::kExclamation};
inline constexpr MessageText kFaultReadFailure{"Read failure!   ", "Read Fault Data",
                                               MessageIcon::kExclamation};
inline constexpr MessageText kRemoteResetFailure{"Remote reset failure!  ", "Remote reset",
                                                 MessageIcon::kExclamation};
inline constexpr MessageText kFaultClearFailure{"Clear failure!   ", "Clear Fault Data",
                                                MessageIcon::kExclamation};

}  // namespace mzr::pages
