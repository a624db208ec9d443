#pragma once

#include <QWidget>

#include "pages/status_decoding.h"

namespace mzr::gui {

// One status lamp, drawn: black without data, grey while its flag is clear, red (amber for
// a start lamp) while it is set.
class StatusLamp : public QWidget {
    Q_OBJECT

  public:
    StatusLamp(bool amber, QWidget* parent = nullptr);

    void SetState(pages::LampState state);
    pages::LampState state() const { return state_; }
    // The colour the lamp is drawn in now.
    QColor colour() const;

    QSize sizeHint() const override { return QSize(22, 22); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool amber_;
    pages::LampState state_ = pages::LampState::kNoData;
};

}  // namespace mzr::gui
