#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "doc/settings_file.h"

namespace mzr::doc {

// A settings document as TOML text, for review and version control, and back again:
//
//   model = "MZR-A01"              ("none" for a file with no model chosen)
//   [settings]                     every setting the file holds, in the file's order, as the
//   tocrPickup = 6.5  # ...        Setting page shows it (a list by its entry's text), with
//                                  its label, range and unit as a comment
//   [stored]                       only where the page's text would not give back the bits the
//   tsDelay = 0.30000000000000004  file holds (a value off its step, beyond the page's
//                                  decimals, outside its range): the exact value, a NaN as its
//                                  bits in a hex string ("0x7ff8000000000001")
//   [report]
//   text = """..."""               the report text
//   cp949 = "b1e2..."              only where the text does not give back the file's bytes (a
//                                  text that is not valid CP949): those bytes in hex
//   [file]                         only where the file was laid out otherwise than this program
//   report_prefix_bytes = 7        writes: a longer length prefix of the report text, and
//   trailing_fields = false        no fields after the report text (an older file)
//
// Reading the text of a document gives back its file byte for byte. A value in [stored] is
// taken only while its setting still says what the page shows for it; a setting changed by
// hand is taken from [settings] and tested as the page tests it.
std::string WriteSettingsText(const SettingsDocument& document);

// Why a text was refused; `line` is the text's line (1 for the first), 0 for the text as a
// whole.
struct SettingsTextError {
    std::size_t line = 0;
    std::string what;
};

// The ".mzr" file of a text, or the first thing wrong with it: a TOML syntax error, an unknown
// model, key or setting, a missing setting, a value of the wrong kind, off its list or outside
// its range, a [stored] value that no longer matches its setting.
std::variant<std::vector<std::uint8_t>, SettingsTextError> ReadSettingsText(std::string_view text);

}  // namespace mzr::doc
