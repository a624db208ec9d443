#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace mzr::test {

// The first word (a run without blanks) that `text`, wrapped at `width` as a label wraps it,
// splits across two lines; empty when every line ends at a blank or at a line end of the text.
// Laid out here on its own, apart from the code that chose the width.
inline QString FirstBrokenWord(const QString& text, const QFont& font, int width) {
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const int start = line.textStart();
            if (start > 0 && !paragraph.at(start - 1).isSpace()) {
                qsizetype first = start;
                while (first > 0 && !paragraph.at(first - 1).isSpace()) {
                    --first;
                }
                qsizetype last = start;
                while (last < paragraph.size() && !paragraph.at(last).isSpace()) {
                    ++last;
                }
                layout.endLayout();
                return paragraph.mid(first, last - first);
            }
        }
        layout.endLayout();
    }
    return {};
}

}  // namespace mzr::test
