#pragma once

#include <string>
#include <vector>

#include "models/model_description.h"
#include "pages/settings_record.h"

namespace mzr::cli {

// The model a MODEL word names: a model string in any case ("mzr-a01") or a type number.
// Null, with the reason and the exit code (usage) in `error` and `exitCode`, for a word that
// names no model.
const models::ModelDescription* ModelOfWord(const std::string& word, std::string& error,
                                            int& exitCode);

// Puts NAME=VALUE assignments into the record as the Setting page takes them: the values go
// into the form's controls (a list field by its index or its entry text), the form is read
// back with the page's validation, then its values are snapped to their steps as the page
// shows them and read back again. On the first bad assignment or failed test the record is
// left as it was and `error` says which field and why ("tocrPickup: Please enter a number
// between 2 and 12.5.").
bool ApplyAssignments(const models::ModelDescription& model,
                      const std::vector<std::string>& assignments, pages::SettingsRecord& record,
                      std::string& error);

// The words of a command with "-o FILE" spelt as "--output FILE", for Arguments::Parse.
std::vector<std::string> WithLongOutputOption(const std::vector<std::string>& words);

}  // namespace mzr::cli
