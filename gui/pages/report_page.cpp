#include "gui/pages/report_page.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <ctime>

#include "doc/cp949.h"
#include "files/atomic_file.h"
#include "gui/pages/page_surface.h"
#include "gui/pages/report_output.h"
#include "pages/report_builder.h"
#include "pages/report_file.h"
#include "print/report_printer.h"
#include "runtime/local_time.h"

namespace mzr::gui {

CReportPage::CReportPage(const models::ModelDescription& model, const RelayPageContext& context,
                         QWidget* parent)
    : QWidget(parent),
      model_(model),
      reportFields_(context.reportFields),
      session_(context.session) {
    setObjectName(QStringLiteral("reportPage"));
    auto* surface = new PageSurface(true, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(surface);

    editor_ = new QPlainTextEdit(surface);
    editor_->setObjectName(QStringLiteral("reportText"));
    editor_->setFont(ReportFont());
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(surface);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(editor_);
    outputBar_ =
        new ReportOutputBar(*this, model, context.session, context.transaction.ui, surface);
    layout->addWidget(outputBar_);
    connect(editor_, &QPlainTextEdit::textChanged, this, &CReportPage::textChanged);
    connect(outputBar_, &ReportOutputBar::headerChanged, this, &CReportPage::OnSetActive);
}

QFont CReportPage::ReportFont() {
    // The report was laid out in a 15-pixel Korean fixed-pitch face, the one it prints in.
    QFont font = print::ReportFace();
    font.setPixelSize(15);
    return font;
}

void CReportPage::OnSetActive() {
    if (model_.switches.reportPageSetsModelName) {
        reportFields_.modelName = std::string(model_.modelName);
    }
    editor_->setPlainText(QString::fromStdString(
        pages::BuildReport(reportFields_, LocalTimeNow(), session_.reportHeader())));
    outputBar_->ShowHeaderProblem();
}

QString CReportPage::text() const {
    return editor_->toPlainText();
}

bool CReportPage::SaveTo(const QString& path, QString& error) {
    reportFields_.reportText = pages::WithCrlfLineEnds(text().toStdString());
    // Replaced whole or not at all, as a settings file is: a full disk keeps the old report
    // rather than leaving an empty one, and a device or FIFO at the path is refused.
    return platform::SaveFileAtomically(path, doc::Utf8ToCp949(reportFields_.reportText), error);
}

}  // namespace mzr::gui
