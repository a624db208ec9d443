#pragma once

#include <QFont>
#include <QRect>

namespace mzr::gui {

// Dialog templates place controls in dialog units, which scale with the dialog's font: a
// horizontal unit is a quarter of the font's average character width, a vertical unit an
// eighth of its height. The average width is that of the 52 letters, so that a template laid
// out for one font keeps its proportions in another.
class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;

    int baseX() const { return baseX_; }
    int baseY() const { return baseY_; }

  private:
    int baseX_;
    int baseY_;
};

}  // namespace mzr::gui
