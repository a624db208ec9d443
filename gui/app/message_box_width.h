#pragma once

#include <QFont>
#include <QMessageBox>
#include <QString>
#include <vector>

namespace mzr::gui {

// A message box that keeps the words of its text whole: a model name ("MZR-AEF01") or a device
// path (/dev/serial/by-id/...) is not split across two lines. QMessageBox wraps a long text to
// about half the screen, and its labels may end a line after any "/" or "-", so a path is
// broken at whatever slash happens to reach the edge. This box takes the size QMessageBox gives
// it and, where a line would end inside a word, grows to the narrowest width at which every
// line ends between words, never wider than QMessageBox itself lets a box grow on its screen.
//
// The labels' own minimum sizes stay as they are: QMessageBox decides from them whether a text
// wraps at all, and a label held to the width of its longest word would not wrap a text that
// is longer, so that the box cut it.
class WholeWordMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    // QMessageBox sizes itself when it is shown and whenever its layout asks; each time, the
    // width is fitted again after it.
    bool event(QEvent* event) override;

  private:
    void KeepWordsWhole();
};

// A text as a wrapping label lays it out: its font and the width its lines have.
struct WrappedText {
    QString text;
    QFont font;
    int width = 0;
};

// The least width (0 to `most` pixels) to add to every text's width so that each one, wrapped,
// ends its lines only at blanks and at its own line ends; 0 when no width up to `most` does.
int ExtraWidthKeepingWordsWhole(const std::vector<WrappedText>& texts, int most);

}  // namespace mzr::gui
