#include "gui/comm/port_dlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "gui/app/dialog_units.h"
#include "gui/app/translation.h"
#include "text/control_escapes.h"
#include "ui/application_title.h"
#include "ui/user_interface.h"

namespace mzr::gui {
namespace {

// The template is 107 by 78 units in 9-point Gulim. The port list is widened by kExtraDu (and
// the box, the line and the buttons with it) so that a device path such as
// /dev/serial/by-id/usb-... can be read where the template only had room for "COM15".
constexpr int kExtraDu = 80;
constexpr int kWidthDu = 107 + kExtraDu;
constexpr int kHeightDu = 78;

// Where the machine's serial devices are found, they are the ports to offer first.
#ifdef _WIN32
constexpr bool kRealPortsFirst = false;
#else
constexpr bool kRealPortsFirst = true;
#endif

QFont DialogFont(const QFont& base) {
    QFont font = base;
    // The families are tried in order, with Gulim under both its English and Korean names, and the
    // base font's family last.
    font.setFamilies({QStringLiteral("Gulim"), QStringLiteral("굴림"),
                      QStringLiteral("NanumGothic"), base.family()});
    font.setPointSize(9);
    return font;
}

}  // namespace

CPortDlg::CPortDlg(store::SettingsStore& store, ui::UserInterface& ui,
                   std::vector<app::SerialDevice> devices, QWidget* parent)
    : QDialog(parent),
      form_(store),
      ui_(ui),
      entries_(app::BuildPortList(devices, kRealPortsFirst)) {
    setWindowTitle(QStringLiteral("Set ComPort"));
    setFont(DialogFont(font()));
    const DialogUnits units(font());
    setFixedSize(units.X(kWidthDu), units.Y(kHeightDu));

    auto* group = new QGroupBox(this);
    group->setGeometry(units.Rect(4, 0, 100 + kExtraDu, 75));

    auto* portLabel = new QLabel(QStringLiteral("* Port"), this);
    portLabel->setGeometry(units.Rect(7, 11, 31, 8));
    portList_ = new QComboBox(this);
    portList_->setObjectName(QStringLiteral("portList"));
    // Editable, so that any device path can be typed in; a typed path is a device choice.
    portList_->setEditable(true);
    portList_->setInsertPolicy(QComboBox::NoInsert);
    portList_->setGeometry(units.Rect(56, 7, 44 + kExtraDu, 12));
    for (const auto& entry : entries_) {
        portList_->addItem(QString::fromStdString(entry.text));
    }
    portList_->setMaxVisibleItems(16);

    auto* addressLabel = new QLabel(QStringLiteral("* Slave Add"), this);
    addressLabel->setGeometry(units.Rect(7, 29, 44, 8));
    slaveAddressEdit_ = new QLineEdit(this);
    slaveAddressEdit_->setObjectName(QStringLiteral("slaveAddress"));
    slaveAddressEdit_->setAlignment(Qt::AlignRight);
    slaveAddressEdit_->setGeometry(units.Rect(56, 28, 44, 12));
    auto* rangeLabel = new QLabel(QStringLiteral("(1 ~ 254)"), this);
    rangeLabel->setGeometry(units.Rect(63, 43, 32, 8));
    // Beside the address it fills in, in the room the wider port list made.
    searchButton_ = new QPushButton(QStringLiteral("Search..."), this);
    searchButton_->setObjectName(QStringLiteral("search"));
    searchButton_->setGeometry(units.Rect(104, 27, 44, 14));
    searchButton_->setToolTip(
        QStringLiteral("Look for a relay on this port (addresses 1 to 247, 19200 baud)"));
    connect(searchButton_, &QPushButton::clicked, this, &CPortDlg::OnSearch);
    searchResult_ = new QLabel(this);
    searchResult_->setObjectName(QStringLiteral("searchResult"));
    // It shows the relay's own strings: as text, never as markup.
    searchResult_->setTextFormat(Qt::PlainText);
    searchResult_->setGeometry(units.Rect(104, 43, 78, 8));

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(units.Rect(7, 54, 93 + kExtraDu, 1));

    okButton_ = new QPushButton(Tr("확인"), this);
    okButton_->setGeometry(units.Rect(7, 57, 45 + kExtraDu / 2, 14));
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(Tr("취소"), this);
    cancelButton_->setGeometry(units.Rect(55 + kExtraDu / 2, 57, 45 + kExtraDu / 2, 14));
    connect(okButton_, &QPushButton::clicked, this, &CPortDlg::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &CPortDlg::reject);

    // The stored port is shown (a number outside 1..15 shows nothing), and the stored address.
    // Before any port was stored, the first device found is offered rather than COM1, which
    // names an on-board port that few machines still have.
    portList_->setCurrentIndex(-1);
    const app::PortChoice initial = form_.portStored() || !kRealPortsFirst
                                        ? form_.initialChoice()
                                        : app::FirstRealPort(entries_);
    if (const auto index = app::FindPortEntry(initial, entries_)) {
        portList_->setCurrentIndex(static_cast<int>(*index));
    } else {
        portList_->setEditText(QString::fromStdString(app::PortChoiceText(initial)));
    }
    slaveAddressEdit_->setText(QString::number(form_.initialSlaveAddress()));
}

void CPortDlg::accept() {
    // Spaces around the text are dropped, so a listed port typed with a stray blank still matches
    // its entry.
    const app::PortChoice choice =
        app::PortChoiceFromText(portList_->currentText().trimmed().toStdString(), entries_);
    const auto result = form_.Accept(choice, slaveAddressEdit_->text().toStdString());
    if (!result.accepted) {
        ui_.ShowMessage(result.message.value_or(std::string{}), ui::kApplicationTitle,
                        ui::MessageIcon::kExclamation);
        // The dialog stays open after a refusal, with the whole address selected so that the next
        // key typed replaces it.
        slaveAddressEdit_->setFocus();
        slaveAddressEdit_->selectAll();
        return;
    }
    // Kept before the base class closes the dialog, so the configuration is already in place when
    // a caller's exec() returns.
    portConfig_ = result.portConfig;
    QDialog::accept();
}

void CPortDlg::OnSearch() {
    const app::PortChoice choice =
        app::PortChoiceFromText(portList_->currentText().trimmed().toStdString(), entries_);
    searchResult_->clear();
    QString failure;
    const auto found = searchRelay_(choice, this, failure);
    if (!found) {
        ui_.ShowMessage(failure.isEmpty()
                            ? std::string("No relay answered on this port at 19200 baud.")
                            : failure.toStdString(),
                        ui::kApplicationTitle, ui::MessageIcon::kExclamation);
        return;
    }
    slaveAddressEdit_->setText(QString::number(found->address));
    searchResult_->setText(
        found->exceptionCode
            ? QStringLiteral("a slave at %1 refuses").arg(found->address)
            : QStringLiteral("%1 (%2) at %3")
                  .arg(QString::fromStdString(text::EscapeControls(found->model)),
                       QString::fromStdString(text::EscapeControls(found->firmware)))
                  .arg(found->address));
}

void CPortDlg::mousePressEvent(QMouseEvent* event) {
    // A click on the dialog's empty area takes the focus from the edit being typed into.
    setFocus();
    QDialog::mousePressEvent(event);
}

}  // namespace mzr::gui
