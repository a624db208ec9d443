/*
 * Paints the start picture in a fixed coordinate space of 1029 by 648 units, stretched to the
 * widget's current size, and turns a left click on it into the clicked signal. The paint handler
 * fills the background in widget pixels first, then scales the painter and draws the diagram, the
 * panel and the texts in picture units. The press handler notes whether the left button went down
 * here, and the release handler emits only if that still holds and the pointer is inside.
 */
#include "gui/app/set_mzr_series_view.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace mzr::gui {
namespace {

// The picture is drawn for 1029 by 648 pixels and scaled to the view.
constexpr qreal kPictureWidth = 1029;
constexpr qreal kPictureHeight = 648;

// A relay's front panel: display, lamps and keys, as a sketch.
void DrawRelayPanel(QPainter& painter, const QRectF& panel) {
    painter.setPen(QPen(QColor(40, 48, 60), 3));
    painter.setBrush(QColor(214, 219, 226));
    painter.drawRoundedRect(panel, 14, 14);

    // Offsets are relative to the panel, so it can be moved as a whole. For the panel at (600,
    // 200), 300 wide, the display runs from x 634 to 866 and y 240 to 332.
    const QRectF display(panel.left() + 34, panel.top() + 40, panel.width() - 68, 92);
    painter.setPen(QPen(QColor(30, 36, 44), 2));
    painter.setBrush(QColor(120, 160, 92));
    painter.drawRect(display);
    painter.setPen(QColor(24, 40, 18));
    QFont digits(QStringLiteral("Monospace"));
    digits.setStyleHint(QFont::TypeWriter);
    digits.setPixelSize(34);
    painter.setFont(digits);
    painter.drawText(display, Qt::AlignCenter, QStringLiteral("I> 5.00A"));

    const QColor lamps[] = {QColor(60, 200, 80), QColor(240, 190, 40), QColor(220, 60, 50),
                            QColor(220, 60, 50)};
    for (int i = 0; i < 4; ++i) {
        // The lamp centres fall at x 654, 710, 766 and 822 for a panel at 600.
        const QPointF centre(panel.left() + 54 + i * 56, panel.top() + 176);
        painter.setPen(QPen(QColor(30, 36, 44), 2));
        painter.setBrush(lamps[i]);
        painter.drawEllipse(centre, 13, 13);
    }
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF key(panel.left() + 40 + column * 70, panel.top() + 224 + row * 56, 52, 38);
            painter.setBrush(QColor(90, 98, 112));
            painter.drawRoundedRect(key, 6, 6);
        }
    }
}

}  // namespace

CSetMZRSeriesView::CSetMZRSeriesView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QSize CSetMZRSeriesView::sizeHint() const {
    return QSize(static_cast<int>(kPictureWidth), static_cast<int>(kPictureHeight));
}

void CSetMZRSeriesView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(22, 52, 96));
    sky.setColorAt(1, QColor(8, 20, 40));
    painter.fillRect(rect(), sky);

    // The two factors are independent, so the picture fills the view without keeping its
    // proportions: a view of 2058 by 648 doubles widths only. The gradient above is in widget
    // pixels and has to be painted before this.
    painter.scale(width() / kPictureWidth, height() / kPictureHeight);
    // A single-line diagram under the title: a bus bar with feeders and their breakers, one
    // of them watched by the relay on the right.
    painter.setPen(QPen(QColor(90, 140, 200, 150), 6));
    painter.drawLine(QPointF(70, 250), QPointF(960, 250));
    for (const qreal x : {130.0, 290.0, 450.0}) {
        painter.drawLine(QPointF(x, 250), QPointF(x, 590));
        painter.drawRect(QRectF(x - 18, 360, 36, 36));
    }
    painter.setPen(QPen(QColor(90, 140, 200, 150), 3, Qt::DashLine));
    // Starts at the right edge of the last breaker box (450 + 18), at its mid-height (360 + 18),
    // and ends at the panel's left edge.
    painter.drawLine(QPointF(468, 378), QPointF(600, 378));

    DrawRelayPanel(painter, QRectF(600, 200, 300, 340));

    painter.setPen(Qt::white);
    QFont title = font();
    // A pixel size is in picture units here, so the text grows and shrinks with the drawing.
    title.setPixelSize(64);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRectF(70, 60, 900, 90), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Set MZR Series"));
    QFont hint = font();
    hint.setPixelSize(26);
    painter.setFont(hint);
    painter.setPen(QColor(200, 215, 235));
    painter.drawText(QRectF(74, 150, 900, 40), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Click to select the relay model"));
}

void CSetMZRSeriesView::mousePressEvent(QMouseEvent* event) {
    // Each press overwrites the flag, so pressing another button while the left one is held
    // cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
}

void CSetMZRSeriesView::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
    // Cleared before the signal goes out, so a slot that runs a dialog does not find the press
    // still pending.
    pressed_ = false;
    if (click) {
        emit clicked();
    }
}

void CSetMZRSeriesView::enterEvent(QEnterEvent* event) {
    // The pointer over the picture takes the keyboard focus from every control.
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    QWidget::enterEvent(event);
}

}  // namespace mzr::gui
