#include "gui/app/message_box_width.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <algorithm>

namespace mzr::gui {
namespace {

int LongestWordWidth(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    int widest = 0;
    static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
    for (const QString& word : label.text().split(kBlanks, Qt::SkipEmptyParts)) {
        widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    return widest;
}

}  // namespace

void KeepWordsWhole(QMessageBox& box) {
    // The box's own labels carry the text and the informative text; the icon label has none.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        const int widest = LongestWordWidth(*label);
        if (widest > label->minimumWidth()) {
            // A few pixels more than the advance: the label's own margin and rounding.
            label->setMinimumWidth(widest + 8);
        }
    }
}

}  // namespace mzr::gui
