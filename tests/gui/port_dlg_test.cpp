// The port dialog: what it shows when it opens and what OK stores in each case, including the
// framework's messages when the address is not valid.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "gui/comm/port_dlg.h"
#include "gui_fixture.h"
#include "store/registry_keys.h"

namespace mzr::gui {
namespace {

using store::kCommKey;

class PortDlgTest : public GuiFixture {
  protected:
    std::unique_ptr<CPortDlg> Dialog() {
        return std::make_unique<CPortDlg>(
            settings_, ui_, std::vector<app::SerialDevice>{{"/dev/ttyUSB0", "FT232R USB UART"}});
    }
    // The dialog's OK with an entry and an address as typed.
    bool Ok(CPortDlg& dialog, const QString& port, const QString& address) {
        dialog.portList()->setEditText(port);
        dialog.slaveAddressEdit()->setText(address);
        dialog.okButton()->click();
        return dialog.result() == QDialog::Accepted;
    }
    int Stored(const char* name) { return settings_.ReadValue(kCommKey, name, -1); }
};

// On Linux the devices found lead the list with their adapters' names, and a first use offers
// the first of them rather than COM1; without a device found it is COM1 as before.
TEST_F(PortDlgTest, FirstUseOffersTheFirstDeviceFoundAndAddress1) {
    auto dialog = Dialog();
    EXPECT_EQ(dialog->windowTitle(), "Set ComPort");
    EXPECT_EQ(dialog->portList()->currentText(), "/dev/ttyUSB0  (FT232R USB UART)");
    EXPECT_EQ(dialog->slaveAddressEdit()->text(), "1");
    QStringList items;
    for (int i = 0; i < dialog->portList()->count(); ++i) {
        items << dialog->portList()->itemText(i);
    }
    ASSERT_EQ(items.size(), 17);
    EXPECT_EQ(items[0], "/dev/ttyUSB0  (FT232R USB UART)");
    EXPECT_EQ(items[1], "Virtual relay");
    EXPECT_EQ(items[2], "COM1");
    EXPECT_EQ(items.back(), "COM15");
    EXPECT_EQ(CPortDlg(settings_, ui_, {}).portList()->currentText(), "COM1");
    // OK stores the device by its path.
    EXPECT_TRUE(Ok(*dialog, dialog->portList()->currentText(), "1"));
    EXPECT_EQ(settings_.ReadText(kCommKey, store::kDeviceValue), "/dev/ttyUSB0");
    EXPECT_EQ(Dialog()->portList()->currentText(), "/dev/ttyUSB0  (FT232R USB UART)");

    // A stored port is shown, even where a device was found.
    settings_.WriteText(kCommKey, store::kDeviceValue, "");
    settings_.WriteValue(kCommKey, store::kComPortValue, 1);
    EXPECT_EQ(Dialog()->portList()->currentText(), "COM1");
    settings_.WriteValue(kCommKey, store::kComPortValue, 16);
    EXPECT_EQ(Dialog()->portList()->currentText(), "") << "a port outside 1..15 selects nothing";
    settings_.WriteText(kCommKey, store::kDeviceValue, "virtual");
    EXPECT_EQ(Dialog()->portList()->currentText(), "Virtual relay");
}

TEST_F(PortDlgTest, OkStoresPortBaudAndAddress) {
    auto dialog = Dialog();
    EXPECT_TRUE(Ok(*dialog, "COM3", "5"));
    EXPECT_EQ(Stored(store::kComPortValue), 3);
    EXPECT_EQ(Stored(store::kBaudrateValue), 19200);
    EXPECT_EQ(Stored(store::kSlaveAddressValue), 5);
    EXPECT_EQ(dialog->portConfig().portNumber, 3);
    EXPECT_EQ(dialog->portConfig().baudRate, 19200);
    EXPECT_TRUE(ui_.messages().empty());

    // The temporary dialog lives until the end of the full expression, long enough for OK to store
    // its values. The entry's label is stored as the short text "virtual", while a path is stored
    // as typed.
    EXPECT_TRUE(Ok(*Dialog(), "Virtual relay", "7"));
    EXPECT_EQ(settings_.ReadText(kCommKey, store::kDeviceValue), "virtual");
    EXPECT_TRUE(Ok(*Dialog(), "/tmp/relay-link", "7"));
    EXPECT_EQ(settings_.ReadText(kCommKey, store::kDeviceValue), "/tmp/relay-link");
    EXPECT_TRUE(Ok(*Dialog(), "COM2", "7"));
    // The device text has to be emptied, or it would go on overriding the COM port just chosen.
    EXPECT_EQ(settings_.ReadText(kCommKey, store::kDeviceValue), "") << "back to a COM port";
    EXPECT_EQ(Stored(store::kComPortValue), 2);
}

TEST_F(PortDlgTest, AnAddressOutOfRangeStaysOpenAndStoresNothing) {
    auto dialog = Dialog();
    // 255 is a number, but one above the limit of 254. The refusal comes before anything is
    // written, so even the valid COM3 is not stored.
    EXPECT_FALSE(Ok(*dialog, "COM3", "255"));
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Please enter an integer between 1 and 254.");
    EXPECT_EQ(ui_.messages()[0].caption, "SetLXRSeries");
    EXPECT_EQ(ui_.messages()[0].icon, ui::MessageIcon::kExclamation);
    EXPECT_EQ(Stored(store::kComPortValue), -1);
    EXPECT_EQ(Stored(store::kSlaveAddressValue), -1);
    dialog->cancelButton()->click();
    EXPECT_EQ(Stored(store::kComPortValue), -1) << "Cancel writes nothing either";
}

TEST_F(PortDlgTest, ANonNumericAddressStillStoresTheNewPortWithTheOldAddress) {
    // A stored address other than the default 1 shows that the old value is kept and not reset.
    settings_.WriteValue(kCommKey, store::kSlaveAddressValue, 9);
    auto dialog = Dialog();
    EXPECT_FALSE(Ok(*dialog, "COM4", "abc"));
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Please enter an integer.");
    // Unlike an address out of range, text that is no integer stops the OK after the port has been
    // written: 4 is stored and the address stays 9.
    EXPECT_EQ(Stored(store::kComPortValue), 4);
    EXPECT_EQ(Stored(store::kSlaveAddressValue), 9);
    dialog->cancelButton()->click();
    EXPECT_EQ(Stored(store::kComPortValue), 4) << "Cancel does not undo it";
}

}  // namespace
}  // namespace mzr::gui
