#include "gui/app/message_box_ui.h"

#include <QMessageBox>
#include <QString>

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
    return QMessageBox::NoIcon;
}

}  // namespace

void MessageBoxUi::ShowMessage(const ui::Message& message) {
    QMessageBox box(IconOf(message.icon), QString::fromStdString(message.caption),
                    QString::fromStdString(message.text), QMessageBox::Ok, parent_);
    if (!message.detail.empty()) {
        box.setInformativeText(QString::fromStdString(message.detail));
    }
    box.exec();
}

bool MessageBoxUi::AskYesNo(const std::string& text, const std::string& caption) {
    return QMessageBox::question(parent_, QString::fromStdString(caption),
                                 QString::fromStdString(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

ui::Answer MessageBoxUi::AskYesNoCancel(const std::string& text, const std::string& caption) {
    const auto button = QMessageBox::warning(
        parent_, QString::fromStdString(caption), QString::fromStdString(text),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    switch (button) {
        case QMessageBox::Yes:
            return ui::Answer::kYes;
        case QMessageBox::No:
            return ui::Answer::kNo;
        default:
            return ui::Answer::kCancel;
    }
}

}  // namespace mzr::gui
