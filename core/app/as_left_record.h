#pragma once

#include <ctime>
#include <string>

namespace mzr::app {

// What a verified download leaves behind: who was written, with what, and what the relay
// read back, so that the record of a commissioning shows the settings as left in the relay.
struct AsLeftRecord {
    std::tm localTime{};
    std::string port;
    int address = 0;             // the address the download went to
    int readBackAddress = 0;     // where the settings were read back (the new one, if changed)
    int baud = 0;                // the baud rate of the read-back
    std::string model;           // the model string the device check matched
    std::string firmware;        // the version it read
    std::string catalogueModel;  // the model's own name, for the file name
    std::string relayName;       // its name in a project, for the file name; empty for one relay
    std::string settingsFile;    // the file's name as given
    std::string settingsSha256;  // of the file's bytes, 64 hex digits; empty without a file
    std::string reportText;      // the report of the settings read back, UTF-8
};

// The record as UTF-8 text, one "name: value" line each, then the report.
std::string AsLeftRecordText(const AsLeftRecord& record);

// "20261222-081203-MZR-A01-a3": a name that sorts by date and time, then model and address;
// a project's relay has its name after the time ("20261222-081203-F1-MZR-A01-a3"), since two
// relays of one project may have one model and one address on two lines. `sequence` > 1
// appends "-2", "-3" for downloads within the same second. Only letters, digits and '-' reach
// the name, whatever the model string or the relay's name holds.
std::string AsLeftRecordName(const AsLeftRecord& record, int sequence);

}  // namespace mzr::app
