#pragma once

namespace mzr::store {

// Key paths and value names of the settings store, exactly as the program has always kept
// them (under the current user's part of the registry on Windows).
inline constexpr const char* kAutoTestKey = "Software\\Quenwal Co.\\SetMZRSeries\\AutoTest";
inline constexpr const char* kCommKey = "Software\\Quenwal Co.\\SetMZRSeries\\COMM";
inline constexpr const char* kRelayKey = "Software\\Quenwal Co.\\SetMZRSeries\\Relay";
// The window program's verified download: read the settings back after the relay's echo (0/1,
// off until the user turns it on), and the folder its as-left records go to (none: no record).
inline constexpr const char* kVerifyKey = "Software\\Quenwal Co.\\SetMZRSeries\\Verify";
inline constexpr const char* kVerifyAfterDownloadValue = "AfterDownload";
inline constexpr const char* kRecordFolderValue = "RecordFolder";
// The window program's own choices, beside the ones it has always kept.
inline constexpr const char* kViewKey = "Software\\Quenwal Co.\\SetMZRSeries\\View";

inline constexpr const char* kAutoValue = "Auto";
inline constexpr const char* kComPortValue = "ComPort";
inline constexpr const char* kBaudrateValue = "Baudrate";
inline constexpr const char* kSlaveAddressValue = "Slave Address";
inline constexpr const char* kTypeValue = "TYPE";
// A device path chosen in the port dialog (a USB adapter, a pseudo-terminal), or "virtual"
// for the built-in virtual relay; when present it is what Connect opens instead of COMn.
inline constexpr const char* kDeviceValue = "Device";
inline constexpr const char* kVirtualDevice = "virtual";
// The language the window speaks, chosen in its View menu ("en"); missing: the program's own
// texts.
inline constexpr const char* kLanguageValue = "Language";

inline constexpr int kDefaultType = 10;
inline constexpr int kDefaultAuto = 0;
inline constexpr int kDefaultComPort = 1;
inline constexpr int kDefaultBaudrate = 19200;
inline constexpr int kDefaultSlaveAddress = 1;

}  // namespace mzr::store
