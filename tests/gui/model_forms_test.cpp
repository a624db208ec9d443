// Every described model's Relay view, built through the main window offscreen, against its own
// description: the Setting page shows each field once, as the control its kind calls for, in a
// row with the row's label on its left and its range text on its right inside the row's group
// box; the sheet's tabs; the Status page's lamps, measurements and fault list as a new page has
// them; and a Setting page that fits a 1280 x 800 window. A model file whose form forgets a
// field, names one twice or lists the wrong entries fails here with the field's name.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>
#include <memory>
#include <string>

#include "gui/app/main_frame.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/setting_page.h"
#include "gui/pages/status_lamp.h"
#include "gui/pages/status_page.h"
#include "gui_fixture.h"
#include "models/model_catalogue.h"

namespace mzr::gui {
namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

std::string Std(const QString& text) {
    return text.toStdString();
}

// The nearest group box around `widget`, or nullptr.
QGroupBox* EnclosingGroup(QWidget* widget) {
    for (QWidget* parent = widget->parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        if (auto* group = qobject_cast<QGroupBox*>(parent)) {
            return group;
        }
    }
    return nullptr;
}

// The rectangle of `widget` in the coordinates of `group`.
QRect RectIn(const QWidget* widget, const QWidget* group) {
    return QRect(widget->mapTo(group, QPoint(0, 0)), widget->size());
}

// A label of `group` on the line of `control` (its middle within the control's height), on the
// given side of it, whose text satisfies `matches`.
template <typename Matches>
const QLabel* LabelBeside(const QGroupBox* group, const QRect& control, bool left,
                          Matches matches) {
    for (const QLabel* label : group->findChildren<QLabel*>()) {
        const QRect rect = RectIn(label, group);
        const bool onLine =
            rect.center().y() >= control.top() && rect.center().y() <= control.bottom();
        const bool onSide = left ? rect.right() < control.left() : rect.left() > control.right();
        if (onLine && onSide && matches(label->text())) {
            return label;
        }
    }
    return nullptr;
}

class ModelFormsTest : public GuiFixture,
                       public testing::WithParamInterface<const models::ModelDescription*> {
  protected:
    void SetUp() override {
        frame_ = std::make_unique<CMainFrame>(session_, settings_, ui_, comm_);
        // Shown, so that the layouts place every row and a row's texts can be found beside
        // its control.
        frame_->resize(1280, 800);
        frame_->show();
        frame_->session().SetRelayType(Model().type);
        ASSERT_NE(frame_->relayView(), nullptr) << Model().modelName;
        ASSERT_EQ(frame_->relayView()->relayType(), Model().type);
        QApplication::processEvents();
    }

    const models::ModelDescription& Model() const { return *GetParam(); }
    CRelayView& View() { return *frame_->relayView(); }
    CSettingPage& Setting() { return *View().settingPage(); }
    CStatusPage& Status() { return *View().statusPage(); }

    std::unique_ptr<CMainFrame> frame_;
};

TEST_P(ModelFormsTest, TheViewShowsWhatTheDescriptionDescribes) {
    const QTabWidget* sheet = View().sheet();
    ASSERT_EQ(sheet->count(), 3);
    EXPECT_EQ(sheet->tabText(0), "Setting");
    EXPECT_EQ(sheet->tabText(1), "Status");
    EXPECT_EQ(sheet->tabText(2), "Report");

    // Each field has one control of its kind, whether its rules enable it or not.
    for (models::FieldIndex index = 0; index < Model().fields.size(); ++index) {
        const models::FieldDescription& field = Model().fields[index];
        const QString name = Text(field.name);
        const QList<QWidget*> named = Setting().findChildren<QWidget*>(name);
        ASSERT_EQ(named.size(), 1) << field.name << ": controls so named";
        EXPECT_EQ(Setting().control(index), named.front()) << field.name;
        if (field.IsList()) {
            const auto* combo = qobject_cast<const QComboBox*>(named.front());
            ASSERT_NE(combo, nullptr) << field.name << " is a list field but not a drop-down list";
            ASSERT_EQ(static_cast<std::size_t>(combo->count()), field.list.size()) << field.name;
            for (std::size_t entry = 0; entry < field.list.size(); ++entry) {
                EXPECT_EQ(combo->itemText(static_cast<int>(entry)), Text(field.list[entry]))
                    << field.name << " entry " << entry;
            }
        } else {
            EXPECT_NE(qobject_cast<const QLineEdit*>(named.front()), nullptr)
                << field.name << " is an edit field but not a line edit";
        }
    }

    // Each form row: its control in the row's group box, the label on its left and the range
    // text (with the unit) on its right, on the control's line.
    const QList<QLabel*> labels = Setting().findChildren<QLabel*>();
    for (const std::string_view heading : Model().form.headings) {
        EXPECT_TRUE(
            std::any_of(labels.begin(), labels.end(),
                        [&](const QLabel* label) { return label->text() == Text(heading); }))
            << "heading " << heading;
    }
    for (const models::FormGroup& group : Model().form.groups) {
        for (const models::FormRow& row : group.rows) {
            ASSERT_LT(row.field, Model().fields.size()) << group.title << " / " << row.label;
            const std::string_view name = Model().fields[row.field].name;
            QWidget* control = Setting().control(row.field);
            ASSERT_NE(control, nullptr) << name;
            const QGroupBox* box = EnclosingGroup(control);
            ASSERT_NE(box, nullptr) << name << " outside any group box";
            EXPECT_EQ(Std(box->title()), group.title) << name;
            const QRect rect = RectIn(control, box);
            EXPECT_NE(LabelBeside(box, rect, true,
                                  [&](const QString& text) { return text == Text(row.label); }),
                      nullptr)
                << name << ": no label \"" << row.label << "\" left of its control";
            if (row.rangeText.empty() && row.unit.empty()) {
                continue;
            }
            EXPECT_NE(LabelBeside(box, rect, false,
                                  [&](const QString& text) {
                                      return text.contains(Text(row.rangeText)) &&
                                             text.contains(Text(row.unit));
                                  }),
                      nullptr)
                << name << ": no \"" << row.rangeText << "\" \"" << row.unit
                << "\" right of its control";
        }
    }

    // The Status page of a new view: a lamp per lamp, an edit per measurement with its
    // initial text, and "none" on each fault value's line of 2F - 1, blanks between.
    EXPECT_EQ(static_cast<std::size_t>(Status().findChildren<StatusLamp*>().size()),
              Model().lamps.size());
    const QList<QLineEdit*> edits = Status().findChildren<QLineEdit*>();
    ASSERT_EQ(static_cast<std::size_t>(edits.size()), Model().measurements.size());
    for (std::size_t i = 0; i < Model().measurements.size(); ++i) {
        const models::Measurement& measurement = Model().measurements[i];
        ASSERT_NE(Status().measurement(i), nullptr) << measurement.label;
        EXPECT_EQ(Std(Status().measurement(i)->text()), measurement.initialText)
            << measurement.label;
    }
    const std::size_t faultValues = Model().faultValues.size();
    ASSERT_GT(faultValues, 0U);
    const QListWidget* faults = Status().faultList();
    ASSERT_EQ(static_cast<std::size_t>(faults->count()), 2 * faultValues - 1);
    for (int line = 0; line < faults->count(); ++line) {
        EXPECT_EQ(faults->item(line)->text(), line % 2 == 0 ? "none" : "") << "line " << line;
    }
}

// The window opens at 1280 x 800: there the whole form shows at once, neither scrolling down
// nor sideways, so every control of a row stays in sight beside its label.
TEST_P(ModelFormsTest, TheSettingPageFitsA1280By800Window) {
    const auto* scroll = Setting().findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->widget(), nullptr);
    QApplication::processEvents();
    const QSize needed = scroll->widget()->minimumSizeHint();
    const QSize shown = scroll->viewport()->size();
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0)
        << Model().modelName << ": the form needs " << needed.width() << " pixels of "
        << shown.width();
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0)
        << Model().modelName << ": the form needs " << needed.height() << " pixels of "
        << shown.height();
}

// "MZR-A01" -> "MZR_A01": test names take letters, digits and underscores.
std::string ModelTestName(const testing::TestParamInfo<const models::ModelDescription*>& info) {
    std::string name(info.param->modelName);
    for (char& c : name) {
        if (c == '-') {
            c = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryModel, ModelFormsTest,
                         testing::ValuesIn(models::ModelDescriptions().begin(),
                                           models::ModelDescriptions().end()),
                         ModelTestName);

}  // namespace
}  // namespace mzr::gui
