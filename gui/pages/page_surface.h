#pragma once

#include <QWidget>

class QPushButton;

namespace mzr::gui {

// The background of a page. A click on its empty area takes the keyboard focus off the
// control being typed into: to the page's focus sink, an invisible button that does nothing,
// or, for a page made without one, to no widget at all. The typed text is not read until the
// page is next read back.
class PageSurface : public QWidget {
    Q_OBJECT

  public:
    PageSurface(bool withFocusSink, QWidget* parent = nullptr);

    QPushButton* focusSink() const { return focusSink_; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QPushButton* focusSink_ = nullptr;
};

}  // namespace mzr::gui
