/*
 * Writes a settings document as TOML text and turns such text back into the bytes of a settings
 * file. The writer reads each setting's literal back with the reader's own functions, and a value
 * that would not return exactly goes under [stored] too. The reader makes the writer's literal
 * again to see whether a setting still fits its [stored] value, so a change to one direction has
 * to be matched in the other. ReadSettingsText checks the keys and picks the model;
 * ReadModelSettings builds the file and opens it with ReadSettingsFile before giving it out.
 * Errors are returned with a line, 0 for none.
 */
#include "doc/settings_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "doc/archived_string.h"
#include "doc/cp949.h"
#include "doc/setting_literals.h"
#include "doc/toml_text.h"
#include "pages/data_exchange.h"
#include "pages/input_exchange.h"

// The library's reader, compiled into this file alone; errors come back as values, and its
// writer is not needed (the text is written here, with its comments).
#define TOML_HEADER_ONLY 1
// These settings must stand before the include. Without exceptions, toml::parse returns a result
// that has to be tested before table() is called on it.
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

namespace mzr::doc {
namespace {

using models::FieldDescription;
using models::FieldIndex;
using models::ModelDescription;
using models::Storage;
using pages::SettingValue;
using namespace literals;
using namespace toml_text;

// ReadSettingsText compares this in any case and before the models' names, so a model of this name
// could not be picked.
constexpr std::string_view kNoModel = "none";

// A [settings] value read as the page reads its control, before the range test, and what
// that test says of it.
struct SettingReading {
    // Empty when the value cannot be read. A value outside its range is still given, with
    // rangeFailure, and the caller decides: ReadModelSettings takes it only beside an entry in
    // [stored], and Shown counts it as not exact.
    std::optional<SettingValue> value;
    std::string error;         // the value cannot be read at all
    std::string rangeFailure;  // read, but outside its range
};

SettingReading ReadSetting(const FieldDescription& description, const toml::node& node) {
    SettingReading reading;
    switch (description.storage) {
        case Storage::kListIndex: {
            const auto* text = node.as_string();
            if (text == nullptr) {
                reading.error = "takes the text of one of its list's entries (" +
                                ListEntries(description) + ")";
                return reading;
            }
            const std::string& entry = text->get();
            const auto& list = description.list;
            // An exact match goes before one in any case: with entries On and ON, the text ON
            // gives 1 and on gives 0. Of two identical entries the first is found; Shown then sees
            // that the second's index does not come back, and it goes to [stored].
            auto found = std::find(list.begin(), list.end(), entry);
            if (found == list.end()) {
                found = std::find_if(list.begin(), list.end(), [&entry](std::string_view item) {
                    return SameIgnoringCase(item, entry);
                });
            }
            if (found == list.end()) {
                reading.error =
                    "'" + entry + "' is not in its list (" + ListEntries(description) + ")";
                return reading;
            }
            reading.value = static_cast<std::int32_t>(found - list.begin());
            return reading;
        }
        case Storage::kInt32:
        case Storage::kInt16: {
            const auto* integer = node.as_integer();
            // TOML integers have 64 bits, so the limits are tested before the value is narrowed:
            // 40000 fits an int32 field and is refused for an int16.
            const std::int64_t low = description.storage == Storage::kInt16
                                         ? std::numeric_limits<std::int16_t>::min()
                                         : std::numeric_limits<std::int32_t>::min();
            const std::int64_t high = description.storage == Storage::kInt16
                                          ? std::numeric_limits<std::int16_t>::max()
                                          : std::numeric_limits<std::int32_t>::max();
            // A float such as 5.0 is refused as well, as_integer being null for it.
            if (integer == nullptr || integer->get() < low || integer->get() > high) {
                reading.error = pages::kEnterIntegerText;
                return reading;
            }
            const auto value = static_cast<double>(integer->get());
            reading.value = pages::ValueOfStorage(description.storage, value);
            reading.rangeFailure = pages::RangeFailure(description, value).value_or("");
            return reading;
        }
        case Storage::kDouble:
        case Storage::kFloat:
            break;
    }
    std::optional<double> number;
    // An integer is taken for a real field too, so 5 and 5.0 mean the same.
    if (const auto* real = node.as_floating_point()) {
        number = real->get();
    } else if (const auto* integer = node.as_integer()) {
        number = static_cast<double>(integer->get());
    }
    if (!number) {
        reading.error = pages::kEnterNumberText;
        return reading;
    }
    // The page's edit takes no "nan": a NaN is taken only as a file's own value, beside its
    // bits in [stored], as a value outside its range is.
    if (std::isnan(*number)) {
        reading.value = pages::ValueOfStorage(description.storage, *number);
        reading.rangeFailure = pages::kEnterNumberText;
        return reading;
    }
    // A number too large for the field reads as infinity and then fails its range test, as in
    // the edit.
    double value = *number;
    // C++ does not define the conversion of a double beyond the float range to float, so it
    // becomes an infinity first, sign kept: -1e39 turns into -inf.
    if (description.storage == Storage::kFloat &&
        std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        value = std::copysign(std::numeric_limits<double>::infinity(), value);
    }
    reading.value = pages::ValueOfStorage(description.storage, value);
    // The test gets the double as written, not the float made of it: 0.1 is tested as 0.1 and not
    // as 0.10000000149011612.
    reading.rangeFailure = pages::RangeFailure(description, value).value_or("");
    return reading;
}

// A [stored] value: the file's own, checked only as the file reader checks it.
std::variant<SettingValue, std::string> ReadStored(const FieldDescription& description,
                                                   const toml::node& node) {
    switch (description.storage) {
        case Storage::kListIndex: {
            const auto* integer = node.as_integer();
            if (integer == nullptr || integer->get() < 0 ||
                static_cast<std::uint64_t>(integer->get()) >= description.list.size()) {
                return std::string("takes an index into its list of ") +
                       std::to_string(description.list.size()) + " entries";
            }
            return static_cast<std::int32_t>(integer->get());
        }
        case Storage::kInt32:
        case Storage::kInt16: {
            const auto* integer = node.as_integer();
            const bool narrow = description.storage == Storage::kInt16;
            const std::int64_t low = narrow ? std::numeric_limits<std::int16_t>::min()
                                            : std::numeric_limits<std::int32_t>::min();
            const std::int64_t high = narrow ? std::numeric_limits<std::int16_t>::max()
                                             : std::numeric_limits<std::int32_t>::max();
            if (integer == nullptr || integer->get() < low || integer->get() > high) {
                return std::string(narrow ? "takes a 16-bit integer" : "takes a 32-bit integer");
            }
            if (narrow) {
                return static_cast<std::int16_t>(integer->get());
            }
            return static_cast<std::int32_t>(integer->get());
        }
        case Storage::kDouble:
        case Storage::kFloat:
            break;
    }
    const bool single = description.storage == Storage::kFloat;
    if (const auto* text = node.as_string()) {
        const std::string& hex = text->get();
        const std::size_t digits = single ? 8 : 16;
        std::uint64_t bits = 0;
        const char* first = hex.data() + 2;
        const char* last = hex.data() + hex.size();
        // from_chars reads no 0x and stops at the first character that is no hex digit, so the
        // prefix is compared apart and the end must be reached. The fixed width, 8 or 16 digits,
        // rules out overflow.
        if (hex.size() != digits + 2 || hex.compare(0, 2, "0x") != 0 ||
            std::from_chars(first, last, bits, 16).ptr != last) {
            return std::string("takes a number, or its bits as \"0x\" and ") +
                   std::to_string(digits) + " hex digits";
        }
        if (single) {
            return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        }
        return std::bit_cast<double>(bits);
    }
    std::optional<double> number;
    if (const auto* real = node.as_floating_point()) {
        number = real->get();
    } else if (const auto* integer = node.as_integer()) {
        number = static_cast<double>(integer->get());
    }
    if (!number) {
        return std::string("takes a number");
    }
    if (!single) {
        return *number;
    }
    // A plain nan is refused because it does not say which bits the float had. The size test
    // stands before the cast, which is undefined for larger numbers. Infinities pass. Last, the
    // number must be a float exactly: 0.5 is, 0.1 is not, since its nearest float is
    // 0.10000000149011612.
    if (std::isnan(*number) ||
        (std::isfinite(*number) &&
         std::fabs(*number) > static_cast<double>(std::numeric_limits<float>::max())) ||
        static_cast<double>(static_cast<float>(*number)) != *number) {
        return std::string("is not a single-precision value");
    }
    return static_cast<float>(*number);
}

// A literal read as the text reader reads it.
toml::parse_result ParseLiteral(const std::string& literal) {
    // The callers use get("v") without a null test, which holds because a successful parse has
    // this key.
    return toml::parse("v = " + literal);
}

std::optional<SettingValue> SettingValueOfLiteral(const FieldDescription& description,
                                                  const std::string& literal) {
    const auto parsed = ParseLiteral(literal);
    if (!parsed) {
        return std::nullopt;
    }
    // rangeFailure is not looked at: a value outside its range is one of those that [stored]
    // holds, and it still has to be compared.
    return ReadSetting(description, *parsed.table().get("v")).value;
}

// The [settings] literal of a value: the page's text, or where the library would not read
// that text (a number beyond the largest double once rounded to the page's digits), the value
// itself.
std::string ShownLiteral(const ModelDescription& model, FieldIndex field,
                         const SettingValue& value) {
    const FieldDescription& description = model.fields[field];
    std::string literal = SettingLiteral(description, PageText(model, field, value), value);
    // Tests only that the literal parses; whether it gives the value back is for Shown to find
    // out. The largest double, 1.7976931348623157e+308, rounds to 1.79769313486232e+308 at 15
    // digits, which no double reaches.
    if (ParseLiteral(literal)) {
        return literal;
    }
    const double real = RealOf(value);
    return std::isnan(real) ? std::string("nan") : ExactRealLiteral(real);
}

// What [settings] says for a value, and whether it gives the value back bit for bit (and
// passes the page's test); where not, [stored] holds the value too.
struct ShownValue {
    std::string literal;
    bool exact = false;
};

ShownValue Shown(const ModelDescription& model, FieldIndex field, const SettingValue& value) {
    ShownValue shown;
    shown.literal = ShownLiteral(model, field, value);
    const auto parsed = ParseLiteral(shown.literal);
    if (!parsed) {
        return shown;
    }
    const SettingReading reading = ReadSetting(model.fields[field], *parsed.table().get("v"));
    // All three are needed. Where the page shows 15 digits, a third is 0.333333333333333, which
    // reads back with other bits, so it is not exact; 5.0 is. A value outside its range is not
    // exact even with the same bits, as the reader refuses it without a [stored] entry.
    shown.exact = reading.value && reading.rangeFailure.empty() && SameBits(*reading.value, value);
    return shown;
}

std::string StoredLiteralChecked(const FieldDescription& description, const SettingValue& value) {
    const std::string literal = StoredLiteral(value);
    const auto parsed = ParseLiteral(literal);
    // Prefers a readable number and takes hex only when the number does not survive ReadStored. An
    // integer or list index has to return here, as BitsLiteral takes only reals; an index inside
    // its list does.
    if (parsed) {
        const auto read = ReadStored(description, *parsed.table().get("v"));
        if (const auto* back = std::get_if<SettingValue>(&read); back && SameBits(*back, value)) {
            return literal;
        }
    }
    // A real the library reads otherwise than it was written: its bits.
    return BitsLiteral(value);
}

// --- Reading ---

std::size_t LineOf(const toml::node& node) {
    return node.source().begin.line;
}

SettingsTextError At(const toml::node& node, std::string what) {
    return {LineOf(node), std::move(what)};
}

// The keys a table may hold; the first other one is named.
std::optional<SettingsTextError> UnknownKey(const toml::table& table,
                                            std::initializer_list<std::string_view> known,
                                            std::string_view where) {
    // The table is walked in the order of its keys, not of the text, so with several unknown keys
    // the one named need not be the first by line.
    for (const auto& [key, node] : table) {
        if (std::find(known.begin(), known.end(), key.str()) == known.end()) {
            return At(node, "unknown key '" + std::string(key.str()) + "'" + std::string(where));
        }
    }
    return std::nullopt;
}

// Null means two things: the table is absent, or the name holds something else and error is set. A
// caller therefore looks at error before it treats null as absent.
const toml::table* TableAt(const toml::table& root, std::string_view name,
                           std::optional<SettingsTextError>& error) {
    const toml::node* node = root.get(name);
    if (node == nullptr) {
        return nullptr;
    }
    if (!node->is_table()) {
        error =
            At(*node, "'" + std::string(name) + "' must be a table ([" + std::string(name) + "])");
        return nullptr;
    }
    return node->as_table();
}

using TextResult = std::variant<std::vector<std::uint8_t>, SettingsTextError>;

TextResult ReadNoModel(const toml::table& root) {
    for (const std::string_view table : {"settings", "stored", "report", "file"}) {
        if (const toml::node* node = root.get(table)) {
            return At(*node,
                      "a file with no model (model = \"none\") holds nothing but its "
                      "type number, so it has no [" +
                          std::string(table) + "]");
        }
    }
    // The type number 0 as an int32, which is the whole file.
    return std::vector<std::uint8_t>(4, 0);
}

std::optional<SettingsTextError> ReadLayout(const toml::table* file, FileLayout& layout) {
    // Whatever is absent leaves the layout's default: the shortest prefix, and trailing fields
    // written.
    if (file == nullptr) {
        return std::nullopt;
    }
    if (auto error = UnknownKey(*file, {"report_prefix_bytes", "trailing_fields"}, " in [file]")) {
        return error;
    }
    if (const toml::node* node = file->get("report_prefix_bytes")) {
        const auto* integer = node->as_integer();
        // 0 stands for a node that is no integer; it is not among the allowed lengths, so both it
        // and a written 0 are refused.
        const std::int64_t bytes = integer != nullptr ? integer->get() : 0;
        if (bytes != 1 && bytes != 3 && bytes != 7 && bytes != 15) {
            return At(*node, "report_prefix_bytes is 1, 3, 7 or 15");
        }
        layout.reportPrefixBytes = static_cast<std::size_t>(bytes);
    }
    if (const toml::node* node = file->get("trailing_fields")) {
        const auto* flag = node->as_boolean();
        if (flag == nullptr) {
            return At(*node, "trailing_fields is true or false");
        }
        layout.trailingFields = flag->get();
    }
    return std::nullopt;
}

std::variant<std::vector<std::uint8_t>, SettingsTextError> ReadReport(const toml::table& root) {
    std::optional<SettingsTextError> error;
    const toml::table* report = TableAt(root, "report", error);
    if (error) {
        return *error;
    }
    if (report == nullptr) {
        return SettingsTextError{0, "missing [report] with its text"};
    }
    if (auto unknown = UnknownKey(*report, {"text", "cp949"}, " in [report]")) {
        return *unknown;
    }
    const toml::node* textNode = report->get("text");
    if (textNode == nullptr || !textNode->is_string()) {
        // Points at text when it is of another type, and at the [report] table when it is absent.
        return At(textNode != nullptr ? *textNode : static_cast<const toml::node&>(*report),
                  "[report] needs text = \"...\", the report text");
    }
    const std::string& text = textNode->as_string()->get();
    // With cp949 a text holding U+FFFD is accepted, because decoding the same bytes gives the same
    // U+FFFD; without it the round trip below refuses such a text.
    if (const toml::node* cp949 = report->get("cp949")) {
        const auto* hex = cp949->as_string();
        auto bytes = hex != nullptr ? FromHex(hex->get()) : std::nullopt;
        if (!bytes) {
            return At(*cp949, "cp949 takes the report's bytes as hex digits");
        }
        // The bytes are the file's own only while the text still says what they say.
        if (Cp949ToUtf8(*bytes) != text) {
            return At(*textNode,
                      "the report text no longer matches [report] cp949, the bytes the file "
                      "held; remove cp949 to store the text as it stands");
        }
        return std::move(*bytes);
    }
    std::vector<std::uint8_t> bytes = Utf8ToCp949(text);
    // A character CP949 lacks is stored as '?' and so comes back different from the text; a '?'
    // that was typed comes back the same and passes.
    if (Cp949ToUtf8(bytes) != text) {
        return At(*textNode,
                  "the report text holds a character that CP949, the file's code "
                  "page, cannot hold");
    }
    return bytes;
}

TextResult ReadModelSettings(const toml::table& root, const ModelDescription& model) {
    std::optional<SettingsTextError> error;
    const toml::table* file = TableAt(root, "file", error);
    // Once a table fails, the next ones are not looked up, so the first error stays the one
    // reported.
    const toml::table* settings = error ? nullptr : TableAt(root, "settings", error);
    const toml::table* stored = error ? nullptr : TableAt(root, "stored", error);
    if (error) {
        return *error;
    }
    FileLayout layout;
    // Comes before the settings, because trailing_fields decides which fields the file holds and
    // so which keys are required.
    if (auto layoutError = ReadLayout(file, layout)) {
        return *layoutError;
    }
    if (settings == nullptr) {
        return SettingsTextError{0, "missing [settings]"};
    }
    const std::vector<FieldIndex> held =
        HeldFields(model, layout.trailingFields || model.trailingFields.empty());
    const std::string modelName(model.modelName);

    // Every key names a setting the file holds.
    for (const toml::table* table : {settings, stored}) {
        if (table == nullptr) {
            continue;
        }
        for (const auto& [key, node] : *table) {
            const std::string name(key.str());
            // Both tables are checked for stray names before a value is read, so a misspelt key is
            // reported ahead of the missing setting it leaves.
            const auto field = model.FindField(name);
            if (!field) {
                return At(node, name + ": " + modelName + " has no such setting");
            }
            if (std::find(held.begin(), held.end(), *field) != held.end()) {
                continue;
            }
            // A known setting outside held is either a trailing field switched off in [file] or
            // one that is in neither of the model's orders; the message says which.
            const bool trailing =
                std::find(model.trailingFields.begin(), model.trailingFields.end(), *field) !=
                model.trailingFields.end();
            return At(node, name + (trailing ? ": the file holds no fields after its report text "
                                               "(trailing_fields = false in [file])"
                                             : ": " + modelName + "'s file does not hold it"));
        }
    }

    pages::SettingsRecord record = pages::SettingsRecord::Initial(model);
    for (const FieldIndex field : held) {
        const FieldDescription& description = model.fields[field];
        const std::string name(description.name);
        const toml::node* node = settings->get(name);
        // Each held field is required in [settings], even when [stored] has it, since the two are
        // compared below.
        if (node == nullptr) {
            return At(*settings, "missing setting " + name);
        }
        const SettingReading reading = ReadSetting(description, *node);
        if (!reading.value) {
            return At(*node, name + ": " + reading.error);
        }
        const toml::node* exactNode = stored != nullptr ? stored->get(name) : nullptr;
        if (exactNode == nullptr) {
            // Without a [stored] entry the page's own rule holds and an out-of-range value is
            // refused; with one, it may be what the file held.
            if (!reading.rangeFailure.empty()) {
                return At(*node, name + ": " + reading.rangeFailure);
            }
            record.Set(field, *reading.value);
            continue;
        }
        const auto exact = ReadStored(description, *exactNode);
        if (const auto* why = std::get_if<std::string>(&exact)) {
            return At(*exactNode, name + " in [stored] " + *why);
        }
        const SettingValue& value = std::get<SettingValue>(exact);
        // A setting changed by hand no longer says what the page shows for the stored value:
        // the stored value is stale, and taking either side silently would be a guess.
        const auto expected = SettingValueOfLiteral(description, ShownLiteral(model, field, value));
        // Both sides have gone through ReadSetting, so spelling does not matter: 0.5 and 0.50
        // agree. If a stored third shows as 0.333333333333333 and the setting now says 0.5, the
        // two differ and the text is refused.
        if (!expected || !SameBits(*expected, *reading.value)) {
            return At(*node, name + ": the setting no longer shows its value in [stored] (" +
                                 StoredLiteral(value) +
                                 "); remove it from [stored] to take the setting as it stands");
        }
        record.Set(field, value);
    }

    auto report = ReadReport(root);
    if (auto* reportError = std::get_if<SettingsTextError>(&report)) {
        return *reportError;
    }
    auto bytes = WriteSettingsFileWithLayout(model, record,
                                             std::get<std::vector<std::uint8_t>>(report), layout);
    // What the program opens is what the reader accepts; a text that passed every test above
    // and still made a file it refuses is refused here rather than written.
    const auto reread = ReadSettingsFile(bytes);
    if (const auto* refused = std::get_if<FileError>(&reread)) {
        return SettingsTextError{0, "the file made from the text would not open: " + refused->what};
    }
    return bytes;
}

}  // namespace

std::string WriteSettingsText(const SettingsDocument& document) {
    std::string out;
    if (document.model == nullptr) {
        out += "# A settings file with no model chosen: its type number alone.\n";
        out += "model = " + BasicString(kNoModel) + "\n";
        return out;
    }
    const ModelDescription& model = *document.model;
    out += "# " + CommentText(model.modelName) +
           " settings as text. [settings] holds each setting as the Setting page shows it\n"
           "# (a list by its entry), with its range as a comment; [stored] the value the file\n"
           "# holds where that text does not give it back exactly. 'mzr import' makes the\n"
           "# .mzr file again.\n";
    out += "model = " + BasicString(model.modelName) + "\n";

    // Has to match the held list in ReadModelSettings, or the reader would miss settings or refuse
    // those written.
    const bool trailing = document.layout.trailingFields || model.trailingFields.empty();
    const std::vector<FieldIndex> held = HeldFields(model, trailing);
    // Gathered during the loop and written after it, since a [stored] header among the settings
    // would put the settings after it into the wrong table.
    std::string storedLines;
    out += "\n[settings]\n";
    for (const FieldIndex field : held) {
        const FieldDescription& description = model.fields[field];
        const SettingValue& value = document.record.Value(field);
        const ShownValue shown = Shown(model, field, value);
        out += Key(description.name) + " = " + shown.literal;
        const std::string comment = FieldComment(model, field);
        if (!comment.empty()) {
            out += "  # " + comment;
        }
        out += "\n";
        if (!shown.exact) {
            storedLines +=
                Key(description.name) + " = " + StoredLiteralChecked(description, value) + "\n";
        }
    }
    if (!storedLines.empty()) {
        out +=
            "\n[stored]\n# As the file holds them: the text above would not give them back "
            "exactly.\n" +
            storedLines;
    }

    out += "\n[report]\ntext = " + MultiLineString(document.reportTextUtf8) + "\n";
    // Converting the text gives the file's bytes back unless some were not valid: those read as
    // U+FFFD and come back as '?', so the bytes are written too.
    const std::vector<std::uint8_t> fromText = Utf8ToCp949(document.reportTextUtf8);
    if (fromText != document.reportBytes) {
        out += "# The file's bytes of the text, which are not all CP949 characters.\n";
        out += "cp949 = " + BasicString(Hex(document.reportBytes)) + "\n";
    }

    const std::size_t prefix = document.layout.reportPrefixBytes;
    // 0 asks for the shortest prefix and needs no entry. A text that needs 1 byte but was read
    // with 3 gets report_prefix_bytes = 3.
    const bool longPrefix =
        prefix != 0 && prefix != ArchivedPrefixBytes(document.reportBytes.size());
    if (longPrefix || !trailing) {
        out += "\n[file]\n";
        if (longPrefix) {
            out += "# The report text's length prefix is longer than it needs to be.\n";
            out += "report_prefix_bytes = " + std::to_string(prefix) + "\n";
        }
        if (!trailing) {
            out += "# Written before the model kept fields after the report text.\n";
            out += "trailing_fields = false\n";
        }
    }
    return out;
}

std::variant<std::vector<std::uint8_t>, SettingsTextError> ReadSettingsText(std::string_view text) {
    // Owns the whole tree; root and the nodes used below point into it, so it has to live until
    // the return.
    toml::parse_result parsed = toml::parse(text);
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        return SettingsTextError{error.source().begin.line, std::string(error.description())};
    }
    const toml::table& root = parsed.table();
    // Comes before the model is looked at, so a misspelt model key is reported as unknown and not
    // as missing.
    if (auto unknown = UnknownKey(root, {"model", "settings", "stored", "report", "file"}, "")) {
        return *unknown;
    }
    const toml::node* modelNode = root.get("model");
    if (modelNode == nullptr) {
        return SettingsTextError{0, "missing model = \"...\", the relay model"};
    }
    const auto* modelName = modelNode->as_string();
    if (modelName == nullptr) {
        return At(*modelNode, "model takes the model's name (\"MZR-A01\")");
    }
    if (SameIgnoringCase(modelName->get(), kNoModel)) {
        return ReadNoModel(root);
    }
    const ModelDescription* model = ModelOfName(modelName->get());
    if (model == nullptr) {
        return At(*modelNode, "'" + modelName->get() + "' is not a model (see 'mzr models')");
    }
    return ReadModelSettings(root, *model);
}

}  // namespace mzr::doc
