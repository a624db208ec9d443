#include "print/report_printer.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "files/atomic_file.h"
#include "pages/report_print.h"
#include "print/shipped_fonts.h"

namespace mzr::print {
namespace {

// 10 pt fixed pitch puts 85 characters on the 180 mm of an A4 line: the 66 of the report's
// rules with room for the longer value lines. Narrower than 6 pt is no longer readable.
constexpr qreal kBodyPointSize = 10.0;
constexpr qreal kSmallestPointSize = 6.0;
constexpr qreal kHeaderPointSize = 9.0;
constexpr double kMarginMm = 15.0;
constexpr const char* kReportFace = "NanumGothicCoding";

QFont BodyFontFitting(const std::vector<QString>& lines, qreal width, QPaintDevice& device) {
    QFont font = ReportPrintFont(kBodyPointSize);
    qreal widest = 0;
    const QFontMetricsF metrics(font, &device);
    for (const QString& line : lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    if (widest > width) {
        font.setPointSizeF(std::max(kSmallestPointSize, kBodyPointSize * width / widest));
    }
    return font;
}

// Draws the line word by word at the columns its blanks put them in. A run drawn whole keeps
// no glyph for a blank in the PDF, so a text extractor (and a reader's copy and paste) would
// join "Fault Count" into "FaultCount"; separate words are separated by their gaps.
void DrawLineByWords(QPainter& painter, const QFontMetricsF& metrics, QPointF origin,
                     const QString& line) {
    qsizetype start = 0;
    while (start < line.size()) {
        while (start < line.size() && line[start] == QLatin1Char(' ')) {
            ++start;
        }
        qsizetype end = start;
        while (end < line.size() && line[end] != QLatin1Char(' ')) {
            ++end;
        }
        if (end > start) {
            painter.drawText(origin + QPointF(metrics.horizontalAdvance(line.left(start)), 0),
                             line.mid(start, end - start));
        }
        start = end;
    }
}

// The first character of the page's texts that neither the report's face nor any face Qt
// falls back to can show, with where it is; empty when every one shows. Without such a font
// Qt paints each character as an empty box and the PDF still comes out, which would pass for
// a report. Blanks, line ends and the characters that draw nothing need no glyph.
QString FirstCharacterWithoutGlyph(const ReportPrintJob& job) {
    const QFontMetrics metrics(ReportPrintFont(kBodyPointSize));
    const QString foot = QString::fromStdString(pages::PageNumberText(1, 1));
    const std::array<std::pair<const QString*, QString>, 4> texts = {{
        {&job.text, QStringLiteral("line %1 of the report")},
        {&job.fileName, QStringLiteral("the file name in the header")},
        {&job.date, QStringLiteral("the date in the header")},
        {&foot, QStringLiteral("the page number")},
    }};
    std::set<char32_t> checked;
    for (const auto& [text, place] : texts) {
        int line = 1;
        for (const char32_t character : text->toUcs4()) {
            if (character == U'\n') {
                ++line;
            }
            const QChar::Category category = QChar::category(character);
            if (QChar::isSpace(character) || category == QChar::Other_Control ||
                category == QChar::Other_Format || !checked.insert(character).second) {
                continue;
            }
            if (!metrics.inFontUcs4(character)) {
                return QStringLiteral("\"%1\" (U+%2) of %3")
                    .arg(QString::fromUcs4(&character, 1),
                         QString::number(character, 16).toUpper().rightJustified(4, u'0'),
                         text == &job.text ? place.arg(line) : place);
            }
        }
    }
    return {};
}

}  // namespace

QFont ReportFace() {
    const QString korean = QString::fromLatin1(kReportFace);
    if (!QFontDatabase::hasFamily(korean)) {
        AddShippedFonts();
    }
    QFont font = QFontDatabase::hasFamily(korean)
                     ? QFont(korean)
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QFont ReportPrintFont(qreal pointSize) {
    // The Report page's face, so that paper shows the columns the screen shows.
    QFont font = ReportFace();
    font.setPointSizeF(pointSize);
    return font;
}

void UseReportPageLayout(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
}

namespace {

// Paints one report from the device's current page on, each page numbered within the report.
// False when a new page cannot be had.
bool PaintOneReport(QPainter& painter, QPagedPaintDevice& device, const ReportPrintJob& job,
                    int& pagesPainted) {
    std::vector<QString> lines;
    for (const std::string& line : pages::ReportLines(job.text.toStdString())) {
        lines.push_back(QString::fromStdString(line));
    }

    // The painter's origin is the top left corner of the printable area; the device's size is
    // that area's, in device pixels.
    const QSizeF area(device.width(), device.height());
    const QFont headerFont = ReportPrintFont(kHeaderPointSize);
    const QFontMetricsF headerMetrics(headerFont, &device);
    const QFont bodyFont = BodyFontFitting(lines, area.width(), device);
    const QFontMetricsF bodyMetrics(bodyFont, &device);

    const qreal headerHeight = headerMetrics.height() * 2.0;
    const qreal footerHeight = headerMetrics.height() * 2.0;
    const qreal bodyHeight = area.height() - headerHeight - footerHeight;
    const auto linesPerPage =
        static_cast<std::size_t>(std::max(1.0, std::floor(bodyHeight / bodyMetrics.lineSpacing())));
    const std::size_t pageCount =
        std::max<std::size_t>(1, (lines.size() + linesPerPage - 1) / linesPerPage);

    for (std::size_t page = 0; page < pageCount; ++page) {
        if (pagesPainted > 0 && !device.newPage()) {
            return false;
        }
        ++pagesPainted;
        painter.setFont(headerFont);
        const qreal headerBaseline = headerMetrics.ascent();
        DrawLineByWords(painter, headerMetrics, QPointF(0, headerBaseline), job.fileName);
        DrawLineByWords(
            painter, headerMetrics,
            QPointF(area.width() - headerMetrics.horizontalAdvance(job.date), headerBaseline),
            job.date);
        const qreal ruleY = headerMetrics.height() * 1.3;
        painter.drawLine(QPointF(0, ruleY), QPointF(area.width(), ruleY));

        painter.setFont(bodyFont);
        qreal baseline = headerHeight + bodyMetrics.ascent();
        const std::size_t first = page * linesPerPage;
        const std::size_t last = std::min(lines.size(), first + linesPerPage);
        for (std::size_t i = first; i < last; ++i) {
            DrawLineByWords(painter, bodyMetrics, QPointF(0, baseline), lines[i]);
            baseline += bodyMetrics.lineSpacing();
        }

        painter.setFont(headerFont);
        const QString pageNumber = QString::fromStdString(
            pages::PageNumberText(static_cast<int>(page) + 1, static_cast<int>(pageCount)));
        DrawLineByWords(painter, headerMetrics,
                        QPointF((area.width() - headerMetrics.horizontalAdvance(pageNumber)) / 2,
                                area.height() - headerMetrics.descent()),
                        pageNumber);
    }
    return true;
}

// The first character no font shows, in any of the reports; with several, which report.
QString FirstUnprintableCharacter(std::span<const ReportPrintJob> jobs) {
    for (const ReportPrintJob& job : jobs) {
        if (QString missing = FirstCharacterWithoutGlyph(job); !missing.isEmpty()) {
            return jobs.size() > 1
                       ? QStringLiteral("%1 in the report of %2").arg(missing, job.fileName)
                       : missing;
        }
    }
    return {};
}

}  // namespace

int PaintReport(QPagedPaintDevice& device, const ReportPrintJob& job) {
    return PaintReports(device, std::span<const ReportPrintJob>(&job, 1));
}

int PaintReports(QPagedPaintDevice& device, std::span<const ReportPrintJob> jobs) {
    QPainter painter;
    if (jobs.empty() || !painter.begin(&device)) {
        return 0;
    }
    int pagesPainted = 0;
    for (const ReportPrintJob& job : jobs) {
        if (!PaintOneReport(painter, device, job, pagesPainted)) {
            return 0;
        }
    }
    painter.end();
    return pagesPainted;
}

bool ExportReportPdf(const ReportPrintJob& job, const QString& path, QString& error) {
    return ExportReportsPdf(std::span<const ReportPrintJob>(&job, 1), path, error);
}

bool ExportReportsPdf(std::span<const ReportPrintJob> jobs, const QString& path, QString& error) {
    if (jobs.empty()) {
        error = QStringLiteral("no report to put into %1").arg(path);
        return false;
    }
    if (const QString missing = FirstUnprintableCharacter(jobs); !missing.isEmpty()) {
        error = QStringLiteral(
                    "no installed font can show %1; the report is set in %2 "
                    "(the Korean fixed-pitch face), and %3 was not written")
                    .arg(missing, QString::fromLatin1(kReportFace), path);
        return false;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Set MZR Series"));
        writer.setTitle(jobs.size() == 1 ? jobs.front().fileName
                                         : QStringLiteral("Reports of %1 files").arg(jobs.size()));
        UseReportPageLayout(writer);
        if (PaintReports(writer, jobs) == 0) {
            error = QStringLiteral("cannot make the PDF of %1").arg(path);
            return false;
        }
    }
    const QByteArray& bytes = buffer.data();
    // Written whole into memory first, then saved as a settings file is: a full disk keeps an
    // old PDF rather than leaving half of a new one.
    return platform::SaveFileAtomically(
        path,
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())),
        error);
}

}  // namespace mzr::print
