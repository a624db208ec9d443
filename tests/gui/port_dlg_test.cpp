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

// Runs the port dialog over the fixture's temporary settings without showing it. A dialog takes
// its initial contents from the settings when it is built, so tests write values first and then
// make a new dialog to see them.
class PortDlgTest : public GuiFixture {
  protected:
    // The device list is passed in, so the entries don't depend on the ports of the machine
    // running the test.
    std::unique_ptr<CPortDlg> Dialog() {
        return std::make_unique<CPortDlg>(settings_, ui_, std::vector<std::string>{"/dev/ttyUSB0"});
    }
    // The dialog's OK with an entry and an address as typed.
    bool Ok(CPortDlg& dialog, const QString& port, const QString& address) {
        dialog.portList()->setEditText(port);
        dialog.slaveAddressEdit()->setText(address);
        dialog.okButton()->click();
        // QDialog keeps its last result, so a dialog accepted once would still read as accepted
        // after a refused OK. Use a new dialog for a case that expects a refusal.
        return dialog.result() == QDialog::Accepted;
    }
    // -1 stands for "never written", as neither a port number nor a valid address can be negative.
    int Stored(const char* name) { return settings_.ReadValue(kCommKey, name, -1); }
};

TEST_F(PortDlgTest, FirstUseShowsCom1AndAddress1AndOffersEveryKindOfPort) {
    auto dialog = Dialog();
    EXPECT_EQ(dialog->windowTitle(), "Set ComPort");
    EXPECT_EQ(dialog->portList()->currentText(), "COM1");
    EXPECT_EQ(dialog->slaveAddressEdit()->text(), "1");
    QStringList items;
    for (int i = 0; i < dialog->portList()->count(); ++i) {
        items << dialog->portList()->itemText(i);
    }
    // 15 COM ports, the one device passed in and the virtual relay make 17, so COM15 is at index
    // 14 and the device at 15.
    ASSERT_EQ(items.size(), 17);
    EXPECT_EQ(items.front(), "COM1");
    EXPECT_EQ(items[14], "COM15");
    EXPECT_EQ(items[15], "/dev/ttyUSB0");
    EXPECT_EQ(items.back(), "Virtual relay");

    settings_.WriteValue(kCommKey, store::kComPortValue, 16);
    EXPECT_EQ(Dialog()->portList()->currentText(), "") << "a port outside 1..15 selects nothing";
    // Port 16 is still stored, so this also shows that a stored device text takes precedence over
    // the port number.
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
