#pragma once

#include <QDialog>
#include <QString>
#include <span>

#include "pages/settings_compare.h"

class QTreeWidget;

namespace mzr::gui {

// The settings this document and another side (a file, the relay) hold differently, side by
// side: label, this document, the other; the rows under the group boxes of the Setting page.
class CCompareDialog : public QDialog {
    Q_OBJECT

  public:
    CCompareDialog(std::span<const pages::SettingDifference> differences, const QString& otherTitle,
                   QWidget* parent = nullptr);

    QTreeWidget* differenceTree() const { return tree_; }

  private:
    QTreeWidget* tree_;
};

}  // namespace mzr::gui
