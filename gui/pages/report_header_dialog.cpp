/*
 * Turns a ReportHeader into editable fields and back. The constructor copies the header's texts
 * into widgets and keeps no reference to it; Header reads the widgets into a new value at each
 * call. OK and Cancel only set the dialog's result and Header does not look at it, so the caller
 * must check the result before using what Header returns.
 */
#include "gui/pages/report_header_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace mzr::gui {
namespace {

QLineEdit* FieldEdit(const std::string& text, const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(QString::fromStdString(text), parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

std::string TextOf(const QLineEdit* edit) {
    return edit->text().trimmed().toStdString();
}

}  // namespace

ReportHeaderDialog::ReportHeaderDialog(const pages::ReportHeader& header, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("reportHeaderDialog"));
    setWindowTitle(QStringLiteral("Report header"));
    substation_ = FieldEdit(header.substation, "headerSubstation", this);
    bay_ = FieldEdit(header.bay, "headerBay", this);
    relayName_ = FieldEdit(header.relayName, "headerRelayName", this);
    engineer_ = FieldEdit(header.engineer, "headerEngineer", this);
    date_ = FieldEdit(header.date, "headerDate", this);
    // A placeholder is not part of the text: with the field left empty, Header returns an empty
    // date, not these words.
    date_->setPlaceholderText(QStringLiteral("the day of the test"));
    QStringList roles;
    for (const std::string& role : header.signatures) {
        roles << QString::fromStdString(role);
    }
    signatures_ = new QPlainTextEdit(roles.join(QLatin1Char('\n')), this);
    signatures_->setObjectName(QStringLiteral("headerSignatures"));
    signatures_->setPlaceholderText(QStringLiteral("Tested by\nWitnessed by"));
    // Tab moves on to the next control instead of being typed into a role, so the keyboard can
    // leave this box.
    signatures_->setTabChangesFocus(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Substation:"), substation_);
    form->addRow(QStringLiteral("&Bay:"), bay_);
    form->addRow(QStringLiteral("&Relay name:"), relayName_);
    form->addRow(QStringLiteral("&Engineer:"), engineer_);
    form->addRow(QStringLiteral("&Date:"), date_);
    // The mnemonic is g because Alt+S already belongs to Substation.
    form->addRow(QStringLiteral("Si&gnatures\n(one role a line):"), signatures_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

pages::ReportHeader ReportHeaderDialog::Header() const {
    pages::ReportHeader header;
    header.substation = TextOf(substation_);
    header.bay = TextOf(bay_);
    header.relayName = TextOf(relayName_);
    header.engineer = TextOf(engineer_);
    header.date = TextOf(date_);
    for (const QString& line : signatures_->toPlainText().split(QLatin1Char('\n'))) {
        // Lines that are blank after trimming are dropped: "Tested by", "" and " Witnessed by"
        // give two roles, in the order typed.
        if (const QString role = line.trimmed(); !role.isEmpty()) {
            header.signatures.push_back(role.toStdString());
        }
    }
    return header;
}

}  // namespace mzr::gui
