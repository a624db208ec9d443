/*
 * Answers yes/no questions from a prepared queue, recording each question first; once the queue is
 * empty the answer is no.
 */
#include "app/scripted_user_interface.h"

namespace mzr::app {

bool ScriptedUserInterface::AskYesNo(const std::string& text, const std::string& caption) {
    questions_.push_back(Message{text, caption, MessageIcon::kQuestion, {}});
    if (answers_.empty()) {
        return false;
    }
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

}  // namespace mzr::app
