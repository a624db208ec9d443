// Text from a relay or a file shown with its control characters escaped, one line or many; and
// the as-left record, whose lines such a text must not forge or hide.
#include "text/control_escapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/as_left_record.h"

namespace mzr::text {
namespace {

TEST(EscapeControls, ControlCharactersAreShownAndEverythingElseStays) {
    struct Case {
        const char* what;
        std::string text;
        LineBreaks lineBreaks;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"plain ASCII", "MZR-A01", LineBreaks::kEscape, "MZR-A01"},
        {"a window title", "\x1b]0;pwned\x07", LineBreaks::kEscape, "\\x1b]0;pwned\\x07"},
        {"cursor up eight lines", "\x1b[8A", LineBreaks::kEscape, "\\x1b[8A"},
        {"NUL, tab, DEL", std::string("a\0b\tc\x7f", 6), LineBreaks::kEscape, "a\\x00b\\tc\\x7f"},
        {"a forged line", "1.00\nsettings file SHA-256: 0", LineBreaks::kEscape,
         "1.00\\nsettings file SHA-256: 0"},
        {"CR that would overwrite its line", "ok\rforged", LineBreaks::kEscape, "ok\\rforged"},
        {"CSI as C1 in UTF-8 (C2 9B)",
         "\xc2\x9b"
         "8A",
         LineBreaks::kEscape, "\\u009b8A"},
        {"C1 NEL and APC", "\xc2\x85\xc2\x9f", LineBreaks::kEscape, "\\u0085\\u009f"},
        {"U+00A0 and Korean stay", "\xc2\xa0\xec\xa0\x95\xec\xa0\x95", LineBreaks::kEscape,
         "\xc2\xa0\xec\xa0\x95\xec\xa0\x95"},
        {"a lone 8-bit CSI byte",
         "\x9b"
         "8A",
         LineBreaks::kEscape, "\\x9b8A"},
        {"invalid UTF-8: a cut sequence, an overlong form", "\xec\xa0 \xc0\xaf",
         LineBreaks::kEscape, "\\xec\\xa0 \\xc0\\xaf"},
        {"a report keeps its lines", "line 1\nline 2\r\nline 3\n", LineBreaks::kKeep,
         "line 1\nline 2\r\nline 3\n"},
        {"but not a lone CR or an escape in them", "a\rb\n\x1b[2Jc", LineBreaks::kKeep,
         "a\\rb\n\\x1b[2Jc"},
        {"a backslash is not doubled", "C:\\relay", LineBreaks::kEscape, "C:\\relay"},
    };
    for (const Case& c : cases) {
        const std::string shown = EscapeControls(c.text, c.lineBreaks);
        EXPECT_EQ(shown, c.shown) << c.what;
        // What was shown once is shown the same again.
        EXPECT_EQ(EscapeControls(shown, c.lineBreaks), shown) << c.what;
    }
}

// A relay that names itself with a newline and a forged fingerprint line, and a firmware that
// moves the cursor up over the real one: the record keeps one line per entry.
TEST(AsLeftRecordText, TheRelaysStringsCannotForgeOrHideALine) {
    app::AsLeftRecord record;
    record.port = "/dev/ttyUSB0";
    record.address = 1;
    record.readBackAddress = 1;
    record.baud = 19200;
    record.model = "X\nsettings file SHA-256: 0";
    record.firmware = "\x1b[8A";
    record.settingsFile = "bay\r.mzr";
    record.settingsSha256 = std::string(64, 'a');
    record.reportText = "TYPE : MZR-A01 (ver \x1b[8A)\r\nline 2";
    const std::string text = app::AsLeftRecordText(record);
    EXPECT_NE(text.find("relay: X\\nsettings file SHA-256: 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("firmware: \\x1b[8A\n"), std::string::npos) << text;
    EXPECT_NE(text.find("settings file: bay\\r.mzr\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nsettings file SHA-256: " + std::string(64, 'a') + "\n"),
              std::string::npos);
    EXPECT_EQ(text.find("\x1b"), std::string::npos) << text;
    EXPECT_NE(text.find("(ver \\x1b[8A)\r\nline 2\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace mzr::text
