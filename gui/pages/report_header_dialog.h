#pragma once

#include <QDialog>

#include "pages/report_header.h"

class QLineEdit;
class QPlainTextEdit;

namespace mzr::gui {

// "Report header...": the commissioning header of the document's report, one line per field
// and the roles that sign one to a line.
class ReportHeaderDialog : public QDialog {
    Q_OBJECT

  public:
    explicit ReportHeaderDialog(const pages::ReportHeader& header, QWidget* parent = nullptr);

    // What the fields hold now, each without the blanks around it; empty roles left out.
    pages::ReportHeader Header() const;

    QLineEdit* substationEdit() const { return substation_; }
    QLineEdit* bayEdit() const { return bay_; }
    QLineEdit* relayNameEdit() const { return relayName_; }
    QLineEdit* engineerEdit() const { return engineer_; }
    QLineEdit* dateEdit() const { return date_; }
    QPlainTextEdit* signaturesEdit() const { return signatures_; }

  private:
    QLineEdit* substation_ = nullptr;
    QLineEdit* bay_ = nullptr;
    QLineEdit* relayName_ = nullptr;
    QLineEdit* engineer_ = nullptr;
    QLineEdit* date_ = nullptr;
    QPlainTextEdit* signatures_ = nullptr;
};

}  // namespace mzr::gui
