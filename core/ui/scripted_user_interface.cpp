/*
 * Takes scripted answers from the front of two separate queues. Each question is recorded before
 * its queue is checked, so one that finds no answer left still shows up in questions().
 */
#include "ui/scripted_user_interface.h"

namespace mzr::ui {

bool ScriptedUserInterface::AskYesNo(const std::string& text, const std::string& caption) {
    questions_.push_back(Message{text, caption, MessageIcon::kQuestion, {}});
    if (answers_.empty()) {
        return false;
    }
    const bool yes = answers_.front();
    answers_.pop_front();
    return yes;
}

Answer ScriptedUserInterface::AskYesNoCancel(const std::string& text, const std::string& caption) {
    questions_.push_back(Message{text, caption, MessageIcon::kExclamation, {}});
    if (threeWayAnswers_.empty()) {
        // An empty queue gives No, so Cancel has to be queued explicitly.
        return Answer::kNo;
    }
    const Answer answer = threeWayAnswers_.front();
    threeWayAnswers_.pop_front();
    return answer;
}

}  // namespace mzr::ui
