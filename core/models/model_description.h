#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "models/form_state.h"
#include "models/report_layout_rows.h"
#include "models/report_refs.h"

// The schema in which every relay model is described: constexpr tables, plus a few small rule
// functions where a model behaves in its own way. The pages, the transactions, the document
// and the command-line tool read a model only through this description.
namespace mzr::models {

// Fields are named by their index in ModelDescription::fields; a model file gives its fields
// an enum so that its tables read by name.
using FieldIndex = std::size_t;
inline constexpr FieldIndex kNoField = std::numeric_limits<FieldIndex>::max();

// How a setting is held. Values are kept exactly in their declared type, because the type
// decides the rounding: 0.04 held as a float is 0.039999999, and (0.039999999 + 0.0005) x 100
// still gives the register 4, but a float PT ratio would not hold 3199.9 exactly.
enum class Storage : std::uint8_t {
    kListIndex,  // the selected item of a list, a 32-bit int
    kInt32,
    kDouble,
    kFloat,  // a single-precision real
    kInt16,  // a 16-bit signed integer
};

// The range test that follows a field's exchange when the page is read back.
enum class Validation : std::uint8_t {
    kNone,    // lists, and edits without a range
    kInt,     // the integer against int bounds (the framework's DDV_MinMaxInt)
    kFloat,   // the value cut to single precision against single-precision bounds
    kDouble,  // the value against double bounds
};

// How the text of an integer edit is read.
enum class IntegerReading : std::uint8_t {
    kWholeText,          // blanks around a decimal integer, nothing else
    kDigitsBeforePoint,  // "120.0" reads as 120: an integer shown with a decimal
};

// When a control's change is reported as a change of the settings ("mark the document
// modified"). Edits report every change; list boxes stay quiet while a document loads.
enum class ChangeNotice : std::uint8_t { kUnlessLoading, kAlways, kNone };

// --- Registers of the download (4000 + k) and upload (1200 + k) blocks ---

// A real goes out as the integer part of ((value + 0.0005) x factor) and comes back as the
// register x 1/factor (in single precision for a float field). An integer field with a factor
// goes out the same way and comes back as the register divided by the factor in integer
// arithmetic. Lists and integers without a factor go out as they are.
enum class RegisterEncoding : std::uint8_t { kAsIs, kTimes10, kTimes100, kTimes1000 };

// A real is sent with as many decimals as it is shown with: one decimal goes out x 10.
constexpr RegisterEncoding EncodingForDecimals(int decimals) {
    switch (decimals) {
        case 1:
            return RegisterEncoding::kTimes10;
        case 2:
            return RegisterEncoding::kTimes100;
        case 3:
            return RegisterEncoding::kTimes1000;
        default:
            return RegisterEncoding::kAsIs;
    }
}

struct FieldDescription {
    std::string_view name;  // "tocrPickup"; an array element as "tsDelay[1]"
    Storage storage = Storage::kInt32;
    Validation validation = Validation::kNone;
    double low = 0;
    double high = 0;
    // The step the value is snapped to when shown, and the decimals it is shown with.
    double step = 0;
    int decimals = 0;
    // The value of a new page (a list index for lists) and the text its edit first shows.
    double initialValue = 0;
    std::string_view initialText;
    std::span<const std::string_view> list;  // the entries of a list field, index 0 first
    ChangeNotice notice = ChangeNotice::kAlways;
    IntegerReading integerReading = IntegerReading::kWholeText;
    // How the field goes into its register.
    RegisterEncoding encoding = RegisterEncoding::kAsIs;

    constexpr bool IsList() const { return storage == Storage::kListIndex; }
    constexpr bool IsEdit() const { return !IsList(); }

    // Modifiers for the rows that depart from their kind's usual behaviour.
    constexpr FieldDescription TestedInDoublePrecision() const {
        FieldDescription f = *this;
        f.validation = Validation::kDouble;
        return f;
    }
    constexpr FieldDescription NotifyingAlways() const {
        FieldDescription f = *this;
        f.notice = ChangeNotice::kAlways;
        return f;
    }
    // An edit whose changes go through the list boxes' handler: quiet while a document loads.
    constexpr FieldDescription NotifyingUnlessLoading() const {
        FieldDescription f = *this;
        f.notice = ChangeNotice::kUnlessLoading;
        return f;
    }
    constexpr FieldDescription NotNotifying() const {
        FieldDescription f = *this;
        f.notice = ChangeNotice::kNone;
        return f;
    }
    // An integer redisplayed as a real (FormatStepValue) with this many decimals.
    constexpr FieldDescription ShownWithDecimals(int shownDecimals) const {
        FieldDescription f = *this;
        f.decimals = shownDecimals;
        return f;
    }
    // A register factor other than the usual one of the field's kind.
    constexpr FieldDescription SentAs(RegisterEncoding registerEncoding) const {
        FieldDescription f = *this;
        f.encoding = registerEncoding;
        return f;
    }
    constexpr FieldDescription ReadingDigitsBeforePoint() const {
        FieldDescription f = *this;
        f.integerReading = IntegerReading::kDigitsBeforePoint;
        return f;
    }
};

// A drop-down list; its index is also what the relay gets.
constexpr FieldDescription ListField(std::string_view name, std::span<const std::string_view> list,
                                     int initialIndex) {
    FieldDescription f;
    f.name = name;
    f.storage = Storage::kListIndex;
    f.initialValue = initialIndex;
    f.list = list;
    f.notice = ChangeNotice::kUnlessLoading;
    return f;
}

// A 32-bit integer edit tested with int bounds.
constexpr FieldDescription IntField(std::string_view name, int low, int high, int step, int initial,
                                    std::string_view initialText) {
    FieldDescription f;
    f.name = name;
    f.storage = Storage::kInt32;
    f.validation = Validation::kInt;
    f.low = low;
    f.high = high;
    f.step = step;
    f.initialValue = initial;
    f.initialText = initialText;
    return f;
}

// A 16-bit integer edit, tested as an int.
constexpr FieldDescription Int16Field(std::string_view name, int low, int high, int step,
                                      int initial, std::string_view initialText) {
    FieldDescription f = IntField(name, low, high, step, initial, initialText);
    f.storage = Storage::kInt16;
    return f;
}

// A double edit, tested in single precision unless marked TestedInDoublePrecision.
constexpr FieldDescription RealField(std::string_view name, double low, double high, double step,
                                     int decimals, double initial, std::string_view initialText) {
    FieldDescription f;
    f.name = name;
    f.storage = Storage::kDouble;
    f.validation = Validation::kFloat;
    f.low = low;
    f.high = high;
    f.step = step;
    f.decimals = decimals;
    f.initialValue = initial;
    f.initialText = initialText;
    f.encoding = EncodingForDecimals(decimals);
    return f;
}

// A single-precision edit, tested in single precision.
constexpr FieldDescription FloatField(std::string_view name, double low, double high, double step,
                                      int decimals, double initial, std::string_view initialText) {
    FieldDescription f = RealField(name, low, high, step, decimals, initial, initialText);
    f.storage = Storage::kFloat;
    return f;
}

struct RegisterSlot {
    FieldIndex field;
    RegisterEncoding encoding = RegisterEncoding::kAsIs;
};

// --- Setting page behaviour ---

enum class RedisplayFormat : std::uint8_t {
    kStepValue,  // FormatStepValue(value, field step, field decimals); integers taken as reals
    kStepInt,    // FormatStepInt(value, field step)
};

struct RedisplayEntry {
    FieldIndex field;
    RedisplayFormat format;
};

// One enabling rule: run when its list field's selection changes and, in the model's order,
// by ApplyEnablingRules. It reads the selections the page shows and sets enable states.
using EnablingRuleFunction = void (*)(const FormValues& form, EnableStates& enables);

struct EnablingRule {
    FieldIndex list;
    EnablingRuleFunction apply;
    // A list whose change handler this rule's handler runs at its end, when the rule has left
    // that list enabled (the UVR curve of some models ends with the RST Mode handler): that
    // handler reports the change once more. Its rule is part of `apply`.
    FieldIndex chainedHandler = kNoField;
};

// --- Form layout of the Setting page ---

struct FormRow {
    std::string_view label;
    FieldIndex field = kNoField;
    std::string_view rangeText;  // "2.0 ~ 12.5A (0.1 step)"
    std::string_view unit;       // "Hz", "sec", "bps"
    // The range text says other bounds or another step than the field is tested and snapped
    // with; the form shows it as it stands.
    bool rangeTextDiffers = false;
};

struct FormGroup {
    std::string_view title;  // the group box
    int column = 0;          // 0 under the left heading, 1 under the right one
    std::span<const FormRow> rows;
};

struct FormLayout {
    // Every form puts the protection elements under the left heading and the power system, the
    // T/S outputs and the Modbus settings under the right one.
    std::array<std::string_view, 2> headings = {"Protection", "System Configuration"};
    std::span<const FormGroup> groups = {};
};

// --- Status page ---

// One lamp: a flag bit of register 1100 (flagRegister 0) or 1101 (flagRegister 1) and the
// three icon controls of which one is shown.
struct StatusLamp {
    std::string_view label;
    int flagRegister = 0;
    int bit = 0;
    int noDataId = 0;
    int clearId = 0;
    int setId = 0;
    bool amber = false;  // a start lamp: amber rather than red when set
};

enum class RegisterDecoding : std::uint8_t {
    kUnsigned16,
    kSigned16,
    kSigned32LowWordFirst,  // the register at the offset is the low word, the next the high
};

// The factor is applied in double precision, or as a single-precision constant
// (raw x 0.01f, computed in float) where the model says so.
enum class FactorPrecision : std::uint8_t { kDouble, kSingle };

// A number read from the registers of a reply: the raw value times the factor.
struct Quantity {
    std::uint16_t offset = 0;  // register number minus the block's start (1000 or 1300)
    RegisterDecoding decoding = RegisterDecoding::kUnsigned16;
    double factor = 1.0;
    FactorPrecision precision = FactorPrecision::kDouble;
};

struct CodeText {
    int code;
    std::string_view text;
};

// How one shown text is made: either a code looked up in a table (a code the table does not
// list gives an empty text) or one or two quantities put into a printf-like format (a phasor
// puts its magnitude and angle into "%.2f ∠ %.1f˚").
struct ValueText {
    std::array<Quantity, 2> quantities{};
    std::size_t quantityCount = 1;
    std::string_view format;
    std::span<const CodeText> codes;
};

constexpr ValueText CountText(std::uint16_t offset) {
    return {{Quantity{offset}}, 1, "%d", {}};
}
constexpr ValueText CodedText(std::uint16_t offset, std::span<const CodeText> codes) {
    return {{Quantity{offset}}, 1, {}, codes};
}
constexpr ValueText ScaledText(Quantity quantity, std::string_view format) {
    return {{quantity}, 1, format, {}};
}
constexpr ValueText PhasorText(Quantity magnitude, Quantity angle, std::string_view format) {
    return {{magnitude, angle}, 2, format, {}};
}

struct Measurement {
    std::string_view label;  // "Ip"
    ValueText text;
    std::string_view unit;         // "kA"
    std::string_view initialText;  // "0.00"
};

struct FaultValue {
    std::string_view label;  // "Fault Time"
    ValueText text;
    std::string_view unit;          // "sec"
    std::string_view reportFormat;  // "%s sec": the shown text into the report's fault field
};

// --- Report ---

// A report field filled from a setting: a list's entry text (format "%s") or a number under a
// printf-like format ("%.1f A", "%d : 5").
struct ReportRow {
    ReportFieldRef target;
    FieldIndex field;
    std::string_view format;
};

// --- The model as a whole ---

// How the view settles the document title when it is created.
enum class TitleRule : std::uint8_t {
    kKeepTitle,          // the current title stays and becomes the saved title
    kRestoreSavedTitle,  // the saved title, unless the view was created by opening a file
    kModelNameTitle,     // the model name, unless the view was created by opening a file
};

// The few places where a model's pages depart from the common behaviour.
struct PageSwitches {
    // Entering the Setting page redisplays the settings snapped to their steps.
    bool enterRedisplays = true;
    // Entering the Setting page again rewrites every control from the record (the
    // framework's own page activation; the first entry does not).
    bool enterRewritesControls = false;
    // A change on the Setting page marks the document modified.
    bool changesMarkModified = true;
    // The Setting page has a focus sink that a click on its empty area gives the focus.
    bool settingPageFocusSink = true;
    // The model string a device check matched becomes the report's model name (one catalogue
    // entry, several relay variants).
    bool identifiedVariantIsModelName = false;
    // The Report page writes the model name when it is shown.
    bool reportPageSetsModelName = true;
};

struct ModelDescription {
    int type = 0;                       // 1..17
    std::string_view modelName = {};    // "MZR-A01"
    std::string_view classPrefix = {};  // "A" for CAView, CASheet, ...
    // Selecting the model sets the document title to its model name.
    bool selectionSetsTitle = true;
    // The device check: the strings a relay may answer with, read over C registers.
    std::span<const std::string_view> acceptedModels = {};
    std::size_t modelChars = 7;

    std::span<const FieldDescription> fields = {};
    // Register k of the block (N = its size).
    std::span<const RegisterSlot> registers = {};
    // The fields as the document file holds them, in its order, and the fields the file
    // does not hold at all (loading keeps what the page shows for them).
    std::span<const FieldIndex> payloadOrder = {};
    std::span<const FieldIndex> notInDocument = {};
    // Fields the file holds after the report text, in this order, each in its storage size.
    // They came later than the payload, so a file that ends with the report text still opens
    // (these fields then keep their initial values) and keeps the payload size it always had.
    std::span<const FieldIndex> trailingFields = {};
    // The order in which reading the page back exchanges and tests the fields; the first
    // failure stops it.
    std::span<const FieldIndex> exchangeOrder = {};
    std::span<const RedisplayEntry> redisplay = {};
    // In the order ApplyEnablingRules runs them; a list field has at most one.
    std::span<const EnablingRule> enablingRules = {};
    FormLayout form = {};

    std::span<const StatusLamp> lamps = {};
    std::uint16_t measurementRegisters = 0;  // M
    std::span<const Measurement> measurements = {};
    std::uint16_t faultRegisters = 0;  // F
    std::span<const FaultValue> faultValues = {};

    std::span<const ReportRow> report = {};
    ReportLayout reportLayout = {};
    TitleRule titleRule = TitleRule::kKeepTitle;
    PageSwitches switches = {};

    std::uint16_t RegisterCount() const { return static_cast<std::uint16_t>(registers.size()); }
    std::optional<FieldIndex> FindField(std::string_view name) const;
    // The rule run when the list field's selection changes; nullptr when it has none.
    const EnablingRule* RuleOf(FieldIndex list) const;
};

}  // namespace mzr::models
