/*
 * Builds the text of an as-left record and the name of its file from the same AsLeftRecord.
 * Neither function touches the disk: the caller writes the file and picks the sequence number when
 * a name is already taken.
 */
#include "app/as_left_record.h"

#include <cctype>
#include <cstdio>

namespace mzr::app {
namespace {

// strftime returns 0 when the result does not fit, which gives an empty string here. The longer
// format in use needs 19 characters and a terminator for a four-digit year, well within 32.
std::string Formatted(const std::tm& time, const char* format) {
    char text[32];
    const std::size_t size = std::strftime(text, sizeof text, format, &time);
    return std::string(text, size);
}

}  // namespace

std::string AsLeftRecordText(const AsLeftRecord& record) {
    std::string text;
    text += "As-left record of a verified download\n";
    text += "date: " + Formatted(record.localTime, "%Y-%m-%d %H:%M:%S") + "\n";
    text += "port: " + record.port + "\n";
    text += "address: " + std::to_string(record.address) + "\n";
    // Shown only when the download moved the relay: written at 3 and read back at 7 gives both
    // "address: 3" and "read back at address: 7".
    if (record.readBackAddress != record.address) {
        text += "read back at address: " + std::to_string(record.readBackAddress) + "\n";
    }
    text += "baud: " + std::to_string(record.baud) + "\n";
    text += "relay: " + record.model + "\n";
    text += "firmware: " + record.firmware + "\n";
    text += "settings file: " + record.settingsFile + "\n";
    text += "settings file SHA-256: " +
            (record.settingsSha256.empty() ? std::string("(none: the settings were not read from "
                                                         "a file)")
                                           : record.settingsSha256) +
            "\n";
    text += "\nsettings as verified:\n";
    text += record.reportText;
    // Ends the text with a line break without doubling one that the report already has.
    if (!record.reportText.empty() && record.reportText.back() != '\n') {
        text += '\n';
    }
    return text;
}

std::string AsLeftRecordName(const AsLeftRecord& record, int sequence) {
    std::string model;
    for (const char c : record.catalogueModel) {
        // Other characters are dropped, not replaced, so "AB 1/2" becomes "AB12". The cast is
        // needed because isalnum is undefined for negative char values.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-') {
            model += c;
        }
    }
    std::string name = Formatted(record.localTime, "%Y%m%d-%H%M%S") + "-" + model + "-a" +
                       std::to_string(record.address);
    if (sequence > 1) {
        name += "-" + std::to_string(sequence);
    }
    return name + ".txt";
}

}  // namespace mzr::app
