#include "gui/pages/page_surface.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

namespace mzr::gui {

PageSurface::PageSurface(bool withFocusSink, QWidget* parent) : QWidget(parent) {
    if (withFocusSink) {
        // Never seen: no size, no text, but it can hold the focus.
        focusSink_ = new QPushButton(this);
        focusSink_->setObjectName(QStringLiteral("focusSink"));
        focusSink_->setFlat(true);
        focusSink_->setGeometry(0, 0, 0, 0);
        focusSink_->setFocusPolicy(Qt::StrongFocus);
    }
}

void PageSurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (focusSink_ != nullptr) {
        focusSink_->setFocus(Qt::MouseFocusReason);
    } else if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    // Taken here: passed on, the click would reach the view, which clears the focus entirely.
    event->accept();
}

PageScroll::PageScroll(PageSurface* surface, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("pageScroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(surface);
}

QSize PageScroll::sizeHint() const {
    // With room for a scroll bar in each direction: a window short of room in one direction
    // scrolls in that one only.
    const int frame = 2 * frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return widget()->sizeHint() + QSize(frame + bar, frame + bar);
}

}  // namespace mzr::gui
