// The main window's decisions apart from its widgets: which command is enabled when, the
// clock's text, what Connect opens, the port list, and the sizes a virtual relay is served with.
#include <gtest/gtest.h>

#include <set>

#include "app/connect_plan.h"
#include "app/port_list.h"
#include "app/relay_catalogue.h"
#include "app/relay_line_sizes.h"
#include "app/shell_commands.h"
#include "app/shell_texts.h"
#include "app/wait_texts.h"
#include "store/memory_store.h"
#include "store/registry_keys.h"
#include "ui/scripted_user_interface.h"

namespace mzr::app {
namespace {

using C = CommandId;
using P = RelayPage;
using ui::MessageIcon;
using ui::ScriptedUserInterface;

// Table test of IsCommandEnabled. The rows fill ShellState by position: relay type, page, port
// open, number of recent files, reply awaited, then what Undo, Redo, Revert to saved and Revert to
// relay each need. Left-out trailing fields are false. Several neighbouring fields are bools, so
// swapping two of them in the struct would still compile and silently change what these rows test.
TEST(CommandRules, EnablingByTypePageAndPort) {
    struct Case {
        C id;
        ShellState state;
        bool enabled;
    };
    // Many rows come in pairs that differ in one field, so a failure points at the rule that
    // broke. For Report save, types 0 and 18 are both refused on the Report page: a nonzero type
    // alone is not enough.
    const Case cases[] = {
        // Save waits for a model; Save as never does.
        {C::kSave, {0, P::kNone, false, 0}, false},
        {C::kSave, {17, P::kNone, false, 0}, true},
        {C::kSaveAs, {0, P::kNone, false, 0}, true},
        // Report save only on the Report page of a model's sheet.
        {C::kReportSave, {10, P::kReport, false, 0}, true},
        {C::kReportSave, {10, P::kSetting, false, 0}, false},
        {C::kReportSave, {0, P::kReport, false, 0}, false},
        {C::kReportSave, {18, P::kReport, false, 0}, false},
        // The port commands follow the port.
        {C::kPortSettings, {0, P::kNone, false, 0}, true},
        {C::kPortSettings, {0, P::kNone, true, 0}, false},
        {C::kConnect, {0, P::kNone, true, 0}, false},
        {C::kDisconnect, {0, P::kNone, false, 0}, false},
        {C::kDisconnect, {0, P::kNone, true, 0}, true},
        // Download and upload need a model, its Setting page and an open port.
        {C::kDownload, {1, P::kSetting, true, 0}, true},
        {C::kUpload, {17, P::kSetting, true, 0}, true},
        {C::kDownload, {1, P::kSetting, false, 0}, false},
        {C::kDownload, {1, P::kStatus, true, 0}, false},
        {C::kUpload, {1, P::kReport, true, 0}, false},
        {C::kUpload, {0, P::kSetting, true, 0}, false},
        {C::kRecentFile, {0, P::kNone, false, 0}, false},
        {C::kRecentFile, {0, P::kNone, false, 2}, true},
        {C::kHomepage, {0, P::kNone, true, 0}, true},
        // Comparing takes the Setting page's settings; with the relay, over an open port.
        {C::kCompareWithFile, {1, P::kSetting, false, 0}, true},
        {C::kCompareWithFile, {1, P::kStatus, false, 0}, false},
        {C::kCompareWithFile, {0, P::kNone, false, 0}, false},
        {C::kCompareWithRelay, {1, P::kSetting, true, 0}, true},
        {C::kCompareWithRelay, {1, P::kSetting, false, 0}, false},
        // While a reply is awaited nothing may change the link, the model or the document;
        // the bars, the help and Exit stay.
        {C::kDownload, {1, P::kSetting, true, 0, true}, false},
        {C::kUpload, {1, P::kSetting, true, 0, true}, false},
        {C::kDisconnect, {1, P::kSetting, true, 0, true}, false},
        {C::kRelaySelect, {1, P::kSetting, true, 0, true}, false},
        {C::kOpen, {1, P::kSetting, true, 0, true}, false},
        {C::kSave, {1, P::kSetting, true, 0, true}, false},
        {C::kRecentFile, {1, P::kSetting, true, 2, true}, false},
        {C::kExit, {1, P::kSetting, true, 0, true}, true},
        {C::kStatusBar, {1, P::kSetting, true, 0, true}, true},
        {C::kAbout, {1, P::kSetting, true, 0, true}, true},
        // The Edit menu acts on the Setting page, when there is a step, a file or a relay's
        // read to go back to, and never while a reply is awaited.
        {C::kUndo, {1, P::kSetting, false, 0, false, true}, true},
        {C::kUndo, {1, P::kSetting, false, 0, false, false, true}, false},
        {C::kUndo, {1, P::kStatus, false, 0, false, true}, false},
        {C::kUndo, {1, P::kSetting, true, 0, true, true}, false},
        {C::kRedo, {1, P::kSetting, false, 0, false, false, true}, true},
        {C::kRedo, {1, P::kReport, false, 0, false, false, true}, false},
        {C::kRevertToSaved, {1, P::kSetting, false, 0, false, false, false, true}, true},
        {C::kRevertToSaved, {1, P::kSetting, false, 0, false, false, false, false, true}, false},
        {C::kRevertToRelay, {1, P::kSetting, false, 0, false, false, false, false, true}, true},
        {C::kRevertToRelay, {1, P::kSetting, true, 0, true, false, false, false, true}, false},
        {C::kRevertToRelay, {0, P::kNone, false, 0, false, false, false, false, false}, false},
    };
    // EXPECT lets the loop run on, so one run reports each failing row. The message gives the
    // command and type but not the page or flags, so rows sharing both have to be told apart in
    // the table.
    for (const auto& c : cases) {
        EXPECT_EQ(IsCommandEnabled(c.id, c.state), c.enabled)
            << "command " << static_cast<int>(c.id) << " type " << c.state.relayType;
    }
}

// Three checks work together here: each menu entry is a known command, none is listed twice, and
// the number of listed ones equals the size of the command table. A command added to the table but
// to no menu therefore fails the size check.
TEST(CommandRules, MenusAndToolbarNameOnlyKnownCommands) {
    std::set<int> inMenus;
    for (const auto& menu : ShellMenus()) {
        for (const auto& item : menu.items) {
            // An entry may be empty and then names no command; the toolbar check further down
            // turns the same kind of entry into 0.
            if (item) {
                ASSERT_TRUE(FindCommand(*item)) << static_cast<int>(*item);
                // One set serves all the menus, so insert reports false for a command repeated in
                // another menu as well as for one repeated in the same menu.
                EXPECT_TRUE(inMenus.insert(static_cast<int>(*item)).second) << "listed twice";
            }
        }
    }
    EXPECT_EQ(inMenus.size(), ShellCommands().size()) << "every command is in a menu";

    std::vector<int> toolbar;
    for (const auto& item : ShellToolbar()) {
        toolbar.push_back(item ? static_cast<int>(*item) : 0);
    }
    // The raw numbers fix the values of the command ids as well as their order. The three zeros
    // are the empty entries that divide the ten commands into groups of four, three, two and one.
    EXPECT_EQ(toolbar, (std::vector<int>{57600, 57601, 57603, 32777, 0, 133, 134, 135, 0, 130, 131,
                                         0, 57664}));
    EXPECT_EQ(FindCommand(C::kPortSettings)->prompt, "Communication fort set.");
    EXPECT_EQ(FindCommand(C::kPortSettings)->tooltip, "ComPort Set");
}

TEST(ShellTexts, WhatTheProgramWaitsForAndWhatToCheckWhenItGetsNoReply) {
    using Step = pages::TransactionStep;
    // kDeviceCheck and kStatusCheck are separate steps with the same text, so the wording cannot
    // be used to tell them apart.
    const struct {
        Step step;
        const char* text;
    } cases[] = {
        {Step::kDeviceCheck, "Device check on /dev/ttyUSB0, address 1..."},
        {Step::kStatusCheck, "Device check on /dev/ttyUSB0, address 1..."},
        {Step::kDownload, "Download on /dev/ttyUSB0, address 1..."},
        {Step::kUpload, "Upload on /dev/ttyUSB0, address 1..."},
        {Step::kFaultRead, "Fault read on /dev/ttyUSB0, address 1..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WaitingText(c.step, "/dev/ttyUSB0", 1), c.text);
    }
    // The line description goes into the brackets as given, while the baud rate in the advice
    // comes from the last argument. A caller has to pass two values that agree, or the message
    // contradicts itself. The address 12 is used in both sentences.
    EXPECT_EQ(
        NoReplyDetailText("COM3", 12, "19200 baud, 8 data bits, no parity, 1 stop bit", 19200),
        "No reply from address 12 on COM3 (19200 baud, 8 data bits, no parity, 1 stop "
        "bit).\nCheck the cable, that the relay's address is 12 and its baud rate 19200, "
        "and that no other program has the port open.");
}

TEST(ShellTexts, ClockAndTitle) {
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so 124 and 2 must come out as 2024 and 03.
    // The day, minute and second have one digit each, to show that the text pads them with a zero.
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 5;
    time.tm_hour = 14;
    time.tm_min = 7;
    time.tm_sec = 9;
    EXPECT_EQ(ClockText(&time), "2024-03-05 14:07:09");
    // std::localtime can return null, so a missing time must give an empty text and not be
    // dereferenced.
    EXPECT_EQ(ClockText(nullptr), "");
    EXPECT_EQ(FrameWindowTitle("MZR-AB01"), "MZR-AB01 - Set MZR Series");
}

// Shows what PlanConnect makes of the stored values. A non-empty device text wins over the port
// number, the text "virtual" selects the virtual relay, and otherwise the number is used. The
// slave address is checked apart from that choice and can turn the plan into a refusal.
TEST(ConnectPlan, StoredDeviceVirtualRelayOrPortNumberAsStored) {
    // An empty store shows the defaults: port 1, 19200 baud and, checked further down on the same
    // plan, slave address 1 with no refusal.
    store::MemoryStore fresh;
    const ConnectPlan byDefault = PlanConnect(fresh);
    EXPECT_EQ(byDefault.kind, PortChoice::Kind::kNumbered);
    EXPECT_EQ(byDefault.config.portNumber, 1);
    EXPECT_EQ(byDefault.config.baudRate, 19200);

    // The port number is passed on without clamping, even though 40 lies outside the COM1 to COM15
    // that the port list offers. The slave address below is treated differently.
    store::MemoryStore outOfRange;
    outOfRange.WriteValue(store::kCommKey, store::kComPortValue, 40);
    EXPECT_EQ(PlanConnect(outOfRange).config.portNumber, 40) << "opened as stored, fails as such";

    // Both a number and a device are stored, which is what shows the precedence. Once the device
    // text is empty, the 3 that was there all along takes effect again.
    store::MemoryStore device;
    device.WriteValue(store::kCommKey, store::kComPortValue, 3);
    device.WriteText(store::kCommKey, store::kDeviceValue, "/dev/ttyUSB0");
    EXPECT_EQ(PlanConnect(device).kind, PortChoice::Kind::kDevice);
    EXPECT_EQ(PlanConnect(device).devicePath, "/dev/ttyUSB0");
    // The port dialog clears the device with an empty text when a COM port is chosen again.
    device.WriteText(store::kCommKey, store::kDeviceValue, "");
    EXPECT_EQ(PlanConnect(device).kind, PortChoice::Kind::kNumbered);
    EXPECT_EQ(PlanConnect(device).config.portNumber, 3);

    store::MemoryStore virtualRelay;
    virtualRelay.WriteText(store::kCommKey, store::kDeviceValue, "virtual");
    virtualRelay.WriteValue(store::kCommKey, store::kSlaveAddressValue, 7);
    EXPECT_EQ(PlanConnect(virtualRelay).kind, PortChoice::Kind::kVirtualRelay);
    EXPECT_EQ(PlanConnect(virtualRelay).slaveAddress, 7);
    EXPECT_EQ(byDefault.slaveAddress, 1);

    // An address outside 1..254 would go out as its low byte: Connect refuses it, naming it.
    for (const int stored : {0, 255, 256, -1, 70000}) {
        // Worked low bytes: 256 would become 0, -1 would become 255, and 70000, which is 0x11170,
        // would become 0x70, so relay 112 would be addressed instead.
        store::MemoryStore address;
        address.WriteValue(store::kCommKey, store::kSlaveAddressValue, stored);
        const ConnectPlan refused = PlanConnect(address);
        // ASSERT is needed because the next check dereferences the refusal; an empty optional
        // there would be undefined behaviour.
        ASSERT_TRUE(refused.refusal) << stored;
        // A search and not a comparison: the text around it may change, but the stored value,
        // where it is stored and the permitted range must be named.
        EXPECT_NE(refused.refusal->find("the stored slave address is " + std::to_string(stored) +
                                        " (COMM/Slave Address); a slave address is 1..254"),
                  std::string::npos)
            << *refused.refusal;
    }
    // Both ends of the range belong to it. They must be accepted and come through unchanged.
    for (const int stored : {1, 254}) {
        store::MemoryStore address;
        address.WriteValue(store::kCommKey, store::kSlaveAddressValue, stored);
        EXPECT_FALSE(PlanConnect(address).refusal) << stored;
        EXPECT_EQ(PlanConnect(address).slaveAddress, stored);
    }
    EXPECT_FALSE(byDefault.refusal);

    // A chosen model is served as itself. Type 0 has to be replaced because FindRelayLineSizes has
    // no entry for it, as the RelayLineSizes test shows.
    EXPECT_EQ(VirtualRelayType(12), 12);
    EXPECT_EQ(VirtualRelayType(0), 10) << "no model yet: the preselected MZR-AB01";
}

// Without the second argument of BuildPortList the numbered ports come first. COMn then sits at
// index n - 1, the single device at 15 and the virtual relay at 16, which makes 17 entries.
TEST(PortList, ComPortsThenDevicesThenTheVirtualRelay) {
    const auto list = BuildPortList({SerialDevice("/dev/ttyUSB0")});
    ASSERT_EQ(list.size(), 17U);
    EXPECT_EQ(list[0].text, "COM1");
    EXPECT_EQ(list[14].text, "COM15");
    EXPECT_EQ(list[14].choice.portNumber, 15);
    EXPECT_EQ(list[15].choice.kind, PortChoice::Kind::kDevice);
    EXPECT_EQ(list[16].text, "Virtual relay");

    EXPECT_EQ(PortChoiceFromText("COM3", list).portNumber, 3);
    EXPECT_EQ(PortChoiceFromText("Virtual relay", list).kind, PortChoice::Kind::kVirtualRelay);
    // Text that matches no entry is taken as a device path, so a port that was not found can still
    // be typed in.
    const PortChoice typed = PortChoiceFromText("/tmp/relay-link", list);
    EXPECT_EQ(typed.kind, PortChoice::Kind::kDevice);
    EXPECT_EQ(typed.devicePath, "/tmp/relay-link");
    // Empty text must not become a device with an empty path. It gives port number 0 instead, a
    // choice for which FindPortEntry finds no entry in the next test.
    const PortChoice none = PortChoiceFromText("", list);
    EXPECT_EQ(none.kind, PortChoice::Kind::kNumbered);
    EXPECT_EQ(none.portNumber, 0);

    // 15 is the last numbered port with a text; 16 gives an empty text and not a "COM16" that the
    // list does not contain.
    EXPECT_EQ(PortChoiceText(PortChoice{PortChoice::Kind::kNumbered, 15, {}}), "COM15");
    EXPECT_EQ(PortChoiceText(PortChoice{PortChoice::Kind::kNumbered, 16, {}}), "");
    EXPECT_EQ(PortChoiceText(PortChoice{PortChoice::Kind::kVirtualRelay, 0, {}}), "Virtual relay");
    // The device is returned although COM1 stands before it in this list, so FirstRealPort does
    // not simply take the first entry that is not virtual.
    EXPECT_EQ(FirstRealPort(list).devicePath, "/dev/ttyUSB0") << "not the virtual relay";
}

// On Linux the devices found come first with their adapters' names, then the virtual relay,
// then the numbered ports; a device is chosen by its path whatever name its entry shows.
TEST(PortList, RealPortsFirstWithTheAdaptersName) {
    // With true as second argument the order is three devices at 0 to 2, the virtual relay at 3
    // and COM1 to COM15 at 4 to 18, which is 19 entries. COMn is at index n + 3.
    const auto list = BuildPortList(
        {SerialDevice("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "FT232R"),
         SerialDevice("/dev/ttyUSB0", "FT232R USB UART"), SerialDevice("/dev/ttyS0")},
        true);
    ASSERT_EQ(list.size(), 19U);
    EXPECT_EQ(list[0].text, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0")
        << "the link's name says the adapter already";
    // The adapter's name is added after two spaces for display, while the choice keeps the bare
    // path. A device without a name, such as ttyS0 below, shows its path alone.
    EXPECT_EQ(list[1].text, "/dev/ttyUSB0  (FT232R USB UART)");
    EXPECT_EQ(list[1].choice.devicePath, "/dev/ttyUSB0");
    EXPECT_EQ(list[2].text, "/dev/ttyS0");
    EXPECT_EQ(list[3].text, "Virtual relay");
    EXPECT_EQ(list[4].text, "COM1");
    EXPECT_EQ(list[18].text, "COM15");

    // The displayed text has to lead back to the bare path. Taken literally, the name in brackets
    // would become part of the path to open.
    EXPECT_EQ(PortChoiceFromText("/dev/ttyUSB0  (FT232R USB UART)", list).devicePath,
              "/dev/ttyUSB0");
    EXPECT_EQ(PortChoiceFromText("/dev/ttyUSB0", list).devicePath, "/dev/ttyUSB0")
        << "the bare path, typed";
    EXPECT_EQ(FindPortEntry(PortChoice{PortChoice::Kind::kDevice, 0, "/dev/ttyUSB0"}, list), 1U);
    // COM3 is found at 3 + 3 = 6. A lookup that assumed the other order would answer 2, which is
    // ttyS0 here.
    EXPECT_EQ(FindPortEntry(PortChoice{PortChoice::Kind::kNumbered, 3, {}}, list), 6U);
    EXPECT_EQ(FindPortEntry(PortChoice{PortChoice::Kind::kNumbered, 0, {}}, list), std::nullopt);
    EXPECT_EQ(FindPortEntry(PortChoice{PortChoice::Kind::kVirtualRelay, 0, {}}, list), 3U);
    EXPECT_EQ(FirstRealPort(list).devicePath,
              "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");

    // Without a device found, COM1 as before.
    const auto bare = BuildPortList({}, true);
    // The virtual relay now heads the list, yet FirstRealPort passes over it and falls back to
    // COM1.
    EXPECT_EQ(bare.front().text, "Virtual relay");
    EXPECT_EQ(FirstRealPort(bare).kind, PortChoice::Kind::kNumbered);
    EXPECT_EQ(FirstRealPort(bare).portNumber, 1);
}

// The input is deliberately out of order, with one duplicate and two names that do not belong, so
// eight devices go in and five come out.
TEST(PortList, OrdersSerialDevicesByIdThenUsbThenAcmThenOnBoard) {
    const auto ordered = OrderSerialDevices({
        SerialDevice("/dev/serial/by-id/usb-Adapter_A1-if00-port0"),
        SerialDevice("/dev/ttyUSB10"),
        SerialDevice("/dev/ttyACM0"),
        SerialDevice("/dev/ttyUSB2"),
        SerialDevice("/dev/ttyS1"),
        SerialDevice("/dev/ttyUSB2", "CP2102"),
        SerialDevice("/dev/pts/4"),
        SerialDevice("/dev/ttyUSBx"),
    });
    // ttyUSB2 comes before ttyUSB10 because the numbers are compared as numbers; as text, "10"
    // would sort first. The two ttyUSB2 entries become one, which keeps the adapter's name
    // although the named entry came second. /dev/pts/4 and ttyUSBx, which has no number, are left
    // out.
    EXPECT_EQ(ordered, (std::vector<SerialDevice>{
                           SerialDevice("/dev/serial/by-id/usb-Adapter_A1-if00-port0"),
                           SerialDevice("/dev/ttyUSB2", "CP2102"), SerialDevice("/dev/ttyUSB10"),
                           SerialDevice("/dev/ttyACM0"), SerialDevice("/dev/ttyS1")}));
}

// Runs over the whole catalogue, so a model added there without line sizes, or with a name longer
// than its character count, fails here.
TEST(RelayLineSizes, DeviceCheckLengthHoldsEveryIdentity) {
    for (const auto& entry : RelayCatalogue()) {
        const auto sizes = FindRelayLineSizes(entry.type);
        ASSERT_TRUE(sizes);
        // The master reads C characters: the name must fit, and where it is shorter the
        // relay's zero after it must fit too.
        EXPECT_GE(static_cast<std::size_t>(sizes->modelChars), sizes->identity.size());
        // Pins the count to the four lengths in use. Type 10 has 9: the name MZR-AB01 takes 8 and
        // leaves one for the zero after it.
        EXPECT_TRUE(sizes->modelChars == 7 || sizes->modelChars == 8 || sizes->modelChars == 9 ||
                    sizes->modelChars == 11);
    }
    EXPECT_EQ(FindRelayLineSizes(10)->modelChars, 9);
    EXPECT_EQ(FindRelayLineSizes(10)->registerCount, 40);
    EXPECT_EQ(FindRelayLineSizes(14)->modelChars, 11);
    EXPECT_EQ(FindRelayLineSizes(7)->modelChars, 8);
    EXPECT_EQ(FindRelayLineSizes(17)->identity, "MZR-TH03") << "a variant the check accepts";
    // Type 0 stands for no model and has no sizes, so a caller must check the result before using
    // it.
    EXPECT_FALSE(FindRelayLineSizes(0));
}

// Tests the test double itself, since other tests rely on it. Each queued answer is used up by one
// question, and questions are recorded apart from messages, hence two questions but one message.
TEST(ScriptedUserInterface, RecordsMessagesAndAnswersFromItsQueue) {
    ScriptedUserInterface ui;
    ui.QueueAnswer(true);
    EXPECT_TRUE(ui.AskYesNo("Save?", "Set MZR Series"));
    EXPECT_FALSE(ui.AskYesNo("Again?", "Set MZR Series")) << "an empty queue answers no";
    ui.ShowMessage("Failed to open Comport!   ", "COMPORT", MessageIcon::kStop);
    ASSERT_EQ(ui.messages().size(), 1U);
    EXPECT_EQ(ui.messages()[0].icon, MessageIcon::kStop);
    EXPECT_EQ(ui.questions().size(), 2U);
}

}  // namespace
}  // namespace mzr::app
