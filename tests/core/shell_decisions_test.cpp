// The shell's decisions apart from its widgets: the relay catalogue, the selection dialog,
// start-up with its production switch, and the port dialog's OK.
#include <gtest/gtest.h>

#include "app/port_settings.h"
#include "app/relay_catalogue.h"
#include "app/relay_selection.h"
#include "app/startup.h"
#include "pages/data_exchange.h"
#include "store/memory_store.h"
#include "store/registry_keys.h"

namespace mzr::app {
namespace {

using store::kCommKey;
using store::kRelayKey;
using store::MemoryStore;

TEST(RelayCatalogue, TypesNamesAndButtons) {
    ASSERT_EQ(RelayCatalogue().size(), 17U);
    for (int type = 1; type <= kModelCount; ++type) {
        EXPECT_EQ(FindRelayModel(type)->type, type);
    }
    EXPECT_EQ(FindRelayModel(10)->modelName, "MZR-AB01");
    EXPECT_EQ(FindRelayModel(10)->radioId, 1001);
    EXPECT_EQ(FindRelayModel(8)->classPrefix, "OLTC");
    // Type 17 stands for several models: its button lists four of them, while the status bar shows
    // the one collective name.
    EXPECT_EQ(StatusBarModelText(17), "MZR-TH00");
    EXPECT_EQ(FindRelayModel(17)->radioLabel, "MZR-TH03/05/07/09");
    // 0 and 18 are the neighbours of the valid range 1 to 17. Both give an empty result instead of
    // the nearest model.
    EXPECT_FALSE(FindRelayModel(0));
    EXPECT_FALSE(FindRelayModel(18));
    // The name is found without regard to case.
    EXPECT_EQ(FindRelayModelByName("mzr-p01")->type, 16);
    EXPECT_TRUE(SelectionSetsTitle(16));
    EXPECT_FALSE(SelectionSetsTitle(17));
}

TEST(RelaySelection, PreselectsTheStoredTypeOrTen) {
    MemoryStore fresh;
    // With no TYPE stored, 10 is marked as a suggestion. StoredRelayType, tested below, does not
    // count it as a choice.
    EXPECT_TRUE(RelaySelection(fresh).IsMarked(10));

    MemoryStore stored;
    stored.WriteValue(kRelayKey, "TYPE", 12);
    EXPECT_TRUE(RelaySelection(stored).IsMarked(12));

    MemoryStore broken;
    // A key that cannot be opened differs from a missing value: the suggestion of 10 falls away
    // and no type is marked.
    broken.MakeUnopenable(kRelayKey);
    RelaySelection none(broken);
    for (int type = 1; type <= kModelCount; ++type) {
        EXPECT_FALSE(none.IsMarked(type));
    }
    EXPECT_EQ(none.Accept(), 0) << "OK with nothing marked keeps 0";
}

TEST(RelaySelection, ClickAcceptAndCancelKeepTheirState) {
    MemoryStore store;
    RelaySelection selection(store);
    // A click moves the mark, so the preselected 10 loses it. The store changes only with Accept,
    // which also returns the type.
    selection.Click(3);
    EXPECT_TRUE(selection.IsMarked(3));
    EXPECT_FALSE(selection.IsMarked(10));
    EXPECT_EQ(selection.Accept(), 3);
    EXPECT_EQ(store.ReadValue(kRelayKey, "TYPE", 0), 3);

    // A click then Cancel: nothing stored, yet the next showing starts from the click.
    selection.Click(7);
    EXPECT_EQ(store.ReadValue(kRelayKey, "TYPE", 0), 3);
    EXPECT_TRUE(selection.IsMarked(7));

    // SetSelection replaces the mark left by the click, just as another click would.
    selection.SetSelection(12);
    EXPECT_TRUE(selection.IsMarked(12));
    EXPECT_FALSE(selection.IsMarked(7));
}

TEST(Startup, AutoTestSwitchIsCreatedOffThenRead) {
    MemoryStore store;
    // The first read returns 0 and also creates the value, which the next line checks. After that
    // the stored number is what counts.
    EXPECT_EQ(ReadAutoTestSwitch(store), 0);
    EXPECT_TRUE(store.HasValue(store::kAutoTestKey, "Auto"));
    store.WriteValue(store::kAutoTestKey, "Auto", 1);
    EXPECT_EQ(ReadAutoTestSwitch(store), 1);

    MemoryStore broken;
    broken.MakeUnopenable(store::kAutoTestKey);
    // When the key cannot be opened the answer is 0, so production mode stays off.
    EXPECT_EQ(ReadAutoTestSwitch(broken), 0);
}

TEST(Startup, ProductionModeNeedsTheSwitchAndABareFileName) {
    struct Case {
        int autoTest;
        std::vector<std::string> arguments;
        bool posix;
        bool opens;
        bool downloads;
    };
    // A directory in the path prevents only the automatic download; the document still opens. The
    // separator depends on the posix flag: '/' counts with it, '\' without it, so
    // "dir/settings.mzr" gives different results in the two modes.
    const Case cases[] = {
        {1, {"settings.mzr"}, true, true, true},
        {0, {"settings.mzr"}, true, true, false},
        {1, {"/tmp/x/settings.mzr"}, true, true, false},
        {1, {"dir/settings.mzr"}, true, true, false},
        {1, {"C:\\jobs\\settings.mzr"}, false, true, false},
        {1, {"dir/settings.mzr"}, false, true, true},  // on Windows only '\' counts
        {1, {}, true, false, false},
    };
    for (const auto& c : cases) {
        const StartupPlan plan = PlanStartup(c.autoTest, c.arguments, c.posix);
        EXPECT_EQ(plan.documentToOpen.has_value(), c.opens);
        EXPECT_EQ(plan.autoDownload, c.downloads)
            << (c.arguments.empty() ? "(none)" : c.arguments[0]);
        // Only a start without arguments reopens the last file, and it never downloads.
        EXPECT_EQ(plan.reopenLast, c.arguments.empty());
    }
}

TEST(Startup, TheLastModelIsOneTheUserChose) {
    MemoryStore store;
    EXPECT_EQ(StoredRelayType(store), std::nullopt) << "TYPE missing: 10 is only preselected";
    for (const int type : {1, 12, 17}) {
        store.WriteValue(store::kRelayKey, store::kTypeValue, type);
        EXPECT_EQ(StoredRelayType(store), type);
    }
    // 0 is what OK leaves when no type is marked, and 18 and -1 lie outside 1 to 17. A stored
    // number like these reads as no choice at all.
    for (const int type : {0, 18, -1}) {
        store.WriteValue(store::kRelayKey, store::kTypeValue, type);
        EXPECT_EQ(StoredRelayType(store), std::nullopt) << type;
    }
}

// The first argument left after --lang is the program's: the document, or one of its options;
// an unknown option is refused instead of opened as a file, "./--name" or "-- --name" opens
// one of that name, and what follows the first argument is not read.
TEST(Startup, TheCommandLineTakesTheLanguageThenTheDocumentOrAnOption) {
    using Kind = CommandLine::Kind;
    struct Case {
        std::vector<std::string> arguments;
        Kind kind;
        std::optional<std::string> language;
        std::vector<std::string> rest;
    };
    // An empty language is not the same as none: --lang ko gives an empty string, and nullopt
    // means that no valid language was given. The option is also taken from behind the document,
    // but after "--" even "--lang" is a plain name. A language read before an unknown option is
    // kept, so the "-x" row still expects "en".
    const Case cases[] = {
        {{}, Kind::kRun, std::nullopt, {}},
        {{"plant.mzr"}, Kind::kRun, std::nullopt, {"plant.mzr"}},
        {{"--lang", "ko", "plant.mzr"}, Kind::kRun, "", {"plant.mzr"}},
        {{"plant.mzr", "--lang=en"}, Kind::kRun, "en", {"plant.mzr"}},
        {{"--lang=ko"}, Kind::kRun, "", {}},
        {{"--bogus"}, Kind::kUsageError, std::nullopt, {}},
        {{"--lang", "en", "-x", "plant.mzr"}, Kind::kUsageError, "en", {}},
        {{"./--bogus"}, Kind::kRun, std::nullopt, {"./--bogus"}},
        {{"--", "--bogus"}, Kind::kRun, std::nullopt, {"--bogus"}},
        {{"--lang", "en", "--", "--lang"}, Kind::kRun, "en", {"--lang"}},
        {{"-"}, Kind::kRun, std::nullopt, {"-"}},
        {{"plant.mzr", "--bogus"}, Kind::kRun, std::nullopt, {"plant.mzr", "--bogus"}},
        {{"--help"}, Kind::kHelp, std::nullopt, {}},
        {{"--lang", "en", "-h"}, Kind::kHelp, "en", {}},
        {{"--version", "plant.mzr"}, Kind::kVersion, std::nullopt, {}},
        {{"--lang", "xx", "plant.mzr"}, Kind::kUsageError, std::nullopt, {}},
        {{"plant.mzr", "--lang"}, Kind::kUsageError, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        const std::string shown = testing::PrintToString(c.arguments);
        EXPECT_EQ(line.kind, c.kind) << shown << ": " << line.error;
        EXPECT_EQ(line.language, c.language) << shown;
        // An error text is present exactly when the kind is a usage error, so callers may test
        // either one.
        EXPECT_EQ(line.error.empty(), c.kind != Kind::kUsageError) << shown;
        // The remaining arguments matter only for a normal run. The --version row has a document
        // behind the option, and what becomes of it is not checked.
        if (c.kind == Kind::kRun) {
            EXPECT_EQ(line.arguments, c.rest) << shown;
        }
    }
    EXPECT_EQ(ParseCommandLine({"--bogus"}).error,
              "unknown option '--bogus' (a file of that name opens as ./--bogus)");
    EXPECT_EQ(ParseCommandLine({"--lang", "xx"}).error, "--lang xx: no such language (ko, en)");
    // The production mode's rule sees the '/' of "./--bogus"; "--" leaves a bare name bare.
    EXPECT_FALSE(PlanStartup(1, ParseCommandLine({"./--bogus"}).arguments, true).autoDownload);
    // "-a.mzr" would be refused as an option by itself. After "--" it is a name without a
    // directory, so with the switch on it is downloaded automatically.
    EXPECT_TRUE(PlanStartup(1, ParseCommandLine({"--", "-a.mzr"}).arguments, true).autoDownload);
}

TEST(DataExchange, IntegerTextAndMessages) {
    EXPECT_EQ(pages::ParseIntegerText(" 42 "), 42);
    EXPECT_EQ(pages::ParseIntegerText("+7"), 7);
    EXPECT_EQ(pages::ParseIntegerText("-3"), -3);
    // The whole text has to be one decimal integer: no digits, trailing letters, a fraction, a
    // hexadecimal form and a second sign are refused, and so is 99999999999, which does not fit in
    // 32 bits.
    for (const char* bad : {"", " ", "12a", "1.5", "0x10", "99999999999", "+-1"}) {
        EXPECT_FALSE(pages::ParseIntegerText(bad)) << bad;
    }
    EXPECT_EQ(pages::IntegerRangeText(1, 254), "Please enter an integer between 1 and 254.");
}

TEST(PortSettings, FirstUseShowsComOneAndAddressOne) {
    MemoryStore store;
    // The form reads the store when it is built, and an empty store gives the numbered port 1 and
    // address 1.
    PortSettingsForm form(store);
    EXPECT_EQ(form.initialChoice().kind, PortChoice::Kind::kNumbered);
    EXPECT_EQ(form.initialChoice().portNumber, 1);
    EXPECT_EQ(form.initialSlaveAddress(), 1);
}

TEST(PortSettings, OkStoresPortAndAddress) {
    MemoryStore store;
    PortSettingsForm form(store);
    const auto result = form.Accept({PortChoice::Kind::kNumbered, 3, {}}, "5");
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.portConfig.portNumber, 3);
    // The dialog passes no baud rate, yet 19200 is both returned and stored beside the port.
    EXPECT_EQ(result.portConfig.baudRate, 19200);
    EXPECT_EQ(store.ReadValue(kCommKey, "ComPort", 0), 3);
    EXPECT_EQ(store.ReadValue(kCommKey, "Baudrate", 0), 19200);
    EXPECT_EQ(store.ReadValue(kCommKey, "Slave Address", 0), 5);
}

TEST(PortSettings, AddressOutOfRangeStoresNothing) {
    MemoryStore store;
    PortSettingsForm form(store);
    // 255 is one above the limit. The range is tested before anything is written, so the valid
    // port 3 is not stored either.
    const auto result = form.Accept({PortChoice::Kind::kNumbered, 3, {}}, "255");
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.message, "Please enter an integer between 1 and 254.");
    EXPECT_FALSE(store.HasValue(kCommKey, "ComPort"));
    EXPECT_FALSE(store.HasValue(kCommKey, "Slave Address"));
}

TEST(PortSettings, NonNumericAddressStillStoresTheNewPortWithThePreviousAddress) {
    MemoryStore store;
    store.WriteValue(kCommKey, "Slave Address", 9);
    PortSettingsForm form(store);
    // Text that is no number behaves differently from a number out of range: the result is refused
    // as well, but port 4 is already stored, and the address stays at the earlier 9.
    const auto result = form.Accept({PortChoice::Kind::kNumbered, 4, {}}, "abc");
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.message, "Please enter an integer.");
    EXPECT_EQ(store.ReadValue(kCommKey, "ComPort", 0), 4);
    EXPECT_EQ(store.ReadValue(kCommKey, "Slave Address", 0), 9);
}

TEST(PortSettings, StoredPortOutsideTheListSelectsNothingAndOkStoresZero) {
    MemoryStore store;
    store.WriteValue(kCommKey, "ComPort", 22);
    PortSettingsForm form(store);
    EXPECT_EQ(form.initialChoice().portNumber, 0);
    // Accepts the choice exactly as it was shown, like a user who presses OK without touching the
    // list. The unlisted 22 is then overwritten by 0.
    form.Accept(form.initialChoice(), "1");
    // The fallback -1 tells a stored 0 apart from a missing value.
    EXPECT_EQ(store.ReadValue(kCommKey, "ComPort", -1), 0);
}

// A device server's link is typed into the port list like a device path; one that does not
// parse is told and stores nothing.
TEST(PortSettings, ANetworkLinkIsStoredAsDeviceAndABadOneIsRefused) {
    MemoryStore store;
    PortSettingsForm form(store);
    EXPECT_TRUE(form.Accept({PortChoice::Kind::kDevice, 0, "mbtcp://192.0.2.7:502"}, "3").accepted);
    EXPECT_EQ(store.ReadText(kCommKey, "Device"), "mbtcp://192.0.2.7:502");

    // A second, empty store is used so that the link accepted above cannot satisfy the checks that
    // nothing was written.
    MemoryStore other;
    const auto refused =
        PortSettingsForm(other).Accept({PortChoice::Kind::kDevice, 0, "tcp://192.0.2.7"}, "3");
    EXPECT_FALSE(refused.accepted);
    // The message begins with the text as typed, followed by what is missing from it.
    EXPECT_EQ(refused.message, "tcp://192.0.2.7: the port is missing (HOST:PORT).");
    EXPECT_FALSE(other.HasValue(kCommKey, "Device"));
    EXPECT_FALSE(other.HasValue(kCommKey, "Slave Address"));
}

TEST(PortSettings, DevicePathsAndTheVirtualRelayAreStoredAsDevice) {
    MemoryStore store;
    PortSettingsForm form(store);
    form.Accept({PortChoice::Kind::kDevice, 0, "/dev/ttyUSB0"}, "1");
    EXPECT_EQ(store.ReadText(kCommKey, "Device"), "/dev/ttyUSB0");
    // A new form on the same store shows the path again, which proves that it was read from the
    // store and not remembered by the first form.
    EXPECT_EQ(PortSettingsForm(store).initialChoice().devicePath, "/dev/ttyUSB0");

    PortSettingsForm(store).Accept({PortChoice::Kind::kVirtualRelay, 0, {}}, "1");
    EXPECT_EQ(StoredPortChoice(store).kind, PortChoice::Kind::kVirtualRelay);

    // A numbered port chosen after the virtual relay has to win. The device entry left by the
    // earlier choice must no longer decide the kind, or the dialog would go on showing the virtual
    // relay.
    PortSettingsForm(store).Accept({PortChoice::Kind::kNumbered, 2, {}}, "1");
    EXPECT_EQ(StoredPortChoice(store).kind, PortChoice::Kind::kNumbered);
    EXPECT_EQ(StoredPortChoice(store).portNumber, 2);
}

}  // namespace
}  // namespace mzr::app
