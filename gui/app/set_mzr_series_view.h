#pragma once

#include <QWidget>

namespace mzr::gui {

// The initial view, shown until a relay model is chosen: one picture that fills the view and
// acts as a button. A click asks for the relay model.
class CSetMZRSeriesView : public QWidget {
    Q_OBJECT

  public:
    explicit CSetMZRSeriesView(QWidget* parent = nullptr);

    QSize sizeHint() const override;

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

  private:
    bool pressed_ = false;
};

}  // namespace mzr::gui
