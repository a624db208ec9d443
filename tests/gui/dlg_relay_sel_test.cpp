// The relay selection dialog: its two columns in the template's order and places, the
// preselection from "TYPE", and what OK and Cancel keep.
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

#include "gui/app/dialog_units.h"
#include "gui/app/dlg_relay_sel.h"
#include "gui_fixture.h"
#include "store/registry_keys.h"

namespace mzr::gui {
namespace {

using RelaySelTest = GuiFixture;

// Collects the labels of one column as the user sees them, from top to bottom, using the buttons'
// positions rather than their type numbers.
std::vector<QString> ColumnTopDown(const CDlgRelaySel& dialog, bool left) {
    std::vector<QRadioButton*> column;
    for (int type = 1; type <= 17; ++type) {
        QRadioButton* button = dialog.radioButton(type);
        // Comparing the position test with `left` lets one condition serve both columns, so a
        // button falls into exactly one of them. Type 17, at 7 of the 141 units of width, counts
        // as left; type 10, at 80, as right.
        if ((button->x() < dialog.width() / 2) == left) {
            column.push_back(button);
        }
    }
    // Type order is not screen order: type 17 stands in the left column, so the buttons are sorted
    // by height before their labels are read.
    std::sort(column.begin(), column.end(),
              [](const QRadioButton* a, const QRadioButton* b) { return a->y() < b->y(); });
    std::vector<QString> labels;
    for (const QRadioButton* button : column) {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(button->x(), column.front()->x()) << "a column shares its left edge";
        labels.push_back(button->text());
    }
    return labels;
}

TEST_F(RelaySelTest, TwoColumnsInTheTemplatesOrderAndPlaces) {
    CDlgRelaySel dialog(settings_);
    EXPECT_EQ(dialog.windowTitle(), "Relay Selecting");
    EXPECT_EQ(ColumnTopDown(dialog, true),
              (std::vector<QString>{"MZR-A01", "MZR-B01", "MZR-C01", "MZR-D01", "MZR-E01",
                                    "MZR-F01", "MZR-F02", "MZR-AB02", "MZR-TH03/05/07/09"}));
    EXPECT_EQ(ColumnTopDown(dialog, false),
              (std::vector<QString>{"MZR-AB01", "MZR-CD01", "MZR-JD01", "MZR-ACD01", "MZR-AEF01",
                                    "MZR-CDE01", "MZR-P01", "MZR-HG01"}));

    // Dialog units from the font: x = units * base width / 4, y = units * height / 8.
    const DialogUnits units(dialog.font());
    // With a base width of 0 the expected x positions and width would all come to 0 and prove
    // nothing, so the test stops here.
    ASSERT_GT(units.baseX(), 0);
    // Adding half the divisor rounds to the nearest pixel: with a base width of 7, 141 units give
    // (987 + 2) / 4 = 247, where plain division would give 246.
    EXPECT_EQ(dialog.size(), QSize((141 * units.baseX() + 2) / 4, (137 * units.baseY() + 4) / 8));
    EXPECT_EQ(dialog.radioButton(10)->pos(),
              QPoint((80 * units.baseX() + 2) / 4, (7 * units.baseY() + 4) / 8));
    EXPECT_EQ(dialog.radioButton(17)->pos(),
              QPoint((7 * units.baseX() + 2) / 4, (101 * units.baseY() + 4) / 8));
    EXPECT_EQ(dialog.okButton()->text(), "확인");
    EXPECT_EQ(dialog.cancelButton()->text(), "취소");
    EXPECT_LT(dialog.okButton()->x(), dialog.cancelButton()->x());
    EXPECT_EQ(dialog.okButton()->y(), dialog.cancelButton()->y());
    EXPECT_GT(dialog.okButton()->y(), dialog.radioButton(17)->y());
}

TEST_F(RelaySelTest, PreselectsTheStoredType) {
    // The fixture's settings start in a fresh temporary folder, so nothing is stored yet and type
    // 10 is the default.
    EXPECT_TRUE(CDlgRelaySel(settings_).radioButton(10)->isChecked()) << "TYPE missing";
    settings_.WriteValue(store::kRelayKey, store::kTypeValue, 12);
    CDlgRelaySel dialog(settings_);
    // All 17 buttons are checked, so a default mark left on 10 beside the stored 12 would fail.
    for (int type = 1; type <= 17; ++type) {
        EXPECT_EQ(dialog.radioButton(type)->isChecked(), type == 12) << type;
    }
}

TEST_F(RelaySelTest, OkStoresTheClickedTypeAndCancelKeepsTheClickForNextTime) {
    CDlgRelaySel dialog(settings_);
    dialog.radioButton(3)->click();
    EXPECT_TRUE(dialog.radioButton(3)->isChecked());
    EXPECT_FALSE(dialog.radioButton(10)->isChecked());
    dialog.radioButton(3)->click();
    EXPECT_TRUE(dialog.radioButton(3)->isChecked()) << "a second click does not unmark it";
    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedType(), 3);
    // The fallback is 0, so a value that was never written cannot pass for 3.
    EXPECT_EQ(settings_.ReadValue(store::kRelayKey, store::kTypeValue, 0), 3);

    dialog.radioButton(17)->click();
    dialog.cancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(settings_.ReadValue(store::kRelayKey, store::kTypeValue, 0), 3) << "not written";
    // The store still holds 3 here, so a mark on 17 shows that showing the same dialog again does
    // not reload the stored type.
    dialog.show();
    EXPECT_TRUE(dialog.radioButton(17)->isChecked()) << "the next showing starts from the click";
    dialog.hide();

    // A selection made from code must move the mark just as a click does, clearing the earlier
    // one.
    dialog.SetSelection(12);
    EXPECT_TRUE(dialog.radioButton(12)->isChecked());
    EXPECT_FALSE(dialog.radioButton(17)->isChecked());
}

}  // namespace
}  // namespace mzr::gui
