#include "gui/app/dlg_relay_sel.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "gui/app/dialog_units.h"
#include "gui/app/translation.h"

namespace mzr::gui {
namespace {

// The template: 141 by 137 units; OK at 7,116 and Cancel at 84,116. The buttons' sizes and
// the radio buttons' boxes are the usual ones of such templates. Each model's protection
// functions stand beside its code, so the columns are as wide as their texts need, and the
// dialog as wide as its columns; the rows keep the template's places.
constexpr int kWidthDu = 141;
constexpr int kHeightDu = 137;
constexpr int kPushWidthDu = 50;
constexpr int kPushHeightDu = 14;
constexpr int kButtonRowDu = 116;
constexpr int kMarginDu = 7;
constexpr int kRadioHeightDu = 10;
constexpr int kRightColumnXDu = 80;
constexpr int kLeftRadioWidthDu = 70;
constexpr int kRightRadioWidthDu = 55;
constexpr int kGapDu = 4;
constexpr int kColumnGapDu = 10;

std::size_t Index(int type) {
    return static_cast<std::size_t>(type - 1);
}

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CDlgRelaySel::CDlgRelaySel(store::SettingsStore& store, QWidget* parent)
    : QDialog(parent), selection_(store) {
    setWindowTitle(QStringLiteral("Relay Selecting"));
    const DialogUnits units(font());

    // Created column by column, top to bottom, which is also the tab order.
    std::vector<app::RelayModelEntry> entries(app::RelayCatalogue().begin(),
                                              app::RelayCatalogue().end());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return std::pair(a.radioX, a.radioY) < std::pair(b.radioX, b.radioY);
    });
    // Each column's boxes are as wide as its widest text: the radio buttons' and the labels'.
    struct Column {
        int radioWidth = 0;
        int labelWidth = 0;
    };
    Column columns[2] = {{units.X(kLeftRadioWidthDu), 0}, {units.X(kRightRadioWidthDu), 0}};
    for (const auto& entry : entries) {
        const bool right = entry.radioX >= kRightColumnXDu;
        auto* button = new QRadioButton(FromView(entry.radioLabel), this);
        button->setObjectName(QStringLiteral("radio%1").arg(entry.radioId));
        // The marks are the selection's, not the buttons' own: a button never unmarks itself,
        // and with a stored type outside the catalogue none is marked.
        button->setAutoExclusive(false);
        const QString functions = QString::fromStdString(app::ProtectionFunctionsText(entry.type));
        auto* label = new QLabel(functions, this);
        label->setObjectName(QStringLiteral("functions%1").arg(entry.radioId));
        // Drawn as a remark beside the code, yet enabled, so that it takes the clicks.
        QPalette remark = label->palette();
        remark.setColor(QPalette::WindowText,
                        remark.color(QPalette::Disabled, QPalette::WindowText));
        label->setPalette(remark);
        button->setToolTip(functions);
        label->setToolTip(functions);
        connect(button, &QRadioButton::clicked, this,
                [this, type = entry.type] { OnClicked(type); });
        // A double click on the code or its functions chooses the model at once.
        button->installEventFilter(this);
        label->installEventFilter(this);
        typeOf_[button] = entry.type;
        typeOf_[label] = entry.type;
        radioButtons_[Index(entry.type)] = button;
        functionLabels_[Index(entry.type)] = label;
        Column& column = columns[right ? 1 : 0];
        column.radioWidth = std::max(column.radioWidth, button->sizeHint().width());
        column.labelWidth = std::max(column.labelWidth, label->sizeHint().width());
    }
    const int leftX = units.X(kMarginDu);
    const int rightX = leftX + columns[0].radioWidth + units.X(kGapDu) + columns[0].labelWidth +
                       units.X(kColumnGapDu);
    for (const auto& entry : entries) {
        const bool right = entry.radioX >= kRightColumnXDu;
        const Column& column = columns[right ? 1 : 0];
        const int x = right ? rightX : leftX;
        const int y = units.Y(entry.radioY);
        const int height = units.Y(kRadioHeightDu);
        radioButtons_[Index(entry.type)]->setGeometry(x, y, column.radioWidth, height);
        functionLabels_[Index(entry.type)]->setGeometry(x + column.radioWidth + units.X(kGapDu), y,
                                                        column.labelWidth, height);
    }
    const int width = std::max(units.X(kWidthDu), rightX + columns[1].radioWidth + units.X(kGapDu) +
                                                      columns[1].labelWidth + units.X(kMarginDu));
    setFixedSize(width, units.Y(kHeightDu));

    okButton_ = new QPushButton(Tr("확인"), this);
    const QSize pushSize(units.X(kPushWidthDu), units.Y(kPushHeightDu));
    okButton_->setGeometry(QRect(QPoint(leftX, units.Y(kButtonRowDu)), pushSize));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(Tr("취소"), this);
    cancelButton_->setGeometry(QRect(
        QPoint(width - units.X(kMarginDu) - pushSize.width(), units.Y(kButtonRowDu)), pushSize));
    connect(okButton_, &QPushButton::clicked, this, &CDlgRelaySel::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &CDlgRelaySel::reject);
    ShowMarks();
}

bool CDlgRelaySel::eventFilter(QObject* watched, QEvent* event) {
    const auto it = typeOf_.find(watched);
    if (it != typeOf_.end()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            OnClicked(it->second);
            accept();
            return true;
        }
        // A click on the functions marks the model, as one on its code does.
        if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(watched)) {
            OnClicked(it->second);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgRelaySel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        okButton_->setText(Tr("확인"));
        cancelButton_->setText(Tr("취소"));
    }
    QDialog::changeEvent(event);
}

QRadioButton* CDlgRelaySel::radioButton(int type) const {
    return app::FindRelayModel(type) ? radioButtons_[Index(type)] : nullptr;
}

QLabel* CDlgRelaySel::functionsLabel(int type) const {
    return app::FindRelayModel(type) ? functionLabels_[Index(type)] : nullptr;
}

void CDlgRelaySel::SetSelection(int type) {
    selection_.SetSelection(type);
    ShowMarks();
}

void CDlgRelaySel::accept() {
    selection_.Accept();
    QDialog::accept();
}

void CDlgRelaySel::showEvent(QShowEvent* event) {
    ShowMarks();
    QDialog::showEvent(event);
}

void CDlgRelaySel::OnClicked(int type) {
    selection_.Click(type);
    ShowMarks();
}

void CDlgRelaySel::ShowMarks() {
    for (const auto& entry : app::RelayCatalogue()) {
        radioButtons_[Index(entry.type)]->setChecked(selection_.IsMarked(entry.type));
    }
}

}  // namespace mzr::gui
