// Feeds arbitrary bytes to the settings file reader. It must never read out of bounds or
// allocate more than the input announces honestly, and what it accepts must be a sound
// document: a record of its model's size whose list indexes lie in their lists, which writes
// back to the very bytes it was read from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "doc/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto result = mzr::doc::ReadSettingsFile(bytes);
    const auto* document = std::get_if<mzr::doc::SettingsDocument>(&result);
    if (document == nullptr) {
        return 0;
    }
    if (document->model == nullptr) {
        if (document->type != 0 || size != 4) {
            std::abort();
        }
        return 0;
    }
    const auto& model = *document->model;
    if (document->record.Size() != model.fields.size()) {
        std::abort();
    }
    for (std::size_t field = 0; field < model.fields.size(); ++field) {
        if (model.fields[field].IsList()) {
            const std::int32_t index = document->record.Integer(field);
            if (index < 0 || static_cast<std::size_t>(index) >= model.fields[field].list.size()) {
                std::abort();
            }
        }
    }
    // A text that is valid CP949 comes back as the same bytes; one that is not was mended to
    // U+FFFD, so only the settings part must match then.
    const std::vector<std::uint8_t> written =
        mzr::doc::WriteSettingsFile(model, document->record, document->reportTextUtf8);
    const std::size_t settingsBytes = 4 + mzr::doc::PayloadSize(model);
    if (written.size() < settingsBytes ||
        !std::equal(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(settingsBytes),
                    bytes.begin())) {
        std::abort();
    }
    return 0;
}
