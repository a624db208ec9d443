#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "support/event_wait.h"
#include "ui/user_interface.h"

namespace mzr::test {

// A user in front of real message boxes: every message and question is modal, so the event
// loop runs on while it is up (frames are delivered, timers tick) until the user has read it
// for `readFor` and answers from the script ("no" once the queue is empty). This is where a
// reply that comes in while the download's question is up shows what it does.
class ModalUserInterface final : public ui::UserInterface {
  public:
    using ui::UserInterface::ShowMessage;

    explicit ModalUserInterface(std::chrono::milliseconds readFor) : readFor_(readFor) {}

    void ShowMessage(const ui::Message& message) override {
        messages_.push_back(message);
        RunEventsFor(readFor_);
    }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        questions_.push_back(ui::Message{text, caption, ui::MessageIcon::kQuestion, {}});
        RunEventsFor(readFor_);
        if (answers_.empty()) {
            return false;
        }
        const bool yes = answers_.front();
        answers_.pop_front();
        return yes;
    }

    void QueueAnswer(bool yes) { answers_.push_back(yes); }
    // The answers not asked for are forgotten.
    void ForgetAnswers() { answers_.clear(); }

    const std::vector<ui::Message>& messages() const { return messages_; }
    const std::vector<ui::Message>& questions() const { return questions_; }

  private:
    std::chrono::milliseconds readFor_;
    std::vector<ui::Message> messages_;
    std::vector<ui::Message> questions_;
    std::deque<bool> answers_;
};

}  // namespace mzr::test
