#include "gui/app/dlg_relay_sel.h"

#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "gui/app/dialog_units.h"
#include "gui/app/translation.h"

namespace mzr::gui {
namespace {

// The template: 141 by 137 units; OK at 7,116 and Cancel at 84,116. The buttons' sizes and
// the radio buttons' boxes are the usual ones of such templates; the left column is wider for
// "MZR-TH03/05/07/09".
constexpr int kWidthDu = 141;
constexpr int kHeightDu = 137;
constexpr int kPushWidthDu = 50;
constexpr int kPushHeightDu = 14;
constexpr int kButtonRowDu = 116;
constexpr int kOkXDu = 7;
constexpr int kCancelXDu = 84;
constexpr int kRadioHeightDu = 10;
constexpr int kRightColumnXDu = 80;
constexpr int kLeftRadioWidthDu = 70;
constexpr int kRightRadioWidthDu = 55;
// The right column's last row starts at 91; below it the left column is alone.
constexpr int kLastRightRowDu = 91;

std::size_t Index(int type) {
    return static_cast<std::size_t>(type - 1);
}

}  // namespace

CDlgRelaySel::CDlgRelaySel(store::SettingsStore& store, QWidget* parent)
    : QDialog(parent), selection_(store) {
    setWindowTitle(QStringLiteral("Relay Selecting"));
    const DialogUnits units(font());
    setFixedSize(units.X(kWidthDu), units.Y(kHeightDu));

    // Created column by column, top to bottom, which is also the tab order.
    std::vector<app::RelayModelEntry> entries(app::RelayCatalogue().begin(),
                                              app::RelayCatalogue().end());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return std::pair(a.radioX, a.radioY) < std::pair(b.radioX, b.radioY);
    });
    for (const auto& entry : entries) {
        auto* button = new QRadioButton(
            QString::fromUtf8(entry.radioLabel.data(), static_cast<int>(entry.radioLabel.size())),
            this);
        button->setObjectName(QStringLiteral("radio%1").arg(entry.radioId));
        // The marks are the selection's, not the buttons' own: a button never unmarks itself,
        // and with a stored type outside the catalogue none is marked.
        button->setAutoExclusive(false);
        // A label wider than its box in this font (the last row's "MZR-TH03/05/07/09") may run
        // on to the dialog's margin: no button stands to its right on that row.
        const int widthDu =
            entry.radioX >= kRightColumnXDu ? kRightRadioWidthDu : kLeftRadioWidthDu;
        QRect box = units.Rect(entry.radioX, entry.radioY, widthDu, kRadioHeightDu);
        if (entry.radioY > kLastRightRowDu) {
            box.setWidth(std::max(box.width(), std::min(button->sizeHint().width(),
                                                        units.X(kWidthDu - 7) - box.x())));
        }
        button->setGeometry(box);
        connect(button, &QRadioButton::clicked, this,
                [this, type = entry.type] { OnClicked(type); });
        radioButtons_[Index(entry.type)] = button;
    }

    okButton_ = new QPushButton(Tr("확인"), this);
    okButton_->setGeometry(units.Rect(kOkXDu, kButtonRowDu, kPushWidthDu, kPushHeightDu));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(Tr("취소"), this);
    cancelButton_->setGeometry(units.Rect(kCancelXDu, kButtonRowDu, kPushWidthDu, kPushHeightDu));
    connect(okButton_, &QPushButton::clicked, this, &CDlgRelaySel::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &CDlgRelaySel::reject);
    ShowMarks();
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
