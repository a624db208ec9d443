/*
 * Blocks mouse input to one window through an event filter on the whole application, installed by
 * Acquire and removed by Release or the destructor.
 */
#include "gui/pages/mouse_capture.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace mzr::gui {

MouseCapture::MouseCapture(QWidget& window) : window_(window) {}

MouseCapture::~MouseCapture() {
    Release();
}

void MouseCapture::Acquire() {
    // Not counted, like a window's capture: a second Acquire changes nothing.
    if (!held_) {
        qApp->installEventFilter(this);
        held_ = true;
    }
}

void MouseCapture::Release() {
    // One Release undoes any number of Acquire calls, and a Release without a capture does
    // nothing.
    if (held_) {
        qApp->removeEventFilter(this);
        held_ = false;
    }
}

bool MouseCapture::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            break;
        default:
            return false;
    }
    // Objects that are not widgets pass through. A dialog's widgets have the dialog as their
    // window(), so they pass too, even when the main window is its parent.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget != nullptr && widget->window() == &window_;
}

}  // namespace mzr::gui
