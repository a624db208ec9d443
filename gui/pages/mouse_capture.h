#pragma once

#include <QObject>

#include "pages/input_lock.h"

class QWidget;

namespace mzr::gui {

// The main window's mouse capture: while it is held, mouse clicks and wheel turns meant for
// the window or any widget in it are swallowed, so the user can neither start nor leave
// anything during a transaction. Message boxes are windows of their own and stay usable, as
// they must for the download's confirmation and every failure message.
class MouseCapture final : public QObject, public pages::InputLock {
    Q_OBJECT

  public:
    explicit MouseCapture(QWidget& window);
    ~MouseCapture() override;

    void Acquire() override;
    void Release() override;
    bool IsHeld() const { return held_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    bool held_ = false;
};

}  // namespace mzr::gui
