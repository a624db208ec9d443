#include "gui/app/message_box_width.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <climits>
#include <cmath>

namespace mzr::gui {
namespace {

// How a text wraps at one width: whether every line ends between words, and the next wider
// width at which the wrapping changes (some line takes one more piece), INT_MAX when none.
struct Wrapping {
    bool wordsWhole = true;
    int nextWidth = INT_MAX;
};

// One paragraph laid out as a wrapping label's text document lays it out: lines end at the
// places the Unicode line-breaking rules allow (after a blank, but also after "/" or "-"),
// as far along as the width lets them.
void WrapParagraph(const QString& paragraph, const QFont& font, int width, Wrapping& wrapping) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts.push_back(line.textStart());
    }
    layout.endLayout();

    const QFontMetricsF metrics(font);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, paragraph);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const int end = starts[i];
        if (!paragraph.at(end - 1).isSpace()) {
            wrapping.wordsWhole = false;
        }
        // The line before would take the next piece once the width holds it, blanks at its
        // end not counted (a line's trailing blanks may run past the width).
        breaks.setPosition(end);
        qsizetype next = breaks.toNextBoundary();
        if (next < 0) {
            next = paragraph.size();
        }
        const QString longer = paragraph.mid(starts[i - 1], next - starts[i - 1]);
        qsizetype kept = longer.size();
        while (kept > 0 && longer.at(kept - 1).isSpace()) {
            --kept;
        }
        const auto needed =
            static_cast<int>(std::ceil(metrics.horizontalAdvance(longer.left(kept))));
        wrapping.nextWidth = std::min(wrapping.nextWidth, std::max(width + 1, needed));
    }
}

Wrapping WrapAt(const QString& text, const QFont& font, int width) {
    Wrapping wrapping;
    // The label's document holds each line of the text as a paragraph of its own.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        WrapParagraph(paragraph, font, width, wrapping);
    }
    return wrapping;
}

bool ShowsPlainText(const QLabel& label) {
    return label.textFormat() == Qt::PlainText ||
           (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()));
}

// The widest a box may grow to keep its words whole. QMessageBox itself lets a box grow to the
// whole width of a screen up to 1024 pixels wide and to 480 pixels less than a wider one (at
// most 1000); the window manager's frame needs a little room on either side as well.
int WidestBox(const QScreen& screen) {
    constexpr int kFrameAllowance = 32;
    const int available = screen.availableGeometry().width();
    const int limit = available <= 1024 ? available : std::min(available - 480, 1000);
    return std::min(limit, available - kFrameAllowance);
}

}  // namespace

int ExtraWidthKeepingWordsWhole(const std::vector<WrappedText>& texts, int most) {
    // The extra width only grows, from one width at which a wrapping changes to the next, so
    // the first one at which no word is broken is the narrowest.
    int extra = 0;
    while (extra <= most) {
        bool whole = true;
        int next = INT_MAX;
        for (const WrappedText& text : texts) {
            const Wrapping wrapping = WrapAt(text.text, text.font, text.width + extra);
            whole = whole && wrapping.wordsWhole;
            if (wrapping.nextWidth != INT_MAX) {
                next = std::min(next, wrapping.nextWidth - text.width);
            }
        }
        if (whole) {
            return extra;
        }
        if (next == INT_MAX) {
            break;
        }
        extra = next;
    }
    return 0;
}

bool WholeWordMessageBox::event(QEvent* event) {
    const bool handled = QMessageBox::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
        KeepWordsWhole();
    }
    return handled;
}

void WholeWordMessageBox::KeepWordsWhole() {
    QLayout* grid = layout();
    if (!isVisible() || grid == nullptr || screen() == nullptr) {
        return;  // QMessageBox sizes a box only while it is shown
    }
    // The labels as QMessageBox has just laid them out; the extra width goes to their column.
    std::vector<WrappedText> texts;
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (label->wordWrap() && !label->text().isEmpty() && ShowsPlainText(*label) &&
            label->contentsRect().width() > 0) {
            texts.push_back({label->text(), label->font(), label->contentsRect().width()});
        }
    }
    const int extra = ExtraWidthKeepingWordsWhole(texts, WidestBox(*screen()) - width());
    if (extra <= 0) {
        return;
    }
    const int wider = width() + extra;
    setFixedSize(wider, grid->hasHeightForWidth() ? grid->totalHeightForWidth(wider)
                                                  : grid->totalMinimumSize().height());
    // As QMessageBox does after sizing itself: the size just set is not to be undone by a
    // layout request that setting it left behind.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}

}  // namespace mzr::gui
