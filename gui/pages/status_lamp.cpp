/*
 * Paints a round bulb whose colour follows the state last set, every shade of it derived from one
 * base colour.
 */
#include "gui/pages/status_lamp.h"

#include <QPainter>
#include <QRadialGradient>

namespace mzr::gui {

StatusLamp::StatusLamp(bool amber, QWidget* parent) : QWidget(parent), amber_(amber) {
    setFixedSize(sizeHint());
}

// An unchanged state asks for no repaint, so a page may set its lamps on each rendering without
// making them redraw.
void StatusLamp::SetState(pages::LampState state) {
    if (state != state_) {
        state_ = state;
        update();
    }
}

QColor StatusLamp::colour() const {
    switch (state_) {
        case pages::LampState::kNoData:
            return QColor(20, 20, 20);
        case pages::LampState::kClear:
            return QColor(150, 150, 150);
        case pages::LampState::kSet:
            return amber_ ? QColor(255, 176, 0) : QColor(220, 30, 30);
    }
    // Reached only for a value outside the enumeration, which is drawn like missing data.
    return QColor(20, 20, 20);
}

void StatusLamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Two pixels on each side leave room for the outline: the 22 by 22 widget holds an 18 by 18
    // bulb.
    const QRectF bulb = QRectF(rect()).adjusted(2, 2, -2, -2);
    // A small highlight up and to the left makes it read as a lamp rather than a dot.
    QRadialGradient glass(bulb.center() - QPointF(bulb.width() / 5, bulb.height() / 5),
                          bulb.width() / 1.4);
    const QColor base = colour();
    glass.setColorAt(0, base.lighter(170));
    glass.setColorAt(0.45, base);
    glass.setColorAt(1, base.darker(140));
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(glass);
    painter.drawEllipse(bulb);
}

}  // namespace mzr::gui
