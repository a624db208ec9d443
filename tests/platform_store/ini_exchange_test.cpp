// The window program (CRegistrySettings on QSettings) and the command-line tool
// (IniSettingsStore, without Qt) share one settings file: each reads what the other wrote, a
// text comes back as it went in, and a write by either keeps everything else in the file.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QRect>
#include <QSettings>
#include <QStringList>
#include <QVariant>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "settings_folder.h"
#include "store/ini_settings_store.h"
#include "store/registry_keys.h"
#include "store/registry_settings.h"

namespace mzr::platform {
namespace {

using test::SettingsFolder;

constexpr const char* kProgramKey = "Software\\Quenwal Co.\\SetMZRSeries";

IniSettingsStore OwnStore(const SettingsFolder& folder) {
    return IniSettingsStore(folder.StdPath());
}

std::map<QString, QVariant> EveryValue(QSettings& settings) {
    std::map<QString, QVariant> values;
    for (const QString& key : settings.allKeys()) {
        values[key] = settings.value(key);
    }
    return values;
}

struct TextCase {
    const char* label;
    std::string text;
    std::string readBack;  // empty: the text itself
};

std::vector<TextCase> TextCases() {
    return {
        {"a device path", "/dev/ttyUSB0", ""},
        {"a leading blank", " lead", ""},
        {"a trailing blank", "trail ", ""},
        {"blanks only", "   ", ""},
        {"a trailing tab", "tab\t", ""},
        {"a comma", "a,b", ""},
        {"a semicolon", "a;b", ""},
        {"an equals sign", "a=b", ""},
        {"quotes", "say \"hi\"", ""},
        {"backslashes", "C:\\temp\\x", ""},
        {"line breaks", "one\ntwo\r\nthree", ""},
        {"control characters", "\x01\x02\x1f", ""},
        {"a hex digit after a control character",
         "\x01"
         "f1",
         ""},
        {"C escapes", "\a\b\f\v", ""},
        {"a NUL",
         std::string("nul\0"
                     "1x",
                     6),
         ""},
        {"a leading @", "@at", ""},
        {"two leading @", "@@at", ""},
        {"an @ form", "@Invalid()", ""},
        {"another @ form", "@ByteArray(x)", ""},
        {"a Hangul folder", "/home/u/\xea\xb2\x80\xec\xa6\x9d \xea\xb8\xb0\xeb\xa1\x9d/2024", ""},
        {"a character past the BMP", "\xf0\x9f\x98\x80 relay", ""},
        {"DEL", "\x7f", ""},
        {"nothing", "", ""},
        {"escapes spelled out", "\\x41\\n", ""},
        {"everything at once", " \"a\";b, c= \\ ", ""},
        {"Latin-1 letters", "caf\xc3\xa9", ""},
        {"a byte that is no UTF-8", "\xff", "\xef\xbf\xbd"},
        {"a byte order mark first",
         "\xef\xbb\xbf"
         "x",
         "x"},
    };
}

TEST(IniExchangeTest, TextsWrittenByEitherReadBackTheSameThroughTheOther) {
    for (const TextCase& c : TextCases()) {
        SCOPED_TRACE(c.label);
        const std::string expected = c.readBack.empty() ? c.text : c.readBack;
        SettingsFolder ours;
        SettingsFolder theirs;
        ASSERT_TRUE(OwnStore(ours).WriteText(store::kCommKey, store::kDeviceValue, c.text));
        ASSERT_TRUE(CRegistrySettings(theirs.FreshPath())
                        .WriteText(store::kCommKey, store::kDeviceValue, c.text));
        EXPECT_EQ(ours.Bytes(), theirs.Bytes()) << "spelled as QSettings spells it";
        EXPECT_EQ(ours.FreshWindowStore().ReadText(store::kCommKey, store::kDeviceValue), expected);
        EXPECT_EQ(OwnStore(theirs).ReadText(store::kCommKey, store::kDeviceValue), expected);
    }
}

struct KeyCase {
    const char* keyPath;
    const char* name;
    const char* file;  // the whole file after writing 7 there
};

constexpr KeyCase kKeyCases[] = {
    {store::kCommKey, "Slave Address", "[COMM]\nSlave%20Address=7\n"},
    {kProgramKey, "Top", "[General]\nTop=7\n"},
    {"Software\\Quenwal Co.\\SetMZRSeries\\General", "X", "[%General]\nX=7\n"},
    {"Software\\Other Maker\\Tool", "Value", "[Software]\nOther%20Maker\\Tool\\Value=7\n"},
    {"Software\\Quenwal Co.\\SetMZRSeries\\Window\\Main", "State", "[Window]\nMain\\State=7\n"},
    {"software\\QUENWAL CO.\\setmzrseries\\COMM", "ComPort", "[COMM]\nComPort=7\n"},
    {"Software\\Quenwal Co.\\SetMZRSeries\\\\COMM\\", "ComPort", "[COMM]\nComPort=7\n"},
    {store::kCommKey, "a=b;c", "[COMM]\na%3Db%3Bc=7\n"},
    {store::kViewKey, "\xec\x96\xb8\xec\x96\xb4", "[View]\n%UC5B8%UC5B4=7\n"},  // a Hangul name
};

TEST(IniExchangeTest, KeysAreSpelledAndNestedAsQSettingsDoes) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(std::string(c.keyPath) + " / " + c.name);
        SettingsFolder ours;
        SettingsFolder theirs;
        ASSERT_TRUE(OwnStore(ours).WriteValue(c.keyPath, c.name, 7));
        ASSERT_TRUE(CRegistrySettings(theirs.FreshPath()).WriteValue(c.keyPath, c.name, 7));
        EXPECT_EQ(ours.Bytes(), c.file);
        EXPECT_EQ(theirs.Bytes(), c.file);
        EXPECT_EQ(ours.FreshWindowStore().ReadValue(c.keyPath, c.name, 0), 7);
        EXPECT_EQ(OwnStore(theirs).ReadValue(c.keyPath, c.name, 0), 7);
    }
}

// Values as a person or another tool might spell them, which QSettings itself never writes:
// this store must read each as QSettings reads it.
const char* const kHandSpelledValues[] = {
    "\\x41\\101\\?\\'\\q",  // hex, octal, named and unknown escapes
    "\\x4g",                // a hex escape ends at the first non-digit
    "\\x12345",             // and keeps one UTF-16 unit of what it read
    "\\xd83d\\xde00",       // a surrogate pair spelled as two escapes
    "\\xd800",              // a lone surrogate
    "a\\",                  // a backslash at the end
    "a  \\",                // blanks before it are kept
    "a \\x20 ",             // an escaped blank is kept, a bare one is not
    "line\\\n  continued",  // a value carried over a line break
    "a\\\r\nb",             // over a CR LF
    "\"two\nlines\"",       // a quoted line break
    "a\"b c\"d",            // quotes in the middle
    "\"x\" ; a comment",
    "x ; a comment",
    "  padded  ",
    "\"\"quoted\"\" twice",
    "\"unterminated",
    "tab\there",
    "\\0",
    "@ByteArray(\xed\x95\x9c)",  // a character that is no byte
    "@ByteArray(\\xe9)",         // a byte that is no UTF-8
    "@String(a\\0b)",
    "@Rect(1 2 3 4)",
    "@Rect(1 2 3)",  // the wrong number of arguments: a text
    "@Size(1)2)",
    "@Point(1 2)",
    "@Invalid()",
    "@@@",
    "@x",
    "a, b",  // a list
    "a,@b",
    "\"a, b\"",
    "\xe2\x82z",              // a cut UTF-8 sequence before a letter
    "a\xc3",                  // at the end
    "\xc3\"\xa9\"",           // split by a quote
    "\"\xc3\" and \"\xa9\"",  // cut by a quote before a letter, which goes with it
    "\"\xc3\"\xc3\xa9x",
    "\"\xe2\x82\"xyz",
    "\"\xe2\"\x82xyz",  // continued after the quote, then cut
    "\"\xc3\"\\x41b",   // cut before an escape
    "\"\xf0\x9f\"\x98"
    "ab",
    "\xed\xa0\x80",  // an encoded surrogate
    "\xef\xbb\xbf"
    "bom",  // a byte order mark that starts the text is dropped
    "\\n\xef\xbb\xbf"
    "bom",              // even after an escape
    "bom\xef\xbb\xbf",  // one later is kept
};

TEST(IniExchangeTest, HandSpelledValuesReadAsQSettingsReadsThem) {
    for (const char* spelled : kHandSpelledValues) {
        SCOPED_TRACE(spelled);
        SettingsFolder folder;
        ASSERT_TRUE(folder.Write(QByteArray("[COMM]\nDevice=") + spelled + "\n"));
        CRegistrySettings theirs = folder.FreshWindowStore();
        IniSettingsStore ours = OwnStore(folder);
        EXPECT_EQ(ours.ReadText(store::kCommKey, store::kDeviceValue),
                  theirs.ReadText(store::kCommKey, store::kDeviceValue));
        EXPECT_EQ(ours.ReadValue(store::kCommKey, store::kDeviceValue, -1),
                  theirs.ReadValue(store::kCommKey, store::kDeviceValue, -1));
    }
}

// A file that has been through hands: comments, CR LF, a byte order mark, the same section
// twice and in another case, a key given both in [General] and in its own section, a header
// without its ']', a line that is no value.
constexpr char kHandEditedFile[] =
    "\xef\xbb\xbf; settings kept by hand\r\n"
    "Top=1\r\n"
    "[COMM]\r\n"
    "ComPort = 3 ; the adapter\r\n"
    "ComPort=4\r\n"
    "no value here\r\n"
    "Baudrate=  \" 9600 \" \r\n"
    "[comm]\r\n"
    "ComPort=9\r\n"
    "[COMM]\r\n"
    "Slave%20Address=7\r\n"
    "[General]\r\n"
    "COMM\\Baudrate=1200\r\n"
    "Relay\\TYPE=3\r\n"
    "[COMM\\Sub]\r\n"
    "Deep=1\r\n"
    "[COMM%5CSub]\r\n"
    "Deep=2\r\n"
    "[Bad\r\n"
    "w=1\r\n"
    "[%General]\r\n"
    "k=5\r\n"
    "[general]\r\n"
    "Top=6\r\n"
    "[ View ]\r\n"
    "Language=ko\r\n"
    "[]\r\n"
    "Lost=1\r\n";

struct Lookup {
    const char* keyPath;
    const char* name;
};
constexpr Lookup kLookups[] = {
    {store::kCommKey, "ComPort"},
    {store::kCommKey, "Baudrate"},
    {store::kCommKey, "Slave Address"},
    {"Software\\Quenwal Co.\\SetMZRSeries\\comm", "ComPort"},
    {store::kRelayKey, "TYPE"},
    {"Software\\Quenwal Co.\\SetMZRSeries\\COMM\\Sub", "Deep"},
    {"Software\\Quenwal Co.\\SetMZRSeries\\Bad", "w"},
    {"Software\\Quenwal Co.\\SetMZRSeries\\General", "k"},
    {kProgramKey, "Top"},
    {kProgramKey, "Lost"},
    {store::kViewKey, "Language"},
    {store::kAutoTestKey, "Auto"},
};

TEST(IniExchangeTest, AHandEditedFileReadsAsQSettingsReadsIt) {
    SettingsFolder folder;
    ASSERT_TRUE(folder.Write(kHandEditedFile));
    IniSettingsStore ours = OwnStore(folder);
    CRegistrySettings theirs = folder.FreshWindowStore();
    for (const Lookup& lookup : kLookups) {
        SCOPED_TRACE(std::string(lookup.keyPath) + " / " + lookup.name);
        EXPECT_EQ(ours.OpenKey(lookup.keyPath), theirs.OpenKey(lookup.keyPath));
        EXPECT_EQ(ours.ReadText(lookup.keyPath, lookup.name),
                  theirs.ReadText(lookup.keyPath, lookup.name));
        EXPECT_EQ(ours.ReadValue(lookup.keyPath, lookup.name, -1),
                  theirs.ReadValue(lookup.keyPath, lookup.name, -1));
    }
    // What both read, worked out from the rules: the last of a key in a section, the deepest
    // section's over [General]'s, sections case-sensitive.
    EXPECT_EQ(ours.ReadValue(store::kCommKey, "ComPort", -1), 4);
    EXPECT_EQ(ours.ReadText(store::kCommKey, "Baudrate"), " 9600 ");
    EXPECT_EQ(ours.ReadValue(store::kRelayKey, "TYPE", -1), 3);
    EXPECT_EQ(ours.ReadValue(kProgramKey, "Top", -1), 6);
    EXPECT_EQ(ours.ReadText(store::kViewKey, "Language"), "ko");
}

TEST(IniExchangeTest, OurWriteChangesOnlyItsLineOfAHandEditedFile) {
    SettingsFolder folder;
    ASSERT_TRUE(
        folder.Write("\xef\xbb\xbf; kept by hand\r\n"
                     "[COMM]\r\n"
                     "ComPort = 3 ; the adapter\r\n"
                     "; the address below was set at the plant\r\n"
                     "Slave%20Address=7\r\n"
                     "no value here\r\n"
                     "\r\n"
                     "[Relay]\r\n"
                     "TYPE=12"));
    IniSettingsStore ours = OwnStore(folder);
    EXPECT_TRUE(ours.WriteValue(store::kCommKey, store::kComPortValue, 5));
    EXPECT_TRUE(ours.WriteText(store::kCommKey, store::kDeviceValue, "/dev/ttyUSB0"));
    EXPECT_TRUE(ours.WriteValue(store::kRelayKey, store::kTypeValue, 3));
    EXPECT_TRUE(ours.WriteValue(store::kAutoTestKey, store::kAutoValue, 0));
    EXPECT_EQ(folder.Bytes(),
              "\xef\xbb\xbf; kept by hand\r\n"
              "[COMM]\r\n"
              "ComPort = 5 ; the adapter\r\n"
              "; the address below was set at the plant\r\n"
              "Slave%20Address=7\r\n"
              "no value here\r\n"
              "Device=/dev/ttyUSB0\r\n"
              "\r\n"
              "[Relay]\r\n"
              "TYPE=3\r\n"
              "\r\n"
              "[AutoTest]\r\n"
              "Auto=0\r\n");
    const auto file = folder.FreshQSettings();
    EXPECT_EQ(file->value(QStringLiteral("COMM/ComPort")).toInt(), 5);
    EXPECT_EQ(file->value(QStringLiteral("COMM/Slave Address")).toInt(), 7);
    EXPECT_EQ(file->value(QStringLiteral("COMM/Device")).toString(),
              QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(file->value(QStringLiteral("Relay/TYPE")).toInt(), 3);
    EXPECT_EQ(file->value(QStringLiteral("AutoTest/Auto")).toInt(), 0);
}

TEST(IniExchangeTest, OurWriteKeepsEverythingTheWindowProgramWrote) {
    SettingsFolder folder;
    {
        CRegistrySettings window = folder.FreshWindowStore();
        ASSERT_TRUE(window.WriteText(store::kViewKey, store::kLanguageValue, "ko"));
        ASSERT_TRUE(window.WriteText(store::kVerifyKey, store::kRecordFolderValue,
                                     "/home/u/\xea\xb2\x80\xec\xa6\x9d \xea\xb8\xb0\xeb\xa1\x9d"));
        ASSERT_TRUE(window.WriteValue(store::kVerifyKey, store::kVerifyAfterDownloadValue, 1));
        ASSERT_TRUE(window.WriteValue(store::kRelayKey, store::kTypeValue, 12));
        // Whatever else a Qt program keeps there, of Qt's other types.
        const auto qt = folder.FreshQSettings();
        qt->setValue(QStringLiteral("Window/geometry"), QByteArray("\x01\x00\xff", 3));
        qt->setValue(QStringLiteral("Window/recent"), QStringList{"a.mzr", "b, c.mzr"});
        qt->setValue(QStringLiteral("Window/area"), QRect(1, 2, 3, 4));
        qt->setValue(QStringLiteral("Window/scale"), 1.5);
        qt->setValue(QStringLiteral("Window/Panels/left open"), true);
        qt->sync();
        ASSERT_EQ(qt->status(), QSettings::NoError);
    }
    std::map<QString, QVariant> before = EveryValue(*folder.FreshQSettings());
    const QByteArray bytesBefore = folder.Bytes();

    IniSettingsStore ours = OwnStore(folder);
    ASSERT_TRUE(ours.WriteValue(store::kRelayKey, store::kTypeValue, 5));
    EXPECT_EQ(folder.Bytes(), QByteArray(bytesBefore).replace("TYPE=12", "TYPE=5"))
        << "only the changed value's bytes differ";
    ASSERT_TRUE(ours.WriteValue(store::kCommKey, store::kComPortValue, 3));
    ASSERT_TRUE(ours.WriteText(store::kCommKey, store::kDeviceValue, "/dev/ttyUSB0"));

    before[QStringLiteral("Relay/TYPE")] = QStringLiteral("5");
    before[QStringLiteral("COMM/ComPort")] = QStringLiteral("3");
    before[QStringLiteral("COMM/Device")] = QStringLiteral("/dev/ttyUSB0");
    EXPECT_EQ(EveryValue(*folder.FreshQSettings()), before);
}

TEST(IniExchangeTest, TheWindowProgramsWriteKeepsEverythingOursWrote) {
    const std::string folderText =
        "/home/u/\xea\xb2\x80\xec\xa6\x9d \"\xea\xb8\xb0\xeb\xa1\x9d\"; 2024";
    SettingsFolder folder;
    IniSettingsStore ours = OwnStore(folder);
    ASSERT_TRUE(ours.WriteValue(store::kAutoTestKey, store::kAutoValue, 0));
    ASSERT_TRUE(ours.WriteValue(store::kCommKey, store::kComPortValue, 3));
    ASSERT_TRUE(ours.WriteValue(store::kCommKey, store::kSlaveAddressValue, 5));
    ASSERT_TRUE(ours.WriteText(store::kCommKey, store::kDeviceValue, "/dev/pts/3"));
    ASSERT_TRUE(ours.WriteText(store::kVerifyKey, store::kRecordFolderValue, folderText));

    CRegistrySettings window = folder.FreshWindowStore();
    ASSERT_TRUE(window.WriteText(store::kViewKey, store::kLanguageValue, "en"));
    ASSERT_TRUE(window.WriteValue(store::kRelayKey, store::kTypeValue, 7));

    EXPECT_EQ(ours.ReadValue(store::kAutoTestKey, store::kAutoValue, 9), 0);
    EXPECT_EQ(ours.ReadValue(store::kCommKey, store::kComPortValue, 9), 3);
    EXPECT_EQ(ours.ReadValue(store::kCommKey, store::kSlaveAddressValue, 9), 5);
    EXPECT_EQ(ours.ReadText(store::kCommKey, store::kDeviceValue), "/dev/pts/3");
    EXPECT_EQ(ours.ReadText(store::kVerifyKey, store::kRecordFolderValue), folderText);
    EXPECT_EQ(ours.ReadText(store::kViewKey, store::kLanguageValue), "en");
    EXPECT_EQ(ours.ReadValue(store::kRelayKey, store::kTypeValue, 9), 7);
}

// Files an earlier version of the window program left, written by its QSettings: its own
// values and whatever else a Qt program keeps there (groups within groups, Qt's @ forms,
// escapes, lists), with lines a hand or another tool added, bytes that are no UTF-8 among them.
// The one store reads every key of them as QSettings reads it, and its write keeps them.
TEST(IniExchangeTest, FilesAnEarlierWindowProgramWroteReadAsQSettingsReadsThem) {
    SettingsFolder folder;
    {
        const auto earlier = folder.FreshQSettings();
        earlier->setValue(QStringLiteral("AutoTest/Auto"), 1);
        earlier->setValue(QStringLiteral("COMM/ComPort"), 3);
        earlier->setValue(QStringLiteral("COMM/Baudrate"), 19200);
        earlier->setValue(QStringLiteral("COMM/Slave Address"), 17);
        earlier->setValue(QStringLiteral("COMM/Device"),
                          QStringLiteral("/dev/serial/by-id/usb-a b"));
        earlier->setValue(QStringLiteral("Relay/TYPE"), 12);
        earlier->setValue(QStringLiteral("View/Language"), QStringLiteral("en"));
        earlier->setValue(QStringLiteral("Verify/AfterDownload"), true);
        earlier->setValue(QStringLiteral("Verify/RecordFolder"),
                          QString::fromUtf8("/home/u/\xea\xb2\x80\xec\xa6\x9d \"x\"; y\tz\\w"));
        earlier->setValue(QStringLiteral("Window/geometry"), QByteArray("\x01\x00\xff\n", 4));
        earlier->setValue(QStringLiteral("Window/recent"), QStringList{"a.mzr", "b, c.mzr"});
        earlier->setValue(QStringLiteral("Window/one"), QStringList{"only"});
        earlier->setValue(QStringLiteral("Window/none"), QStringList{});
        earlier->setValue(QStringLiteral("Window/area"), QRect(1, 2, 3, 4));
        earlier->setValue(QStringLiteral("Window/scale"), 1.5);
        earlier->setValue(QStringLiteral("Window/at"), QStringLiteral("@home"));
        earlier->setValue(QStringLiteral("Window/Panels/left open"), true);
        earlier->setValue(QStringLiteral("Window/Panels/Deep/er"), QStringLiteral("\x01\x7f"));
        earlier->setValue(QStringLiteral("top level"), QStringLiteral("t"));
        earlier->sync();
        ASSERT_EQ(earlier->status(), QSettings::NoError);
    }
    QByteArray bytes = folder.Bytes();
    bytes +=
        "\n[Hand]\n"
        "raw=caf\xe9 \xff\xfe end\n"
        "cut=\xe2\x82\n"
        "lone=\xed\xa0\x80\n"
        "quoted=\"\xc3\" and \"\xa9\"\n"
        "number=\xef\xbb\xbf"
        "42\n";
    ASSERT_TRUE(folder.Write(bytes));

    const QStringList keys = folder.FreshQSettings()->allKeys();
    ASSERT_EQ(keys.size(), 24) << "nineteen of its own, five by hand";
    IniSettingsStore ours = OwnStore(folder);
    CRegistrySettings theirs = folder.FreshWindowStore();
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
        const std::string keyPath =
            std::string(kProgramKey) +
            (slash < 0
                 ? std::string()
                 : "\\" +
                       key.left(slash).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdString());
        const std::string name = key.mid(slash + 1).toStdString();
        EXPECT_EQ(ours.ReadText(keyPath, name), theirs.ReadText(keyPath, name));
        EXPECT_EQ(ours.ReadValue(keyPath, name, -1), theirs.ReadValue(keyPath, name, -1));
    }
    EXPECT_EQ(ours.ReadValue(store::kCommKey, store::kSlaveAddressValue, 1), 17);
    EXPECT_EQ(ours.ReadValue(store::kAutoTestKey, store::kAutoValue, 0), 1);

    // A write by the one store changes that value and QSettings reads every other as before.
    std::map<QString, QVariant> before = EveryValue(*folder.FreshQSettings());
    ASSERT_TRUE(ours.WriteValue(store::kRelayKey, store::kTypeValue, 5)) << ours.LastError();
    before[QStringLiteral("Relay/TYPE")] = QStringLiteral("5");
    EXPECT_EQ(EveryValue(*folder.FreshQSettings()), before);
}

// The window program's QSettings keeps the file in memory and reads it again only when its
// size or time stamp (to the millisecond) changed. Our writes of the same length, each right
// after one of its own, must still be seen, or its next write would put its old copy back.
TEST(IniExchangeTest, TheWindowProgramNoticesOurSameLengthWritesAndKeepsThem) {
    SettingsFolder folder;
    QSettings window(folder.FreshPath(), QSettings::IniFormat);
    IniSettingsStore ours = OwnStore(folder);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        window.setValue(QStringLiteral("View/Language"), round % 2 == 0 ? "ko" : "en");
        window.sync();
        ASSERT_TRUE(ours.WriteValue(store::kCommKey, store::kComPortValue, 1 + round % 2));
        window.setValue(QStringLiteral("Relay/TYPE"), 10 + round % 2);
        window.sync();
        ASSERT_EQ(ours.ReadValue(store::kCommKey, store::kComPortValue, 0), 1 + round % 2);
    }
}

}  // namespace
}  // namespace mzr::platform
