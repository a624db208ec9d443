#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "models/model_description.h"
#include "pages/settings_record.h"

namespace mzr::doc {

// A ".mzr" file as it stands on disk, all numbers little-endian:
//   relay type number   int32 (0: no model chosen, else 1..17)
//   settings payload    the model's fields in its payload order, each in its storage size
//                       (list index, int32 and float 4 bytes, double 8, int16 2)
//   report text         an archived string in CP949
//   trailing fields     the model's trailingFields in their order, each in its storage size;
//                       absent from files written before the model kept them
// A type-0 file is the type number alone: a document saved before any model was chosen.

// The choices the format leaves to a file's writer. Written with the layout it was read with,
// a document gives back its file byte for byte.
struct FileLayout {
    // The report text's length prefix: 1, 3, 7 or 15 bytes; 0 (or a form too short for the
    // text) for the shortest, which this program writes. Another writer may take a longer one.
    std::size_t reportPrefixBytes = 0;
    // The model's trailing fields after the report text; false for a file written before the
    // model kept them.
    bool trailingFields = true;
};

// What a file holds once it has been read completely and found sound.
struct SettingsDocument {
    int type = 0;
    // The model of `type`; nullptr for a type-0 document, which has no record and no text.
    const models::ModelDescription* model = nullptr;
    // The fields the file does not hold keep the values of a new page.
    pages::SettingsRecord record;
    std::string reportTextUtf8;
    // The report text's bytes as the file holds them. A text that is not valid CP949 (written
    // by another program, damaged) reads with U+FFFD in it, which would go back as '?'; a
    // command that leaves the report alone writes these bytes instead, so it keeps them.
    std::vector<std::uint8_t> reportBytes;
    FileLayout layout;
};

// Why a file was refused, in words for the user: "the file ends after 96 of 140 payload bytes".
struct FileError {
    std::string what;
};

// The bytes a model's payload takes in the file (140 for MZR-A01).
std::size_t PayloadSize(const models::ModelDescription& model);

// The file of a model's record (its size that of the model's fields) and report text.
std::vector<std::uint8_t> WriteSettingsFile(const models::ModelDescription& model,
                                            const pages::SettingsRecord& record,
                                            std::string_view reportTextUtf8);

// The same with the report text as the bytes to store, taken as they are (no conversion).
std::vector<std::uint8_t> WriteSettingsFileWithReportBytes(
    const models::ModelDescription& model, const pages::SettingsRecord& record,
    std::span<const std::uint8_t> reportBytes);

// The same laid out as `layout` says.
std::vector<std::uint8_t> WriteSettingsFileWithLayout(const models::ModelDescription& model,
                                                      const pages::SettingsRecord& record,
                                                      std::span<const std::uint8_t> reportBytes,
                                                      const FileLayout& layout);

// The same by type number: a type that has no description (0 above all) is written as the
// type number alone, as the window with no model chosen writes nothing after it.
std::vector<std::uint8_t> WriteSettingsFile(int type, const pages::SettingsRecord& record,
                                            std::string_view reportTextUtf8);

// Reads a whole file, all or nothing: every part is parsed and checked (type number, a
// complete payload, list indexes inside their lists, the report text within the file, no
// bytes after it) before a document is given; a file that fails any check yields only the
// error, so a caller never applies half-read settings.
std::variant<SettingsDocument, FileError> ReadSettingsFile(std::span<const std::uint8_t> bytes);

}  // namespace mzr::doc
