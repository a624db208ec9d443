// The Report page's "Print..." and "Export PDF...": the shown text, the user's edits included,
// read back from the PDF with pdftotext; the suggested name; Cancel; a file that cannot be
// written; and printing, through a print dialog that chooses a PDF printer.
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include "gui/app/dlg_relay_sel.h"
#include "gui/app/main_frame.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/report_output.h"
#include "gui/pages/report_page.h"
#include "gui_fixture.h"
#include "support/pdf_text.h"

namespace mzr::gui {
namespace {

// Drives the Report page's output bar by clicking its buttons, with callbacks put in place of the
// file chooser and the print dialog. The fixture picks relay type 1, names the document, opens the
// Report page and adds a Korean line, so each test starts from text the user has edited. A test
// installs its callback before the click, then reads the resulting PDF back and compares it with
// the page's text. Failures are looked for in the messages that the scripted `ui_` has collected.
class ReportOutputTest : public GuiFixture {
  protected:
    void SetUp() override {
        frame_ = std::make_unique<CMainFrame>(session_, settings_, ui_, comm_);
        frame_->SetDialogRunner([](QDialog& dialog) {
            auto& selection = dynamic_cast<CDlgRelaySel&>(dialog);
            selection.radioButton(1)->click();
            selection.accept();
            return selection.result();
        });
        ASSERT_EQ(frame_->SelectRelay(), 1);
        // The title shows up twice later: the suggested file name becomes "MZR-A01 feeder 3.pdf",
        // with ".mzr" dropped, and the PDF's text holds "feeder 3.mzr" in full.
        session_.SetDocumentTitle("feeder 3.mzr");
        frame_->relayView()->sheet()->setCurrentIndex(2);
        Report().editor()->appendPlainText(QStringLiteral("시험 완료: 현장 확인"));
    }

    CReportPage& Report() { return *frame_->relayView()->reportPage(); }
    ReportOutputBar& Bar() { return *Report().outputBar(); }
    // Finds the button by its Qt object name. A failed ASSERT here returns from this helper alone;
    // the calling test runs on, marked as failed.
    void Click(const char* button) {
        QPushButton* found = Bar().findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(found, nullptr) << button;
        found->click();
    }
    QString PathOf(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }

    std::unique_ptr<CMainFrame> frame_;
};

TEST_F(ReportOutputTest, ExportPdfWritesTheShownTextUnderTheSuggestedName) {
    QString suggested;
    const QString pdf = PathOf("export.pdf");
    Bar().SetPdfFileChooser([&](const QString& name) {
        suggested = name;
        return pdf;
    });
    Click("reportExportPdf");
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_EQ(suggested, QStringLiteral("MZR-A01 feeder 3.pdf"));
    const QString text = test::PdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    // An empty result means that no line of the page's text is missing from the PDF.
    EXPECT_EQ(test::FirstLineMissing(text, Report().text()), QString()) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("시험 완료: 현장 확인")));
    EXPECT_TRUE(text.contains(QStringLiteral("feeder 3.mzr")));
}

TEST_F(ReportOutputTest, CancelWritesNothingAndAFailureIsShown) {
    // An empty path is how the chooser reports Cancel.
    Bar().SetPdfFileChooser([](const QString&) { return QString(); });
    Click("reportExportPdf");
    EXPECT_TRUE(ui_.messages().empty());

    Bar().SetPdfFileChooser([&](const QString&) { return PathOf("no-such-folder/r.pdf"); });
    Click("reportExportPdf");
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Report PDF could not be saved!   ");
    EXPECT_EQ(ui_.messages()[0].caption, "Export PDF");
    EXPECT_NE(ui_.messages()[0].detail.find("no-such-folder"), std::string::npos);
}

TEST_F(ReportOutputTest, PrintPutsTheShownTextOnA4PagesOfTheChosenPrinter) {
    const QString pdf = PathOf("printed.pdf");
    QPageLayout offered;
    Bar().SetPrintDialogRunner([&](QPrinter& printer) {
        // Taken before the callback changes the printer, so the checks below see the layout the
        // dialog was handed.
        offered = printer.pageLayout();
        // The user picks the "print to file" printer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    Click("reportPrint");
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_EQ(offered.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(offered.orientation(), QPageLayout::Portrait);
    const QString text = test::PdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(test::FirstLineMissing(text, Report().text()), QString()) << text.toStdString();

    // A print dialog closed with Cancel prints nothing.
    QFile::remove(pdf);
    // The printer is still given a valid PDF target, so a missing file shows that the false result
    // stopped the printing.
    Bar().SetPrintDialogRunner([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return false;
    });
    Click("reportPrint");
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace mzr::gui
