/*
 * Turns a record of settings and a report text into the bytes of a settings file and back, walking
 * payloadOrder and trailingFields in the same order both ways. The writers for a model all end in
 * WriteSettingsFileWithLayout. ReadSettingsFile draws the type, the payload, the report text and
 * the trailing fields from one ByteReader, so each step starts where the one before stopped and
 * the steps cannot change places. Sizes are checked before fields are read, and a failed check
 * returns a FileError in place of the document.
 */
#include "doc/settings_file.h"

#include <string>
#include <type_traits>

#include "doc/archived_string.h"
#include "doc/byte_stream.h"
#include "doc/cp949.h"
#include "models/model_catalogue.h"

namespace mzr::doc {
namespace {

using models::FieldDescription;
using models::FieldIndex;
using models::ModelDescription;
using models::Storage;
using pages::SettingValue;

constexpr std::size_t kTypeBytes = 4;
// Types are taken to be numbered from 1 without gaps, so the catalogue's size is also the highest
// type.
constexpr int kHighestType = static_cast<int>(models::kCatalogueSize);

// These widths have to agree with what WriteValue writes and ReadValue takes: the length checks
// are made with them before the reads.
std::size_t StorageSize(Storage storage) {
    switch (storage) {
        case Storage::kListIndex:
        case Storage::kInt32:
        case Storage::kFloat:
            return 4;
        case Storage::kDouble:
            return 8;
        case Storage::kInt16:
            return 2;
    }
    return 0;
}

// The record holds each value in its field's own type, so the value's type says how many
// bytes it takes.
void WriteValue(ByteWriter& writer, const SettingValue& value) {
    std::visit(
        [&writer](auto v) {
            using T = decltype(v);
            if constexpr (std::is_same_v<T, std::int32_t>) {
                writer.WriteInt32(v);
            } else if constexpr (std::is_same_v<T, double>) {
                writer.WriteDouble(v);
            } else if constexpr (std::is_same_v<T, float>) {
                writer.WriteFloat(v);
            } else {
                // The branch left over is int16; a further type in SettingValue would end up here
                // as well.
                writer.WriteInt16(v);
            }
        },
        value);
}

// The caller has made sure the whole payload is there, so every read succeeds.
SettingValue ReadValue(ByteReader& reader, Storage storage) {
    // value_or gives the type of its optional, so the result is in the field's own type, from
    // which WriteValue later picks the width.
    switch (storage) {
        case Storage::kListIndex:
        case Storage::kInt32:
            return reader.ReadInt32().value_or(0);
        case Storage::kDouble:
            return reader.ReadDouble().value_or(0.0);
        case Storage::kFloat:
            return reader.ReadFloat().value_or(0.0F);
        case Storage::kInt16:
            return reader.ReadInt16().value_or(std::int16_t{0});
    }
    return std::int32_t{0};
}

FileError Error(std::string what) {
    return FileError{std::move(what)};
}

// A null pointer is a valid answer, for type 0, so a caller tests the pointer as well as the
// error.
std::variant<const ModelDescription*, FileError> ModelOfType(std::int32_t type) {
    if (type < 0 || type > kHighestType) {
        return Error("relay type " + std::to_string(type) + " is not known (the types are 1 to " +
                     std::to_string(kHighestType) + ", 0 for no model)");
    }
    // 0 (no model) has no description.
    return models::FindModelDescription(type);
}

// A list index the page could not show is refused here rather than shown as an empty
// selection and written back as -1 by the next save.
std::optional<FileError> ListIndexError(const FieldDescription& field, const SettingValue& value) {
    const auto* index = std::get_if<std::int32_t>(&value);
    if (!field.IsList() || index == nullptr) {
        return std::nullopt;
    }
    // In a list of 3, indexes 0 to 2 pass, and -1 and 3 are refused. The sign is tested before the
    // cast to an unsigned type.
    if (*index >= 0 && static_cast<std::size_t>(*index) < field.list.size()) {
        return std::nullopt;
    }
    return Error(std::string(field.name) + " is " + std::to_string(*index) +
                 ", outside its list of " + std::to_string(field.list.size()) + " entries");
}

// Bytes after the last part are refused: the file has no header, length or checksum, and
// a payload that does not end where the report text's prefix says is the one sign that the
// type number does not describe what follows it (a damaged or foreign file).
std::optional<FileError> TrailingError(const ByteReader& reader, const char* lastPart) {
    if (reader.Remaining() == 0) {
        return std::nullopt;
    }
    const std::size_t extra = reader.Remaining();
    // lastPart ends the sentence: 2 bytes left give '2 unexpected bytes follow the report text'.
    return Error(std::to_string(extra) +
                 (extra == 1 ? " unexpected byte follows the " : " unexpected bytes follow the ") +
                 lastPart);
}

std::size_t SizeOfFields(const ModelDescription& model, std::span<const FieldIndex> fields) {
    std::size_t size = 0;
    for (const FieldIndex field : fields) {
        size += StorageSize(model.fields[field].storage);
    }
    return size;
}

// The fields after the report text are there in full or not at all: a file that ends with its
// report text was written before the model kept them, and they keep their initial values.
// Returns whether they were read.
std::variant<bool, FileError> ReadTrailingFields(ByteReader& reader, const ModelDescription& model,
                                                 pages::SettingsRecord& record) {
    const std::size_t size = SizeOfFields(model, model.trailingFields);
    // With no trailing fields in the model, bytes still left are not an error here; the
    // TrailingError call in ReadSettingsFile refuses them.
    if (size == 0 || reader.Remaining() == 0) {
        return false;
    }
    // None or all: of 8 bytes, 0 left is an older file and 5 left an error, so the reads below
    // cannot run short.
    if (reader.Remaining() < size) {
        return Error("the file ends after " + std::to_string(reader.Remaining()) + " of the " +
                     std::to_string(size) + " bytes after the report text of " +
                     std::string(model.modelName));
    }
    for (const FieldIndex field : model.trailingFields) {
        const SettingValue value = ReadValue(reader, model.fields[field].storage);
        if (auto error = ListIndexError(model.fields[field], value)) {
            return std::move(*error);
        }
        // A bad index in a later field returns with the earlier ones already set; ReadSettingsFile
        // then drops the whole document.
        record.Set(field, value);
    }
    return true;
}

}  // namespace

std::size_t PayloadSize(const ModelDescription& model) {
    return SizeOfFields(model, model.payloadOrder);
}

std::vector<std::uint8_t> WriteSettingsFile(const ModelDescription& model,
                                            const pages::SettingsRecord& record,
                                            std::string_view reportTextUtf8) {
    // A character CP949 lacks is lost here, stored as '?'. The converted bytes are a temporary
    // that lives until the call returns, as long as the span needs them.
    return WriteSettingsFileWithReportBytes(model, record, Utf8ToCp949(reportTextUtf8));
}

std::vector<std::uint8_t> WriteSettingsFileWithReportBytes(
    const ModelDescription& model, const pages::SettingsRecord& record,
    std::span<const std::uint8_t> reportBytes) {
    return WriteSettingsFileWithLayout(model, record, reportBytes, FileLayout{});
}

std::vector<std::uint8_t> WriteSettingsFileWithLayout(const ModelDescription& model,
                                                      const pages::SettingsRecord& record,
                                                      std::span<const std::uint8_t> reportBytes,
                                                      const FileLayout& layout) {
    ByteWriter writer;
    writer.WriteInt32(model.type);
    for (const FieldIndex field : model.payloadOrder) {
        WriteValue(writer, record.Value(field));
    }
    WriteArchivedString(writer, {reportBytes.begin(), reportBytes.end()}, layout.reportPrefixBytes);
    // Fields left out lose the record's values: the next read gives them their initial ones.
    if (layout.trailingFields) {
        for (const FieldIndex field : model.trailingFields) {
            WriteValue(writer, record.Value(field));
        }
    }
    return writer.Take();
}

std::vector<std::uint8_t> WriteSettingsFile(int type, const pages::SettingsRecord& record,
                                            std::string_view reportTextUtf8) {
    if (const ModelDescription* model = models::FindModelDescription(type)) {
        return WriteSettingsFile(*model, record, reportTextUtf8);
    }
    ByteWriter writer;
    writer.WriteInt32(type);
    return writer.Take();
}

std::variant<SettingsDocument, FileError> ReadSettingsFile(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return Error("the file is empty");
    }
    ByteReader reader(bytes);
    const auto type = reader.ReadInt32();
    if (!type) {
        return Error("the file ends after " + std::to_string(bytes.size()) + " of the " +
                     std::to_string(kTypeBytes) + " bytes of the relay type number");
    }
    auto model = ModelOfType(*type);
    if (auto* error = std::get_if<FileError>(&model)) {
        return std::move(*error);
    }
    SettingsDocument document;
    document.type = *type;
    document.model = std::get<const ModelDescription*>(model);
    // Type 0 ends here with the default record and layout; even one byte after the number is
    // refused.
    if (document.model == nullptr) {
        if (auto error = TrailingError(reader, "type number of a file with no model")) {
            return std::move(*error);
        }
        return document;
    }

    const ModelDescription& description = *document.model;
    const std::size_t payloadSize = PayloadSize(description);
    // One check for the whole payload; ReadValue relies on it, as its fallback to 0 would hide a
    // short file.
    if (reader.Remaining() < payloadSize) {
        return Error("the file ends after " + std::to_string(reader.Remaining()) + " of " +
                     std::to_string(payloadSize) + " payload bytes of " +
                     std::string(description.modelName));
    }
    // Set before any field is read, so that trailing fields an older file lacks keep the initial
    // values.
    document.record = pages::SettingsRecord::Initial(description);
    for (const FieldIndex field : description.payloadOrder) {
        const FieldDescription& fieldDescription = description.fields[field];
        const SettingValue value = ReadValue(reader, fieldDescription.storage);
        if (auto error = ListIndexError(fieldDescription, value)) {
            return std::move(*error);
        }
        document.record.Set(field, value);
    }

    const std::size_t beforeText = reader.Remaining();
    auto text = ReadArchivedString(reader);
    if (auto* error = std::get_if<ArchivedStringError>(&text)) {
        return Error(std::move(error->what));
    }
    // The prefix is what the read used beyond the text: 100 bytes before it, 79 after it and a
    // text of 20 give 100 - 79 - 20 = 1.
    document.layout.reportPrefixBytes =
        beforeText - reader.Remaining() - std::get<std::vector<std::uint8_t>>(text).size();
    const auto trailing = ReadTrailingFields(reader, description, document.record);
    if (const auto* error = std::get_if<FileError>(&trailing)) {
        return *error;
    }
    const bool trailingRead = std::get<bool>(trailing);
    // A model without trailing fields writes none either way.
    document.layout.trailingFields = trailingRead || description.trailingFields.empty();
    if (auto error =
            TrailingError(reader, trailingRead ? "fields after the report text" : "report text")) {
        return std::move(*error);
    }
    // The move empties text, so it comes after the size was taken above, and the conversion reads
    // document.reportBytes.
    document.reportBytes = std::get<std::vector<std::uint8_t>>(std::move(text));
    document.reportTextUtf8 = Cp949ToUtf8(document.reportBytes);
    return document;
}

}  // namespace mzr::doc
