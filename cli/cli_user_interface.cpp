/*
 * Turns messages and questions into single lines on a stream and keeps what is needed to sum up
 * one relay's result. ShowMessage stores the message and AskYesNo a refusal; ResultText reads
 * both, the refusal first. They last until Reset, so without it between relays an earlier result
 * carries over.
 */
#include "cli_user_interface.h"

#include <istream>
#include <ostream>
#include <string_view>

#include "run.h"

namespace mzr::cli {
namespace {

std::string TrimTrailingBlanks(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace

std::string OneLineMessage(const ui::Message& message) {
    std::string line;
    std::string_view rest = message.text;
    // The texts break their line with a blank line ("...and  \n\ndevice not matched!   ").
    while (!rest.empty()) {
        // With no newline left, npos makes substr take the whole rest. "a  \n\nb" splits into "a",
        // "" and "b"; the empty part is skipped, giving "a b".
        const auto newline = rest.find('\n');
        const std::string part = TrimTrailingBlanks(rest.substr(0, newline));
        if (!part.empty()) {
            line += (line.empty() ? "" : " ") + part;
        }
        rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    }
    std::string text = message.caption.empty() ? line : message.caption + ": " + line;
    if (!message.detail.empty()) {
        text += " (" + TrimTrailingBlanks(message.detail) + ")";
    }
    return text;
}

CliUserInterface::CliUserInterface(std::istream& in, std::ostream& err, Answers answers)
    : in_(in), err_(err), answers_(answers) {}

void CliUserInterface::ShowMessage(const ui::Message& message) {
    // Stored before the quiet check, since ResultText needs it even when nothing is printed.
    last_ = message;
    if (!quiet_) {
        err_ << prefix_ << OneLineMessage(message) << "\n";
        err_.flush();
    }
}

bool CliUserInterface::AskYesNo(const std::string& text, const std::string& caption) {
    if (answers_.assumeYes) {
        return true;
    }
    if (!answers_.canAskInput) {
        declined_ = true;
        return false;
    }
    err_ << prefix_ << caption << ": " << TrimTrailingBlanks(text) << " [y/N] ";
    err_.flush();
    std::string answer;
    // At end of input the answer stays empty, which counts as no.
    std::getline(in_, answer);
    const bool yes = answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
    declined_ = !yes;
    // Reset does not undo this; a no is not carried over, so the next question is asked again.
    if (yes && yesForAll_) {
        answers_.assumeYes = true;
    }
    return yes;
}

void CliUserInterface::Reset() {
    last_.reset();
    declined_ = false;
}

std::string ResultText(const CliUserInterface& ui, int code) {
    if (ui.Declined()) {
        return "not downloaded (the answer was no)";
    }
    if (!ui.LastMessage()) {
        return code == kExitOk ? "done" : "no reply";
    }
    // A copy, so that dropping the caption leaves the stored message whole.
    ui::Message message = *ui.LastMessage();
    message.caption.clear();
    return OneLineMessage(message);
}

}  // namespace mzr::cli
