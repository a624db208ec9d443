/*
 * Turns the program's messages and questions into modal Qt boxes and the pressed button back into
 * a plain answer. Each call translates its strings, builds a box on the stack over the current
 * parent_ and blocks in exec() until the user closes it. No box outlives its call, so a new parent
 * counts from the next box on.
 */
#include "gui/app/message_box_ui.h"

#include <QMessageBox>
#include <QString>

#include "gui/app/message_box_width.h"
#include "gui/app/translation.h"

namespace mzr::gui {
namespace {

QMessageBox::Icon IconOf(ui::MessageIcon icon) {
    switch (icon) {
        case ui::MessageIcon::kInformation:
            return QMessageBox::Information;
        case ui::MessageIcon::kExclamation:
            return QMessageBox::Warning;
        case ui::MessageIcon::kStop:
            return QMessageBox::Critical;
        case ui::MessageIcon::kQuestion:
            return QMessageBox::Question;
    }
    // An icon value that none of the cases names ends here, and its box shows no icon.
    return QMessageBox::NoIcon;
}

}  // namespace

void MessageBoxUi::ShowMessage(const ui::Message& message) {
    WholeWordMessageBox box(IconOf(message.icon), Tr(message.caption), Tr(message.text),
                            QMessageBox::Ok, parent_);
    if (!message.detail.empty()) {
        box.setInformativeText(Tr(message.detail));
    }
    box.exec();
}

bool MessageBoxUi::AskYesNo(const std::string& text, const std::string& caption) {
    WholeWordMessageBox box(QMessageBox::Question, Tr(caption), Tr(text),
                            QMessageBox::Yes | QMessageBox::No, parent_);
    return box.exec() == QMessageBox::Yes;
}

ui::Answer MessageBoxUi::AskYesNoCancel(const std::string& text, const std::string& caption) {
    WholeWordMessageBox box(QMessageBox::Warning, Tr(caption), Tr(text),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return ui::Answer::kYes;
        case QMessageBox::No:
            return ui::Answer::kNo;
        // Closing the box by Escape lands here too, so dismissing the question is never taken as
        // No.
        default:
            return ui::Answer::kCancel;
    }
}

}  // namespace mzr::gui
