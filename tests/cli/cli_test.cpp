// The command-line tool in-process: top-level usage, every command's help against its own
// option table, usage errors, the address list, and `identify` against a virtual relay.
#include <gtest/gtest.h>

#include <optional>

#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "address_list.h"
#include "arguments.h"
#include "comm/reply_view.h"
#include "command.h"
#include "models/model_catalogue.h"
#include "pages/status_page_model.h"
#include "run.h"
#include "run_in_process.h"
#include "sim/pty_relay.h"
#include "status_output.h"
#include "timestamp.h"
#include "user_settings_folder.h"

namespace mzr::cli {
namespace {

using in_process::Contains;
using in_process::Result;
using in_process::RunMzr;

// Splits at white space alone and knows no quoting, so a quoted argument with a blank in it would
// come out as two words. An empty text gives an empty list.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(text)};
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// Every store read goes to an INI file in a temporary folder, never the user's own.
class CliTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no command is run without the
    // temporary folder in place.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        settingsFolder_.emplace(dir_.path());
    }
    QTemporaryDir dir_;
    // Optional because it can be made only once dir_ is known to be valid. Declared after dir_, it
    // is destroyed first, while the folder still exists.
    std::optional<UserSettingsFolder> settingsFolder_;
};

TEST_F(CliTest, UsageAndHelp) {
    const Result none = RunMzr({});
    EXPECT_EQ(none.code, kExitUsage);
    EXPECT_EQ(none.err, "usage: mzr [--trace] COMMAND [ARGS...] (see 'mzr --help')\n");

    const Result help = RunMzr({"--help"});
    EXPECT_EQ(help.code, kExitOk);
    // The expected text starts with a line break and two blanks and ends with a line break, so
    // each synopsis must fill a line of its own; a mention inside a sentence does not count.
    for (const Command& command : Commands()) {
        EXPECT_TRUE(Contains(help.out, "\n  " + std::string(command.help->synopsis) + "\n"))
            << command.name;
    }
    EXPECT_TRUE(Contains(help.out, "  3  a relay of another model\n")) << help.out;

    const Result unknown = RunMzr({"frobnicate"});
    EXPECT_EQ(unknown.code, kExitUsage);
    EXPECT_EQ(unknown.err, "mzr: unknown command 'frobnicate' (see 'mzr --help')\n");
}

// The help is made from the same rows the parser takes its options from; the synopsis and
// the examples are written by hand, so they are held to those rows here.
TEST_F(CliTest, EveryCommandsHelpDescribesItsOptionsAndItsExamplesParse) {
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.name);
        const CommandHelp& help = *command.help;
        // Two sets of option names are built, one from the option table and one from the synopsis
        // text, and compared as wholes. An option missing on either side fails the test, while
        // order and repeats do not matter.
        std::set<std::string> described;
        for (const OptionHelp& option : help.options) {
            described.emplace(option.name);
            EXPECT_FALSE(option.text.empty()) << option.name;
        }
        std::set<std::string> inSynopsis;
        for (std::string word : Words(help.synopsis)) {
            const std::size_t start = word.find("--");
            if (start == std::string::npos) {
                continue;
            }
            // Cuts the option out of its brackets and value: "[--json]" becomes "--json]" here and
            // "--json" on the next line. When no closing character follows, find_first_of gives
            // npos and substr keeps the whole rest. One option is taken from each word, so
            // alternatives in a synopsis need blanks between them.
            word = word.substr(start);
            inSynopsis.insert(word.substr(0, word.find_first_of("]| =")));
        }
        // The short form has a single dash, which the loop above does not look for, so it is
        // entered under its long name. The blank after "-o" keeps a long option that merely begins
        // with an o from matching.
        if (std::string(help.synopsis).find("-o ") != std::string::npos) {
            inSynopsis.insert("--output");
        }
        EXPECT_EQ(inSynopsis, described) << "the synopsis names the options the table has";

        EXPECT_FALSE(help.examples.empty());
        // Parse takes what follows the command name, so the words before it are checked and
        // removed one after the other: "mzr", a global --trace if there is one, the command, and
        // for fault its action. For "mzr --trace identify --json" only "--json" would be left.
        for (const std::string_view example : help.examples) {
            std::vector<std::string> words = Words(example);
            ASSERT_GE(words.size(), 2U) << example;
            EXPECT_EQ(words[0], "mzr") << example;
            words.erase(words.begin());
            if (words[0] == "--trace") {
                words.erase(words.begin());
            }
            ASSERT_EQ(words[0], command.name) << example;
            words.erase(words.begin());
            if (std::string_view(command.name) == "fault") {
                words.erase(words.begin());  // read or clear
            }
            std::string error;
            // An example that ends in --help passes even when Parse rejects its words, since
            // --help is not held to the command's option table here.
            EXPECT_TRUE(Arguments::Parse(words, help.options, error) || words.back() == "--help")
                << example << ": " << error;
        }

        const Result shown = RunMzr({command.name, "--help"});
        EXPECT_EQ(shown.code, kExitOk) << shown.err;
        EXPECT_TRUE(Contains(shown.out, "usage: mzr " + std::string(help.synopsis) + "\n"));
        for (const OptionHelp& option : help.options) {
            // The label is the option's name, then a blank and its value if it takes one. The
            // search below adds another blank, so a longer option that starts with the same
            // letters cannot stand in for this one.
            const std::string label = std::string(option.name) + (option.value.empty() ? "" : " ") +
                                      std::string(option.value);
            EXPECT_TRUE(Contains(shown.out, label + " ")) << label;
        }
        EXPECT_TRUE(Contains(shown.out, "\n  " + std::string(help.examples.front()) + "\n"));
        // Wrapped for an 80-column terminal (a Hangul syllable is 3 bytes and 2 columns).
        std::istringstream lines(shown.out);
        for (std::string line; std::getline(lines, line);) {
            // Counts columns from UTF-8 bytes: a continuation byte (binary 10xxxxxx) adds 0, a
            // lead byte EA to ED adds 2, and any other byte adds 1. The syllable 정 is EC A0 95 and
            // gives 2 + 0 + 0 = 2, where line.size() would count 3.
            std::size_t columns = 0;
            for (std::size_t i = 0; i < line.size(); ++i) {
                const auto byte = static_cast<unsigned char>(line[i]);
                columns += (byte & 0xC0) == 0x80                                            ? 0
                           : (byte == 0xEA || byte == 0xEB || byte == 0xEC || byte == 0xED) ? 2
                                                                                            : 1;
            }
            EXPECT_LE(columns, 80U) << line;
        }
    }
}

// A usage error is one line with its reason and the pointer to the command's help.
TEST_F(CliTest, AUsageErrorIsOneLineThatPointsToTheHelp) {
    // Arguments with the exact text expected on stderr. The test makes none of the files named
    // here, so these errors must be found before a file is read. The 442 ms in the --reply-window
    // case agree with 8 bytes sent and 45 received at 10 bits a byte: 530 bits at 1200 baud take
    // 441.7 ms. At 19200 baud they take about 28 ms, so of the two rates listed it is the slower
    // one that rules out a window of 300 ms.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"models", "extra"}, "mzr models: takes no arguments (see 'mzr models --help')\n"},
        {{"upload", "MZR-A01"}, "mzr upload: expected MODEL -o FILE (see 'mzr upload --help')\n"},
        {{"show", "a.mzr", "--xml"}, "mzr show: unknown option --xml (see 'mzr show --help')\n"},
        {{"fault", "erase"},
         "mzr fault: expected 'read' or 'clear', then MODEL (see 'mzr fault --help')\n"},
        {{"fault", "read"}, "mzr fault read: expected one MODEL (see 'mzr fault --help')\n"},
        {{"identify", "--address", "255"},
         "mzr identify: --address takes a slave address 1..254, not '255' (see 'mzr identify "
         "--help')\n"},
        {{"new", "MZR-Q99", "-o", "x.mzr"},
         "mzr new: 'MZR-Q99' is not a model (see 'mzr models') (see 'mzr new --help')\n"},
        {{"simulate"}, "mzr simulate: expected one MODEL (see 'mzr simulate --help')\n"},
        {{"diff", "a.mzr"},
         "mzr diff: expected A.mzr B.mzr, or A.mzr --relay (see 'mzr diff --help')\n"},
        {{"diff", "a.mzr", "b.mzr", "--port", "/dev/ttyUSB0"},
         "mzr diff: --port and --address are for --relay (see 'mzr diff --help')\n"},
        {{"scan", "MZR-A01"}, "mzr scan: takes no MODEL or FILE (see 'mzr scan --help')\n"},
        {{"scan", "--addresses", "1-300"},
         "mzr scan: --addresses: '1-300' is not an address 1..254 or a range such as 1-8 (in "
         "'1-300') (see 'mzr scan --help')\n"},
        {{"scan", "--reply-window", "fast"},
         "mzr scan: --reply-window takes 1..10000 ms, not 'fast' (see 'mzr scan --help')\n"},
        {{"scan", "--bauds", "19200,1200", "--reply-window", "300"},
         "mzr scan: --reply-window 300 ms is shorter than the device check's time on the wire "
         "at 1200 baud (442 ms) (see 'mzr scan --help')\n"},
        {{"download", "x.mzr", "--record", "as-left"},
         "mzr download: --record keeps the record of a verified download; give --verify (see "
         "'mzr download --help')\n"},
        {{"download", "x.mzr"},
         "mzr download: the download asks \"정정치를 변경하시겠습니까?\" and there is no terminal "
         "to "
         "answer it; give --yes (see 'mzr download --help')\n"},
    };
    for (const auto& [args, message] : cases) {
        const Result result = RunMzr(args);
        EXPECT_EQ(result.code, kExitUsage) << args[0];
        EXPECT_EQ(result.err, message);
        // The message belongs on stderr alone, so a script that reads stdout gets nothing from a
        // refused command.
        EXPECT_EQ(result.out, "");
    }
}

// Runs the help of `new` with a model named, which adds that model's settings to the usual text.
// The blanks in the expected lines count: the text after a name starts 15 characters from the
// name's start, which is modbusAddress (13 characters) plus two blanks, so tocrPickup (10) is
// followed by five.
TEST_F(CliTest, NewModelHelpListsEverySettingWithItsRangeStepOrEntries) {
    const Result a01 = RunMzr({"new", "MZR-A01", "--help"});
    EXPECT_EQ(a01.code, kExitOk) << a01.err;
    EXPECT_TRUE(Contains(a01.out, "usage: mzr new MODEL -o FILE"));
    EXPECT_TRUE(Contains(a01.out, "\n  tocrPickup     2.0 ~ 12.5, step 0.1; initial 5.0\n"))
        << a01.out;
    EXPECT_TRUE(Contains(a01.out, "\n  tocrCurve      list: 0=OFF, 1=NI, 2=VI,")) << a01.out;
    EXPECT_TRUE(Contains(a01.out, "; initial KVI\n")) << a01.out;
    EXPECT_TRUE(Contains(a01.out, "\n  tsDelay[1]     0.00 ~ 60.00 sec, step 0.01; initial 0\n"))
        << a01.out;
    EXPECT_TRUE(Contains(a01.out, "\n  modbusAddress  1 ~ 254, step 1; initial 1\n")) << a01.out;

    // Every setting of every model, by the name NAME= takes, MODEL in any of its spellings.
    for (const models::CatalogueRow& row : models::Catalogue()) {
        const models::ModelDescription& model = row.describe();
        // The model is given by its type number here, where the run above gave its name, and -h
        // takes the place of --help.
        const Result listed = RunMzr({"new", std::to_string(model.type), "-h"});
        EXPECT_EQ(listed.code, kExitOk) << model.modelName;
        for (const models::FieldDescription& field : model.fields) {
            // The line break and indent before the name and the blank after it make this match a
            // whole name at the start of a row, not part of a longer one.
            EXPECT_TRUE(Contains(listed.out, "\n  " + std::string(field.name) + " "))
                << model.modelName << " " << field.name;
        }
    }

    const Result unknown = RunMzr({"new", "MZR-Q99", "--help"});
    EXPECT_EQ(unknown.code, kExitUsage);
    EXPECT_TRUE(Contains(unknown.err, "'MZR-Q99' is not a model")) << unknown.err;
    EXPECT_EQ(RunMzr({"new", "--help"}).code, kExitOk) << "without MODEL, the help alone";
}

// One range for a single address and for a list: 1..254, as the relays and the port dialog
// take them, although the Modbus standard reserves 248..255.
TEST(AddressList, TakesTheSameRangeAsASingleAddress) {
    std::string error;
    // The result keeps the order of the text, with ranges written out and both ends included:
    // "1-3,12" gives 1, 2, 3 and 12.
    EXPECT_EQ(ParseAddressList("1-3,12", error), (std::vector<int>{1, 2, 3, 12}));
    EXPECT_EQ(ParseAddressList("247-254", error),
              (std::vector<int>{247, 248, 249, 250, 251, 252, 253, 254}));
    // The bad lists cover an address below the range, a range that runs past its end, the first
    // address after it, a range written backwards, an empty item, a range without an end, and text
    // that is no number. One bad part refuses the whole list.
    for (const char* bad : {"0-3", "250-255", "255", "5-3", "1,,2", "1-", "x"}) {
        EXPECT_FALSE(ParseAddressList(bad, error)) << bad;
        EXPECT_TRUE(Contains(error, "1..254") || Contains(error, "twice")) << error;
    }
}

TEST(Timestamp, IsLocalIso8601WithMillisecondsAndTheOffset) {
    // 1234 ms after the epoch is 1 s and 234 ms, so the fraction must read .234. The other digits
    // are matched by shape alone, because the date, the hour and the offset depend on the time
    // zone of the machine that runs the test.
    const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1234));
    const std::string text = LocalTimestamp(when);
    EXPECT_TRUE(
        std::regex_match(text, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.234[+-]\d\d:\d\d)")))
        << text;
}

// A watched block: its time first, as a line of its own or as "time" in JSON; a value the relay
// has not sent yet has no number.
TEST(StatusOutput, AWatchedBlockCarriesItsTimeAndTheFormat) {
    pages::ReportFields fields;
    const pages::StatusPageModel page(models::MzrA01Description(), fields);
    std::ostringstream text;
    PrintStatus(text, page, false, "2026-12-22T09:40:01.234+01:00");
    // 42 characters are the 29 of the time, its line break, and the 12 of "Power Fail" with its
    // two blanks of padding. The comparison therefore also shows that nothing stands before the
    // time or between it and the first row.
    EXPECT_EQ(text.str().substr(0, 42), "2026-12-22T09:40:01.234+01:00\nPower Fail  ");

    std::ostringstream json;
    // No measurements have been given to the page, so Ip still has its displayed "0.00" while its
    // number is null. A reader of the JSON can tell this from a measured zero.
    PrintStatus(json, page, true, "2026-12-22T09:40:01.234+01:00");
    EXPECT_TRUE(Contains(json.str(),
                         "{\"label\": \"Ip\", \"value\": \"0.00\", \"unit\": \"kA\", "
                         "\"number\": null}], \"time\": \"2026-12-22T09:40:01.234+01:00\", "
                         "\"format\": 1}\n"))
        << json.str();
}

// A phasor's magnitude is its number and its angle stands beside it, each as the page shows it:
// Vo 6600 x 0.01f kV at 1200 x 0.1f degrees, in single precision as the model scales them.
TEST(StatusOutput, APhasorHasItsAngleBesideItsNumber) {
    pages::ReportFields fields;
    pages::StatusPageModel page(models::MzrF01Description(), fields);
    // Function 4, 8 bytes: 1000..1003 = 6600, 1200, 25, 3599; then the CRC's two bytes.
    const std::vector<std::uint8_t> reply = {0x01, 0x04, 0x08, 0x19, 0xC8, 0x04, 0xB0,
                                             0x00, 0x19, 0x0E, 0x0F, 0x00, 0x00};
    // The registers come high byte first: 19 C8 is 6600 and shows as 66.00 kV, 04 B0 is 1200 and
    // shows as 120.0 degrees. The second pair, 25 and 3599, becomes 0.25 mA at 359.9 degrees. Two
    // registers make one entry, so the four values give two measurements.
    page.ShowMeasurements(comm::ReplyView(reply));
    std::ostringstream json;
    PrintStatus(json, page, true);
    EXPECT_TRUE(Contains(json.str(),
                         "\"measurements\": [{\"label\": \"Vo\", \"value\": \"66.00 ∠ 120.0 ˚\", "
                         "\"unit\": \"kV\", \"number\": 66.00, \"angle\": 120.0}, "
                         "{\"label\": \"Io\", \"value\": \"0.25 ∠ 359.9 ˚\", \"unit\": \"mA\", "
                         "\"number\": 0.25, \"angle\": 359.9}]"))
        << json.str();
}

// Adds a running virtual relay to the temporary settings. It sits at address 7 instead of the
// profile's default of 1, so a command that asked at the default address would get no answer.
class IdentifyTest : public CliTest {
  protected:
    void SetUp() override {
        // This override replaces the base class's SetUp, so it has to be called by name; without
        // it the commands would run outside the temporary settings folder.
        CliTest::SetUp();
        sim::RelayProfile profile;
        profile.model = "MZR-CD01";
        profile.modelChars = 8;
        profile.registerCount = 37;
        profile.version = "3.02";
        profile.slaveAddress = 7;
        relay_ = std::make_unique<sim::PtyRelay>(profile);
        ASSERT_TRUE(relay_->Start()) << relay_->Error();
    }
    std::unique_ptr<sim::PtyRelay> relay_;
};

TEST_F(IdentifyTest, PrintsModelAndFirmware) {
    const Result text = RunMzr({"identify", "--port", relay_->DevicePath(), "--address", "7"});
    EXPECT_EQ(text.code, kExitOk) << text.err;
    EXPECT_EQ(text.out, "MZR-CD01 firmware 3.02\n");

    const Result json =
        RunMzr({"identify", "--port", relay_->DevicePath(), "--address", "7", "--json"});
    EXPECT_EQ(json.out, "{\"model\": \"MZR-CD01\", \"version\": \"3.02\", \"format\": 1}\n");
}

// Like every other link command: the stored port and address without the options, and
// the options over them for one run.
TEST_F(IdentifyTest, UsesTheStoredPortAndAddress) {
    // The config command writes to the settings store, which outlives a single RunMzr call, so the
    // later identify finds the port and the address there.
    ASSERT_EQ(RunMzr({"config", "COMM/Device", relay_->DevicePath()}).code, kExitOk);
    ASSERT_EQ(RunMzr({"config", "COMM/Slave Address", "7"}).code, kExitOk);
    const Result stored = RunMzr({"identify"});
    EXPECT_EQ(stored.code, kExitOk) << stored.err;
    EXPECT_EQ(stored.out, "MZR-CD01 firmware 3.02\n");

    // No relay answers at 3, so the next run can succeed only if --address wins over the stored
    // value.
    ASSERT_EQ(RunMzr({"config", "COMM/Slave Address", "3"}).code, kExitOk);
    EXPECT_EQ(RunMzr({"identify", "--address", "7"}).code, kExitOk);

    ASSERT_EQ(RunMzr({"config", "COMM/Device", "virtual"}).code, kExitOk);
    const Result builtIn = RunMzr({"identify"});
    EXPECT_EQ(builtIn.code, kExitUsage);
    EXPECT_TRUE(Contains(builtIn.err, "give --port")) << builtIn.err;
    // The two requests are the identify with the stored address and the one with --address 7. The
    // run with "virtual" stored as the device is refused before anything reaches this relay, and
    // the config commands send nothing.
    EXPECT_EQ(relay_->RequestsReceived(), 2U);
}

TEST_F(IdentifyTest, TraceShowsEveryFrameOnStderr) {
    const Result traced =
        RunMzr({"--trace", "identify", "--port", relay_->DevicePath(), "--address", "7"});
    EXPECT_EQ(traced.code, kExitOk);
    // In the request, 00 14 is the register count, 20, and 45 A3 is the CRC. The reply's 45 bytes
    // are the address, the function code, the byte count, 20 x 2 bytes of data and the two CRC
    // bytes: 3 + 40 + 2.
    EXPECT_NE(traced.err.find("TX   8 B  slave 7 fn 3 read holding registers 0, 20\n"
                              "    07 03 00 00 00 14 45 A3"),
              std::string::npos)
        << traced.err;
    EXPECT_NE(traced.err.find("RX  45 B"), std::string::npos);
}

TEST_F(IdentifyTest, FailuresHaveTheirExitCodes) {
    const std::vector<std::string> identify = {"identify", "--port", relay_->DevicePath(),
                                               "--address", "7"};
    // The fault plan is changed on the running relay, so the same arguments meet a different
    // behaviour in each run while the relay's request count goes on.
    relay_->SetFaultPlan(sim::FaultPlan::Exception(6));
    EXPECT_EQ(RunMzr(identify).code, kExitErrorReply);

    relay_->SetFaultPlan(sim::FaultPlan::Silent());
    const Result silent = RunMzr(identify);
    EXPECT_EQ(silent.code, kExitNoReply);
    EXPECT_NE(silent.err.find("Communication failure!"), std::string::npos);
    // The 1 is the run answered with an exception: an error reply is an answer, and the request is
    // not repeated. The 4 are the silent run.
    EXPECT_EQ(relay_->RequestsReceived(), 1U + 4U) << "sent once and re-sent three times";

    // A port that cannot be opened ends with the same exit code as a relay that stays silent; the
    // path in the message tells the two apart.
    const Result missing = RunMzr({"identify", "--port", "/dev/mzr-no-such-port"});
    EXPECT_EQ(missing.code, kExitNoReply);
    EXPECT_NE(missing.err.find("/dev/mzr-no-such-port"), std::string::npos);

    EXPECT_EQ(RunMzr({"identify", "--address", "255"}).code, kExitUsage);
    EXPECT_EQ(RunMzr({"identify", "extra"}).code, kExitUsage);
}

}  // namespace
}  // namespace mzr::cli
