#pragma once

#include "ui/user_interface.h"

class QWidget;

namespace mzr::gui {

// The user as a message box: modal over the main window, with the program's text, caption and
// icon, and the detail (if any) below the text.
class MessageBoxUi final : public ui::UserInterface {
  public:
    using ui::UserInterface::ShowMessage;

    // `parent` may change later (the main window exists after the user interface).
    explicit MessageBoxUi(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    void ShowMessage(const ui::Message& message) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    ui::Answer AskYesNoCancel(const std::string& text, const std::string& caption) override;

  private:
    QWidget* parent_;
};

}  // namespace mzr::gui
