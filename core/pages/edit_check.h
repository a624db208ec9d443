#pragma once

#include <string>
#include <vector>

#include "models/model_description.h"
#include "pages/input_exchange.h"
#include "pages/settings_record.h"

namespace mzr::pages {

// The name a message gives a field: its group and label on the form ("OCR / Pickup"), or its
// own name for a field the form does not show.
std::string FieldLabel(const models::ModelDescription& model, models::FieldIndex field);

// What the mark of an edit says while its text would be refused, in the framework's words:
// the field's range message, which names what it takes, for a field with a range test (also
// when the text is no number at all); else the parse message. Empty while the text reads.
std::string EditMark(const models::ModelDescription& model, models::FieldIndex field,
                     const std::string& text);

// The text an edit keeps when the user leaves it: a text that reads and passes its range test
// snapped to its step, as a download would redisplay and send it ("6.47" with step 0.1 is
// "6.4"), for the fields the model redisplays; any other text as typed. `record` is the page's
// record, into which the value is put as the read-back would put it before it is snapped.
std::string CommittedEditText(const models::ModelDescription& model, models::FieldIndex field,
                              const std::string& text, SettingsRecord record);

// The one message of a read-back that refuses fields: a line per field in the exchange's
// order, its label and the framework's message ("OCR / Pickup: Please enter a number between 2
// and 12.5.").
std::string ExchangeFailuresText(const models::ModelDescription& model,
                                 const std::vector<ExchangeFailure>& failures);

}  // namespace mzr::pages
