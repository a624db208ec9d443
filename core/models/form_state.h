#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mzr::models {

// What the controls of a Setting page hold, one slot per field of the model: the text of an
// edit field, the selected item of a list field (-1: no selection). A field uses only the
// slot of its kind; the other stays empty.
struct FormValues {
    std::vector<std::string> texts;
    std::vector<int> selections;

    int Selection(std::size_t field) const { return selections[field]; }
};

// Which controls of a Setting page take input, one per field (a field has one control).
class EnableStates {
  public:
    explicit EnableStates(std::size_t fieldCount) : enabled_(fieldCount, 1) {}

    bool IsEnabled(std::size_t field) const { return enabled_[field] != 0; }
    void Enable(std::size_t field, bool enabled) { enabled_[field] = enabled ? 1 : 0; }

    bool operator==(const EnableStates&) const = default;

  private:
    std::vector<std::uint8_t> enabled_;
};

}  // namespace mzr::models
