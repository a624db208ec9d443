#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace mzr::test {

// The output of a poppler tool for `pdf` ("pdftotext -layout FILE -", "pdfinfo FILE"): a
// second reader of the PDF, outside the code that wrote it. Empty when the tool failed.
inline QString PopplerOutput(const QString& tool, QStringList arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString PdfText(const QString& pdf) {
    return PopplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
}

// A line with its blanks runs made one blank and none at either end: an extractor rebuilds
// blanks from the gaps between words, not their number.
inline QString Simplified(const QString& line) {
    return line.simplified();
}

// The first non-blank line of `expected` (lines of a report) that the text of the PDF does
// not hold, in the order given; empty when it holds them all.
inline QString FirstLineMissing(const QString& pdfText, const QString& expected) {
    std::vector<QString> pdfLines;
    for (const QString& line : pdfText.split(QLatin1Char('\n'))) {
        pdfLines.push_back(Simplified(line));
    }
    std::size_t next = 0;
    for (const QString& line : expected.split(QLatin1Char('\n'))) {
        const QString wanted = Simplified(line);
        if (wanted.isEmpty()) {
            continue;
        }
        while (next < pdfLines.size() && pdfLines[next] != wanted) {
            ++next;
        }
        if (next == pdfLines.size()) {
            return wanted;
        }
        ++next;
    }
    return {};
}

}  // namespace mzr::test
