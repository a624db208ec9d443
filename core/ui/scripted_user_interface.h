#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ui/user_interface.h"

namespace mzr::ui {

// A user who answers from a queue: every message is recorded, every question takes the next
// scripted answer ("no" once the queue is empty) and is recorded too. Questions with a Cancel
// button take theirs from a queue of their own.
class ScriptedUserInterface final : public UserInterface {
  public:
    using UserInterface::ShowMessage;

    void ShowMessage(const Message& message) override { messages_.push_back(message); }
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    Answer AskYesNoCancel(const std::string& text, const std::string& caption) override;

    void QueueAnswer(bool yes) { answers_.push_back(yes); }
    void QueueAnswer(Answer answer) { threeWayAnswers_.push_back(answer); }

    const std::vector<Message>& messages() const { return messages_; }
    const std::vector<Message>& questions() const { return questions_; }
    void Clear() {
        messages_.clear();
        questions_.clear();
    }

  private:
    std::vector<Message> messages_;
    std::vector<Message> questions_;
    std::deque<bool> answers_;
    std::deque<Answer> threeWayAnswers_;
};

}  // namespace mzr::ui
