#pragma once

#include <QString>
#include <QWidget>

#include "gui/pages/relay_page_context.h"
#include "models/model_description.h"
#include "pages/report_fields.h"

class QPlainTextEdit;

namespace mzr::gui {

class ReportOutputBar;

// The Report page: the report in a text box that the user may edit, in a fixed-pitch font so
// that the colons line up. Becoming active rebuilds the report from the report fields.
class CReportPage : public QWidget {
    Q_OBJECT

  public:
    CReportPage(const models::ModelDescription& model, const RelayPageContext& context,
                QWidget* parent = nullptr);

    // The model name into the report fields (where the model says so), then the new report.
    void OnSetActive();

    QPlainTextEdit* editor() const { return editor_; }
    // "Print..." and "Export PDF..." under the text.
    ReportOutputBar* outputBar() const { return outputBar_; }
    // What the box shows now, the user's edits included.
    QString text() const;
    // The shown text becomes the report text and is written to `path` with "\r\n" line ends in
    // CP949, atomically. False, with `error` saying why ("cannot write PATH: No space left on
    // device"), when the file cannot be written; an old file is then unchanged.
    bool SaveTo(const QString& path, QString& error);

    // The face the report is shown in: a Korean fixed-pitch face where one is installed.
    static QFont ReportFont();

  signals:
    // The text changed, by the user or by a new report.
    void textChanged();

  private:
    const models::ModelDescription& model_;
    pages::ReportFields& reportFields_;
    const app::Session& session_;
    QPlainTextEdit* editor_ = nullptr;
    ReportOutputBar* outputBar_ = nullptr;
};

}  // namespace mzr::gui
