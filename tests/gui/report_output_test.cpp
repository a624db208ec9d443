// The Report page's "Print..." and "Export PDF...": the shown text, the user's edits included,
// read back from the PDF with pdftotext; the suggested name; Cancel; a file that cannot be
// written; and printing, through a print dialog that chooses a PDF printer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "gui/app/dlg_relay_sel.h"
#include "gui/app/main_frame.h"
#include "gui/app/report_batch.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/report_output.h"
#include "gui/pages/report_page.h"
#include "gui_fixture.h"
#include "print/report_printer.h"
#include "support/pdf_text.h"

namespace mzr::gui {
namespace {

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
        ASSERT_TRUE(frame_->session().SelectRelay());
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

// The number of pages `pdf` has, as poppler's pdfinfo counts them; 0 when it cannot.
int PdfPages(const QString& pdf) {
    const QString info = test::PopplerOutput(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The preview opens on the pages the report takes on paper, painted by the print path; it is
// opened without blocking and looked at, and printing from it is the print path's.
TEST_F(ReportOutputTest, PrintPreviewShowsThePagesOfTheShownText) {
    for (int i = 1; i <= 80; ++i) {
        Report().editor()->appendPlainText(QStringLiteral("     Note %1 : checked").arg(i));
    }
    // What the same text takes on A4 in a PDF.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    print::UseReportPageLayout(writer);
    const int pages = print::PaintReport(
        writer, {Report().text(), QStringLiteral("feeder 3.mzr"), QStringLiteral("today")});
    ASSERT_GE(pages, 2);

    int shown = -1;
    QString title;
    Bar().SetPreviewRunner([&](QPrintPreviewDialog& dialog) {
        dialog.open();
        QApplication::processEvents();
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        preview->updatePreview();
        shown = preview->pageCount();
        title = dialog.windowTitle();
        dialog.close();
    });
    Click("reportPreview");
    EXPECT_EQ(shown, pages);
    EXPECT_TRUE(title.contains(QStringLiteral("MZR-A01 feeder 3.pdf"))) << title.toStdString();
    EXPECT_TRUE(ui_.messages().empty());
}

// File > "Export PDF of several files...": each file's report from a new page of one PDF, the
// header kept beside a file on its pages; a file that does not read stops it with its reason.
TEST_F(ReportOutputTest, SeveralFilesReportsGoIntoOnePdfOrOnePrintRun) {
    const QString p01 = PathOf("feeder 1.mzr");
    const QString a01 = PathOf("feeder 2.mzr");
    ASSERT_TRUE(QFile::copy(QStringLiteral(MZR_TEST_DATA_DIR "/mzr-p01.mzr"), p01));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MZR_TEST_DATA_DIR "/mzr-a01.mzr"), a01));
    QFile header(a01 + QStringLiteral(".header"));
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    header.write("bay = Feeder 2\nsignature = Witnessed by\n");
    header.close();

    ReportBatch& batch = frame_->transfers().reportBatch();
    QStringList files = {p01, a01};
    batch.SetFilesChooser([&](const QString&) { return files; });
    QString suggested;
    const QString pdf = PathOf("bay.pdf");
    batch.SetPdfFileChooser([&](const QString& name) {
        suggested = name;
        return pdf;
    });
    ASSERT_TRUE(frame_->action(app::CommandId::kExportReportsPdf)->isEnabled());
    frame_->action(app::CommandId::kExportReportsPdf)->trigger();
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_EQ(suggested, PathOf("reports.pdf")) << "beside the first file";
    EXPECT_EQ(PdfPages(pdf), 3) << "two pages of MZR-P01, one of MZR-A01";
    const QString text = test::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("feeder 1.mzr")));
    EXPECT_TRUE(test::Simplified(text).contains(QStringLiteral("Bay : Feeder 2")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Witnessed by")));

    // Printing: one print run of the same pages.
    const QString printed = PathOf("printed.pdf");
    batch.SetPrintDialogRunner([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    frame_->action(app::CommandId::kPrintReports)->trigger();
    EXPECT_EQ(PdfPages(printed), 3);

    // A file that holds no model's settings: its reason, and no PDF.
    QFile::remove(pdf);
    files = {a01, QStringLiteral(MZR_TEST_DATA_DIR "/no-model.mzr")};
    frame_->action(app::CommandId::kExportReportsPdf)->trigger();
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_NE(ui_.messages()[0].detail.find("no-model.mzr"), std::string::npos)
        << ui_.messages()[0].detail;
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace mzr::gui
