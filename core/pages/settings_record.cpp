/*
 * Holds settings as variants whose type is fixed when Initial builds the record through
 * ValueOfStorage, and is kept from then on by Set. Integer and Real convert whatever type is held,
 * so readers need not know a field's storage.
 */
#include "pages/settings_record.h"

#include <cmath>

namespace mzr::pages {

// The casts choose which variant type is stored, and with it what Set accepts later.
SettingValue ValueOfStorage(models::Storage storage, double value) {
    switch (storage) {
        case models::Storage::kListIndex:
        case models::Storage::kInt32:
            return static_cast<std::int32_t>(std::trunc(value));
        case models::Storage::kDouble:
            return value;
        case models::Storage::kFloat:
            return static_cast<float>(value);
        case models::Storage::kInt16:
            return static_cast<std::int16_t>(std::trunc(value));
    }
    return value;
}

SettingsRecord SettingsRecord::Initial(const models::ModelDescription& model) {
    SettingsRecord record;
    record.values_.reserve(model.fields.size());
    for (const models::FieldDescription& field : model.fields) {
        // Values are added in field order, so a field index is also its position in values_.
        record.values_.push_back(ValueOfStorage(field.storage, field.initialValue));
    }
    return record;
}

bool SettingsRecord::Set(models::FieldIndex field, SettingValue value) {
    // The bounds test must come first, as the type test reads the stored value. A double offered
    // to a float field is refused, not narrowed.
    if (field >= values_.size() || value.index() != values_[field].index()) {
        return false;
    }
    values_[field] = value;
    return true;
}

std::int32_t SettingsRecord::Integer(models::FieldIndex field) const {
    return std::visit(
        [](auto v) -> std::int32_t {
            // The branch is chosen at compile time for each held type: a real -2.7 gives -2, while
            // a 16-bit integer simply widens.
            if constexpr (std::is_floating_point_v<decltype(v)>) {
                return static_cast<std::int32_t>(std::trunc(v));
            } else {
                return v;
            }
        },
        values_[field]);
}

double SettingsRecord::Real(models::FieldIndex field) const {
    return std::visit([](auto v) { return static_cast<double>(v); }, values_[field]);
}

}  // namespace mzr::pages
