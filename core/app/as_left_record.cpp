/*
 * Turns one filled record into the text that documents a verified download, and into a file name
 * for it. Both functions only read the record and return strings; creating the file is left to the
 * caller. Strings from outside are treated in two ways: the text escapes control characters, while
 * the name drops characters other than letters, digits and '-'.
 */
#include "app/as_left_record.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "text/control_escapes.h"

namespace mzr::app {
namespace {

// strftime returns 0 when the result and its terminator do not fit, which gives an empty string
// here. With a four-digit year the longest format in use yields 19 characters, within the 32.
std::string Formatted(const std::tm& time, const char* format) {
    char text[32];
    const std::size_t size = std::strftime(text, sizeof text, format, &time);
    return std::string(text, size);
}

// One line's value: the relay's strings, the port and the file name are given by others, and
// a newline or an escape sequence in them could forge or hide a line of the record (its
// SHA-256 among them) when it is read in a terminal.
std::string Line(std::string_view value) {
    return text::EscapeControls(value);
}

}  // namespace

std::string AsLeftRecordText(const AsLeftRecord& record) {
    std::string text;
    text += "As-left record of a verified download\n";
    text += "date: " + Formatted(record.localTime, "%Y-%m-%d %H:%M:%S") + "\n";
    text += "port: " + Line(record.port) + "\n";
    if (!record.relayName.empty()) {
        text += "project relay: " + Line(record.relayName) + "\n";
    }
    text += "address: " + std::to_string(record.address) + "\n";
    // Written only when the two differ, as after a download that changed the relay's own address.
    if (record.readBackAddress != record.address) {
        text += "read back at address: " + std::to_string(record.readBackAddress) + "\n";
    }
    text += "baud: " + std::to_string(record.baud) + "\n";
    text += "relay: " + Line(record.model) + "\n";
    text += "firmware: " + Line(record.firmware) + "\n";
    text += "settings file: " + Line(record.settingsFile) + "\n";
    text += "settings file SHA-256: " +
            (record.settingsSha256.empty() ? std::string("(none: the settings were not read from "
                                                         "a file)")
                                           : record.settingsSha256) +
            "\n";
    text += "\nsettings as verified:\n";
    // Line breaks are kept because the report spans several lines; the values above go through
    // Line, which escapes them.
    const std::string report = text::EscapeControls(record.reportText, text::LineBreaks::kKeep);
    text += report;
    if (!report.empty() && report.back() != '\n') {
        text += '\n';
    }
    return text;
}

std::string AsLeftRecordName(const AsLeftRecord& record, int sequence) {
    const auto safe = [](std::string_view text) {
        std::string kept;
        for (const char c : text) {
            // isalnum needs a value that fits unsigned char, and a plain char may be negative for
            // the bytes of UTF-8 text.
            if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-') {
                kept += c;
            }
        }
        return kept;
    };
    std::string name = Formatted(record.localTime, "%Y%m%d-%H%M%S") + "-";
    // Tested after filtering, so a relay name made only of dropped characters adds no empty part
    // and no double '-'.
    if (const std::string relay = safe(record.relayName); !relay.empty()) {
        name += relay + "-";
    }
    name += safe(record.catalogueModel) + "-a" + std::to_string(record.address);
    if (sequence > 1) {
        name += "-" + std::to_string(sequence);
    }
    return name + ".txt";
}

}  // namespace mzr::app
