#pragma once

#include <QDialog>
#include <array>
#include <map>

#include "app/relay_catalogue.h"
#include "app/relay_selection.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace mzr::store {
class SettingsStore;
}

namespace mzr::gui {

// "Relay Selecting": seventeen radio buttons in two columns, each with the model's protection
// functions beside it ("OCR, OCGR"), OK and Cancel; a double click chooses a model at once. The
// main window keeps one for the whole run, so a choice (or a click before Cancel) is where the next
// showing starts; what it decides is app::RelaySelection's.
class CDlgRelaySel : public QDialog {
    Q_OBJECT

  public:
    explicit CDlgRelaySel(store::SettingsStore& store, QWidget* parent = nullptr);

    int selectedType() const { return selection_.selectedType(); }
    // After a document was loaded: its type is the one marked.
    void SetSelection(int type);

    QRadioButton* radioButton(int type) const;
    // The protection functions beside the type's button.
    QLabel* functionsLabel(int type) const;
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

    // OK: the marked type is taken and stored as "TYPE". Cancel (reject) stores nothing.
    void accept() override;

  protected:
    // The dialog lives as long as the window: its buttons follow a change of language.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OnClicked(int type);
    void ShowMarks();

    app::RelaySelection selection_;
    std::array<QRadioButton*, app::kModelCount> radioButtons_{};
    std::array<QLabel*, app::kModelCount> functionLabels_{};
    // The type each button and label stands for.
    std::map<const QObject*, int> typeOf_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

}  // namespace mzr::gui
