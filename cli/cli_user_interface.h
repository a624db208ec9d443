#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "ui/user_interface.h"

namespace mzr::cli {

// The message box of the window program as one line on stderr: "Caption: text", the trailing
// blanks of the texts trimmed and their blank line turned into a space, so that
// "Communication error!\n\n06 : Slave device busy   " reads
// "Error: Communication error! 06 : Slave device busy". The last message is remembered for
// the result line of a batch; how the transaction ended comes from its outcome.
//
// The download's question is answered by --yes, or from the terminal; without either the
// command refuses before anything is sent, so AskYesNo answers "no" then.
class CliUserInterface final : public ui::UserInterface {
  public:
    struct Answers {
        bool assumeYes = false;    // --yes
        bool canAskInput = false;  // stdin is a terminal
    };

    CliUserInterface(std::istream& in, std::ostream& err, Answers answers);

    using UserInterface::ShowMessage;
    void ShowMessage(const ui::Message& message) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;

    // The last message shown since the last Reset, or empty when none was.
    const std::optional<ui::Message>& LastMessage() const { return last_; }
    // The question was asked and answered "no".
    bool Declined() const { return declined_; }
    void Reset();

    // Another line prefix for the messages of a batch ("address 3: ").
    void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }
    // A "yes" from the terminal answers every later question too (one question for a batch).
    void SetYesForAll(bool yesForAll) { yesForAll_ = yesForAll; }
    // Messages are kept but not printed (a batch prints one result line per address).
    void SetQuiet(bool quiet) { quiet_ = quiet; }

  private:
    std::istream& in_;
    std::ostream& err_;
    Answers answers_;
    std::string prefix_;
    bool quiet_ = false;
    bool yesForAll_ = false;
    std::optional<ui::Message> last_;
    bool declined_ = false;
};

// "Caption: text" with the text on one line, as CliUserInterface prints it.
std::string OneLineMessage(const ui::Message& message);

// "Download Success!   " as "Download Success!": the last message without its caption, the
// result of one relay of several; "not downloaded (the answer was no)" after a no, and "done"
// or "no reply" when no message was shown.
std::string ResultText(const CliUserInterface& ui, int code);

}  // namespace mzr::cli
