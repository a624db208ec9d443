#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "models/model_description.h"

namespace mzr::pages {

// One setting in its declared type: a list index or an int (std::int32_t), a double, a float
// or a 16-bit int.
using SettingValue = std::variant<std::int32_t, double, float, std::int16_t>;

// A model's settings record: one value per field of its description, each held in the type
// the field declares, so that every rounding happens as it does in that type.
class SettingsRecord {
  public:
    // The values of a new page.
    static SettingsRecord Initial(const models::ModelDescription& model);

    std::size_t Size() const { return values_.size(); }
    const SettingValue& Value(models::FieldIndex field) const { return values_[field]; }

    // Stores a value of the field's own type; a value of another type is refused (false).
    bool Set(models::FieldIndex field, SettingValue value);

    // An integer field (list index, int, 16-bit int) widened; a real cut toward zero.
    std::int32_t Integer(models::FieldIndex field) const;
    // Any field widened to double (a float exactly, 0.04f as 0.039999999105930328).
    double Real(models::FieldIndex field) const;

    bool operator==(const SettingsRecord&) const = default;

  private:
    std::vector<SettingValue> values_;
};

// The value of a field's storage type that holds `value` (cut toward zero for integers).
SettingValue ValueOfStorage(models::Storage storage, double value);

}  // namespace mzr::pages
