#pragma once

#include <QFont>
#include <QString>
#include <span>

class QPagedPaintDevice;

namespace mzr::print {

// One report to put on paper or into a PDF: the text as the Report page shows it, and what
// the header of every page says, the settings file's name and the date it was printed.
struct ReportPrintJob {
    QString text;
    QString fileName;
    QString date;
};

// A4 portrait with 15 mm margins: the page the report is laid out for.
void UseReportPageLayout(QPagedPaintDevice& device);

// Paints the job onto `device` (a QPdfWriter or a QPrinter) in its current page layout:
// a header with the file name and the date, the report's lines in a Korean fixed-pitch face
// (smaller where a line edited wider than the page would be cut), "Page n of N" at the foot.
// Returns the number of pages, 0 when the device could not be painted on.
int PaintReport(QPagedPaintDevice& device, const ReportPrintJob& job);

// Several reports one after the other, each starting on a new page with its own header and
// its own "Page n of N". Returns the number of pages in all, 0 when nothing could be painted.
int PaintReports(QPagedPaintDevice& device, std::span<const ReportPrintJob> jobs);

// The job as a PDF file at `path`, replaced whole or not at all. False, with `error` saying
// why, when it cannot be written.
bool ExportReportPdf(const ReportPrintJob& job, const QString& path, QString& error);

// Several reports into one PDF, each starting on a new page. Nothing is written when a
// character of any of them has no glyph: the message then names that report's file.
bool ExportReportsPdf(std::span<const ReportPrintJob> jobs, const QString& path, QString& error);

// The report's face, on screen and on paper: NanumGothicCoding, the Korean fixed-pitch face,
// from the system's fonts or else from those shipped beside the program (AddShippedFonts);
// the system's fixed-pitch face where neither has it. Needs the QGuiApplication.
QFont ReportFace();
// The face of the printed report at `pointSize`.
QFont ReportPrintFont(qreal pointSize);

// Painting text needs a QGuiApplication; a command-line program makes one here, always on the
// offscreen platform, so that no display is needed.
// False, with `error`, when the process already runs a plain QCoreApplication.
bool EnsureGuiApplication(QString& error);

}  // namespace mzr::print
