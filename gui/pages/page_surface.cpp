#include "gui/pages/page_surface.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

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

}  // namespace mzr::gui
