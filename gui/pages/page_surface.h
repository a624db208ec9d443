#pragma once

#include <QScrollArea>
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

// What a page shows of its surface: all of it where the window has room, else the part in
// view, with scroll bars, so that a small screen scrolls the page rather than pushing the
// window past its edge. It asks for the surface's whole size, so that a window with room shows
// the page unscrolled (a plain scroll area asks for no more than a few dozen lines).
class PageScroll : public QScrollArea {
    Q_OBJECT

  public:
    PageScroll(PageSurface* surface, QWidget* parent);

    QSize sizeHint() const override;
};

}  // namespace mzr::gui
