#include "gui/pages/setting_page.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/app/translation.h"
#include "gui/pages/busy_input_filter.h"
#include "gui/pages/page_surface.h"
#include "gui/pages/setting_undo.h"

namespace mzr::gui {
namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// Wide enough for "10000.00" and for most list entries ("PROT_OR"); a list whose longest entry
// needs more ("IOCGR+TOCGR") is as wide as that entry.
constexpr int kControlWidth = 96;
// The height a column may take before it continues beside itself, in rows (a group box's title
// and frame take about one row more), and the groups it needs for that: a column that fits a
// window of 800 pixels stays one column, since splitting it would only widen the page. The
// four overcurrent elements of MZR-AB01 (18) stay together, five T/S outputs (25 and more)
// wrap; a column of a few tall groups (the three power elements of MZR-P01) never wraps.
constexpr std::size_t kHeightBeforeWrap = 24;
constexpr std::size_t kGroupsBeforeWrap = 3;
// The ground of an edit whose text would be refused: a pale red that keeps black text legible.
const QColor kMarkedBase(255, 205, 205);

}  // namespace

CSettingPage::CSettingPage(const models::ModelDescription& model, const RelayPageContext& context,
                           QWidget* parent)
    : QWidget(parent),
      link_(context.transaction.session.link()),
      session_(context.session),
      inputLock_(context.transaction.inputLock),
      model_(model, context.reportFields, context.transaction.ui, context.documentLoading),
      transaction_(context.transaction, timers_, model_, context.autoDownload),
      autoDownload_(context.autoDownload),
      controls_(model.fields.size(), nullptr) {
    setObjectName(QStringLiteral("settingPage"));
    surface_ = new PageSurface(model.switches.settingPageFocusSink);
    auto* columns = new QHBoxLayout(surface_);
    columns->setContentsMargins(12, 8, 12, 8);
    columns->setSpacing(24);
    columns->addWidget(BuildColumn(0), 0, Qt::AlignTop);
    columns->addWidget(BuildColumn(1), 0, Qt::AlignTop);
    columns->addStretch();

    // The form is taller than a small screen: it scrolls rather than squeezes.
    auto* scroll = new PageScroll(surface_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    undoStack_ = new QUndoStack(this);
    model_.SetObserver(this);
    // The user is told every refused field at once, not one box per field.
    model_.SetRefusalReport(pages::RefusalReport::kEveryField);
    model_.OnInitDialog();
    Render();

    // Keys and wheel turns do nothing while a transaction is outstanding.
    auto* filter = new BusyInputFilter([this] { return transaction_.IsBusy(); },
                                       {QEvent::KeyPress, QEvent::Wheel}, this);
    filter->InstallOn(*this);
    // The one Setting page there is: the old view and its page are gone before a new one is
    // made.
    session_.RegisterSettingTransfer(*this);
}

CSettingPage::~CSettingPage() {
    session_.UnregisterSettingTransfer(*this);
    model_.SetObserver(nullptr);
}

void CSettingPage::StartDownload() {
    // The production mode shows what the form framework shows.
    const bool automatic = autoDownload_.isStarted && autoDownload_.isStarted();
    if (automatic) {
        model_.SetRefusalReport(pages::RefusalReport::kFirstField);
    }
    const bool read = model_.ReadControls();
    model_.SetRefusalReport(pages::RefusalReport::kEveryField);
    if (!read) {
        // Its message has been shown, which ends a capture too; nothing is sent.
        inputLock_.Release();
        return;
    }
    model_.RedisplaySettings();
    transaction_.StartTransaction(pages::SettingTransaction::OP_DOWNLOAD);
}

void CSettingPage::StartUpload() {
    // Nothing is validated or redisplayed: the relay's values replace the page's.
    transaction_.StartTransaction(pages::SettingTransaction::OP_UPLOAD);
}

QWidget* CSettingPage::BuildColumn(int column) {
    auto* box = new QWidget;
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(4);
    auto* heading = new QLabel(Tr(model_.Model().form.headings[static_cast<std::size_t>(column)]));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    heading->setFont(bold);

    std::vector<const models::FormGroup*> groups;
    std::size_t rows = 0;
    for (const models::FormGroup& group : model_.Model().form.groups) {
        if (group.column == column) {
            groups.push_back(&group);
            rows += group.rows.size();
        }
    }
    // A column of many rows (five T/S outputs and more) would not fit a screen's height: it
    // continues beside itself from the first group that ends at or past half of its rows.
    std::size_t wrapAt = groups.size();
    if (rows + groups.size() > kHeightBeforeWrap && groups.size() > kGroupsBeforeWrap) {
        std::size_t counted = 0;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            counted += groups[i]->rows.size();
            if (2 * counted >= rows) {
                wrapAt = i + 1;
                break;
            }
        }
    }
    const int subColumns = wrapAt < groups.size() ? 2 : 1;
    layout->addWidget(heading, 0, 0, 1, subColumns);
    // Each part of the column stacks its groups on its own, so that their heights do not
    // line up with the groups beside them.
    for (int part = 0; part < subColumns; ++part) {
        auto* stack = new QVBoxLayout;
        stack->setSpacing(4);
        const std::size_t first = part == 0 ? 0 : wrapAt;
        const std::size_t end = part == 0 ? wrapAt : groups.size();
        for (std::size_t i = first; i < end; ++i) {
            stack->addWidget(BuildGroup(*groups[i]));
        }
        stack->addStretch();
        layout->addLayout(stack, 1, part);
    }
    return box;
}

QWidget* CSettingPage::BuildGroup(const models::FormGroup& group) {
    auto* box = new QGroupBox(Tr(group.title));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 4, 10, 4);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    grid->setColumnMinimumWidth(0, 96);
    int row = 0;
    for (const models::FormRow& formRow : group.rows) {
        grid->addWidget(new QLabel(Tr(formRow.label)), row, 0);
        grid->addWidget(BuildControl(formRow.field), row, 1);
        // Range text and unit share the column right of the control; a row has one or neither.
        QString after = Tr(formRow.rangeText);
        if (!formRow.unit.empty()) {
            after =
                after.isEmpty() ? Tr(formRow.unit) : after + QLatin1Char(' ') + Tr(formRow.unit);
        }
        grid->addWidget(new QLabel(after), row, 2);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    return box;
}

QWidget* CSettingPage::BuildControl(models::FieldIndex field) {
    const models::FieldDescription& description = model_.Model().fields[field];
    QWidget* control = nullptr;
    if (description.IsList()) {
        auto* combo = new QComboBox;
        for (const std::string_view entry : description.list) {
            combo->addItem(Tr(entry));
        }
        // activated: the user's pick only, not the page's own rendering.
        connect(combo, &QComboBox::activated, this,
                [this, field](int index) { model_.OnSelectionChanged(field, index); });
        control = combo;
    } else {
        auto* edit = new QLineEdit;
        // textEdited: the user's typing only, not the page's own rendering.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            model_.OnEditChanged(field, text.toStdString());
        });
        // Return, or the focus gone elsewhere: the value is snapped or marked.
        connect(edit, &QLineEdit::editingFinished, this,
                [this, field] { model_.OnEditLeft(field); });
        control = edit;
    }
    control->setObjectName(Text(description.name));
    int width = kControlWidth;
    if (description.IsList()) {
        // A combo box's size hint is that of its longest entry.
        width = std::max(width, control->sizeHint().width());
    }
    control->setFixedWidth(width);
    controls_[field] = control;
    return control;
}

void CSettingPage::Render() {
    for (models::FieldIndex field = 0; field < controls_.size(); ++field) {
        QWidget* control = controls_[field];
        if (control == nullptr) {
            continue;  // a field the form does not show
        }
        control->setEnabled(model_.IsEnabled(field));
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            if (combo->currentIndex() != model_.Selection(field)) {
                combo->setCurrentIndex(model_.Selection(field));
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            const QString text = QString::fromStdString(model_.EditText(field));
            // Only a changed text is set, so the caret of the edit being typed into stays.
            if (edit->text() != text) {
                edit->setText(text);
            }
            ShowMark(*edit, model_.Mark(field));
        }
    }
}

void CSettingPage::ShowMark(QLineEdit& edit, const std::string& mark) {
    const bool marked = !mark.empty();
    if (edit.property(kMarkedProperty).toBool() == marked && edit.toolTip() == Tr(mark)) {
        return;
    }
    edit.setProperty(kMarkedProperty, marked);
    // The framework's own words, which name the range the field takes.
    edit.setToolTip(Tr(mark));
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Base,
                     marked ? kMarkedBase : QApplication::palette(&edit).color(QPalette::Base));
    edit.setPalette(palette);
}

void CSettingPage::OnSetActive() {
    link_.SetReceiver(&transaction_);
    model_.OnSetActive();
}

void CSettingPage::ReceiveReplies() {
    link_.SetReceiver(&transaction_);
}

bool CSettingPage::OnKillActive() {
    transaction_.OnKillActive();
    return model_.OnKillActive();
}

void CSettingPage::OnPageChanged() {
    Render();
}

void CSettingPage::OnSettingChanged() {
    emit settingChanged();
}

void CSettingPage::OnFocusField(models::FieldIndex field) {
    if (field < controls_.size() && controls_[field] != nullptr) {
        controls_[field]->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(controls_[field])) {
            edit->selectAll();
        }
    }
}

void CSettingPage::OnUploadOutsideRanges(const std::vector<models::FieldIndex>& fields) {
    // The relay's values were taken as they are: the first that needs correcting has the focus.
    if (!fields.empty()) {
        OnFocusField(fields.front());
    }
}

void CSettingPage::OnDeviceIdentified(std::string_view model) {
    emit deviceIdentified(Text(model));
}

void CSettingPage::OnStepTaken(pages::PageStep, const pages::PageContent& before,
                               const pages::PageContent& after) {
    undoStack_->push(new PageStepCommand(model_, before, after, std::move(stepAlongside_)));
    stepAlongside_ = {};
}

void CSettingPage::Undo() {
    model_.LeaveTypedEdit();
    undoStack_->undo();
}

void CSettingPage::Redo() {
    model_.LeaveTypedEdit();
    undoStack_->redo();
}

void CSettingPage::RevertToRelayRead() {
    model_.RevertToRelayRead();
}

void CSettingPage::RevertToSaved(const pages::SettingsRecord& record,
                                 std::function<void(bool undo)> alongside) {
    // A value still being typed in is a step of its own, before the revert.
    model_.LeaveTypedEdit();
    // What else the file holds goes back first, so that the page's change notices already
    // see the whole document as saved.
    if (alongside) {
        alongside(false);
    }
    stepAlongside_ = std::move(alongside);
    model_.RevertTo(record, pages::PageStep::kRevertToSaved);
    if (stepAlongside_) {
        // The page held the file's settings already: the step is only what else changed.
        auto step = std::move(stepAlongside_);
        stepAlongside_ = {};
        const pages::PageContent content = model_.Content();
        undoStack_->push(new PageStepCommand(model_, content, content, std::move(step)));
    }
}

void CSettingPage::MarkSaved() {
    undoStack_->setClean();
}

}  // namespace mzr::gui
