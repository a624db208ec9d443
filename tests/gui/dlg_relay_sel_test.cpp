// The relay selection dialog: its two columns in the template's order and places, the
// preselection from "TYPE", and what OK and Cancel keep.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include "gui/app/dialog_units.h"
#include "gui/app/dlg_relay_sel.h"
#include "gui_fixture.h"
#include "store/registry_keys.h"

namespace mzr::gui {
namespace {

using RelaySelTest = GuiFixture;

// Takes the layout from the screen positions, not from the type numbers: the 17 buttons are split
// at half the dialog's width, sorted by y and returned as labels, so a caller's list compares what
// a user sees from top to bottom.
std::vector<QString> ColumnTopDown(const CDlgRelaySel& dialog, bool left) {
    std::vector<QRadioButton*> column;
    for (int type = 1; type <= 17; ++type) {
        QRadioButton* button = dialog.radioButton(type);
        // One comparison serves both columns; a button that starts exactly at the middle counts as
        // right.
        if ((button->x() < dialog.width() / 2) == left) {
            column.push_back(button);
        }
    }
    std::sort(column.begin(), column.end(),
              [](const QRadioButton* a, const QRadioButton* b) { return a->y() < b->y(); });
    std::vector<QString> labels;
    for (const QRadioButton* button : column) {
        // A stray button fails here but the labels are still collected. An empty column never
        // reaches front() and returns an empty list.
        EXPECT_EQ(button->x(), column.front()->x()) << "a column shares its left edge";
        labels.push_back(button->text());
    }
    return labels;
}

TEST_F(RelaySelTest, TwoColumnsInTheTemplatesOrderAndPlaces) {
    CDlgRelaySel dialog(settings_);
    EXPECT_EQ(dialog.windowTitle(), "Relay Selecting");
    // Nine labels here and eight on the right make up the 17 types, so a button in the wrong half
    // breaks both lists.
    EXPECT_EQ(ColumnTopDown(dialog, true),
              (std::vector<QString>{"MZR-A01", "MZR-B01", "MZR-C01", "MZR-D01", "MZR-E01",
                                    "MZR-F01", "MZR-F02", "MZR-AB02", "MZR-TH03/05/07/09"}));
    EXPECT_EQ(ColumnTopDown(dialog, false),
              (std::vector<QString>{"MZR-AB01", "MZR-CD01", "MZR-JD01", "MZR-ACD01", "MZR-AEF01",
                                    "MZR-CDE01", "MZR-P01", "MZR-HG01"}));

    // Dialog units from the font: y = units * height / 8, so the rows keep the template's
    // places; the columns are as wide as the codes and their protection functions need.
    const DialogUnits units(dialog.font());
    // With a zero base the expected sizes below would all round to 0 and the lower bound on the
    // width would say nothing, so the test stops here.
    ASSERT_GT(units.baseX(), 0);
    // Adding half the divisor rounds to the nearest pixel: with a baseY of 15, 137 * 15 = 2055,
    // and (2055 + 4) / 8 gives 257 for 256.875. The height must match exactly, while the width
    // below is only a lower bound because the texts may widen the dialog.
    EXPECT_EQ(dialog.height(), (137 * units.baseY() + 4) / 8);
    EXPECT_GE(dialog.width(), (141 * units.baseX() + 2) / 4);
    // Only y is fixed for type 10: it stands in the right column, whose x moves with the width of
    // the left rows. Type 17 stands on the left, so both its coordinates are checked.
    EXPECT_EQ(dialog.radioButton(10)->y(), (7 * units.baseY() + 4) / 8);
    EXPECT_EQ(dialog.radioButton(17)->pos(),
              QPoint((7 * units.baseX() + 2) / 4, (101 * units.baseY() + 4) / 8));
    const QRect inside = dialog.rect();
    for (int type = 1; type <= 17; ++type) {
        const QRadioButton* button = dialog.radioButton(type);
        const QLabel* functions = dialog.functionsLabel(type);
        EXPECT_EQ(functions->y(), button->y()) << type;
        EXPECT_GE(functions->x(), button->geometry().right()) << type;
        // A width below the size hint would cut the text off in a wider font.
        EXPECT_GE(button->width(), button->sizeHint().width()) << type;
        EXPECT_GE(functions->width(), functions->sizeHint().width()) << type;
        EXPECT_TRUE(inside.contains(functions->geometry())) << type;
        if (type != 10 && button->x() < dialog.width() / 2) {
            // QRect::right() is the last pixel inside the rectangle, so a strict less-than keeps
            // the two columns from sharing a pixel.
            EXPECT_LT(functions->geometry().right(), dialog.radioButton(10)->x())
                << "a left row ends before the right column: " << type;
        }
    }
    EXPECT_EQ(dialog.okButton()->text(), "확인");
    EXPECT_EQ(dialog.cancelButton()->text(), "취소");
    EXPECT_LT(dialog.okButton()->x(), dialog.cancelButton()->x());
    EXPECT_EQ(dialog.okButton()->y(), dialog.cancelButton()->y());
    EXPECT_GT(dialog.okButton()->y(), dialog.radioButton(17)->y());
}

// Each model's protection functions stand beside its code, from its description.
TEST_F(RelaySelTest, ListsEachModelsProtectionFunctions) {
    CDlgRelaySel dialog(settings_);
    const std::pair<int, const char*> cases[] = {
        {1, "OCR"},
        {2, "OCGR"},
        {7, "GR"},
        {10, "OCR, OCGR"},
        {12, "UVR, POR, RPR"},
        {14, "OCR, OVGR, SGR"},
        {16, "O(R)PR, UPR, RePR"},
        {17, "OCR"},
    };
    for (const auto& [type, text] : cases) {
        EXPECT_EQ(dialog.functionsLabel(type)->text(), QString::fromUtf8(text)) << type;
    }
    // The table above spells out eight types; the other nine must at least show some text.
    for (int type = 1; type <= 17; ++type) {
        EXPECT_FALSE(dialog.functionsLabel(type)->text().isEmpty()) << type;
    }
}

// A double click chooses at once, as a click and OK would; a click on the functions marks it.
TEST_F(RelaySelTest, ADoubleClickChoosesTheModel) {
    CDlgRelaySel dialog(settings_);
    dialog.show();
    QTest::mouseClick(dialog.functionsLabel(4), Qt::LeftButton);
    EXPECT_TRUE(dialog.radioButton(4)->isChecked());
    // QDialog::Accepted is 1, so 0 shows that the single click only marked the model.
    EXPECT_EQ(dialog.result(), 0) << "still open";
    QTest::mouseDClick(dialog.radioButton(12), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedType(), 12);
    EXPECT_EQ(settings_.ReadValue(store::kRelayKey, store::kTypeValue, 0), 12);
    // Accepting hides the dialog, so it is shown again for the second double click, which must
    // move the choice from 12 to 16.
    dialog.show();
    QTest::mouseDClick(dialog.functionsLabel(16), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedType(), 16);
}

TEST_F(RelaySelTest, PreselectsTheStoredType) {
    // This temporary dialog is gone before TYPE is written; the next one is built afterwards and
    // has to pick up the stored 12.
    EXPECT_TRUE(CDlgRelaySel(settings_).radioButton(10)->isChecked()) << "TYPE missing";
    settings_.WriteValue(store::kRelayKey, store::kTypeValue, 12);
    CDlgRelaySel dialog(settings_);
    for (int type = 1; type <= 17; ++type) {
        EXPECT_EQ(dialog.radioButton(type)->isChecked(), type == 12) << type;
    }
}

TEST_F(RelaySelTest, OkStoresTheClickedTypeAndCancelKeepsTheClickForNextTime) {
    // One dialog goes through all the steps, each starting from the mark and the stored type the
    // step before left behind.
    CDlgRelaySel dialog(settings_);
    dialog.radioButton(3)->click();
    EXPECT_TRUE(dialog.radioButton(3)->isChecked());
    EXPECT_FALSE(dialog.radioButton(10)->isChecked());
    dialog.radioButton(3)->click();
    EXPECT_TRUE(dialog.radioButton(3)->isChecked()) << "a second click does not unmark it";
    dialog.okButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedType(), 3);
    EXPECT_EQ(settings_.ReadValue(store::kRelayKey, store::kTypeValue, 0), 3);

    dialog.radioButton(17)->click();
    dialog.cancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // From here the mark (17) and the stored type (3) differ, which lets the next showing tell
    // which of them it starts from.
    EXPECT_EQ(settings_.ReadValue(store::kRelayKey, store::kTypeValue, 0), 3) << "not written";
    dialog.show();
    EXPECT_TRUE(dialog.radioButton(17)->isChecked()) << "the next showing starts from the click";
    dialog.hide();

    // 12 is neither the stored 3 nor the clicked 17, so neither leftover can pass for the new
    // selection.
    dialog.SetSelection(12);
    EXPECT_TRUE(dialog.radioButton(12)->isChecked());
    EXPECT_FALSE(dialog.radioButton(17)->isChecked());
}

}  // namespace
}  // namespace mzr::gui
