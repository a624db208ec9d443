#pragma once

#include <string>

namespace mzr::ui {

// The icons a message box can carry.
enum class MessageIcon { kInformation, kExclamation, kStop, kQuestion };

// A modal message: the text as the program words it, its caption and icon, and optionally a
// detail shown below the text (what exactly went wrong and what to do about it).
struct Message {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::kInformation;
    std::string detail;
};

// The answer to a question with a Cancel button.
enum class Answer { kYes, kNo, kCancel };

// The user as the program talks to them. The window program answers with message boxes; a
// test answers from a script, so that nothing ever waits for a click.
class UserInterface {
  public:
    virtual ~UserInterface() = default;

    virtual void ShowMessage(const Message& message) = 0;
    // True for "yes".
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
    // Yes, No or Cancel, as the framework asks before a modified document is given up. A user
    // who cannot cancel (a script without a terminal) answers as AskYesNo does.
    virtual Answer AskYesNoCancel(const std::string& text, const std::string& caption) {
        return AskYesNo(text, caption) ? Answer::kYes : Answer::kNo;
    }

    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
        ShowMessage(Message{text, caption, icon, {}});
    }
};

}  // namespace mzr::ui
