#pragma once

#include <optional>
#include <string>

#include "comm/link.h"
#include "models/model_description.h"
#include "pages/input_lock.h"
#include "pages/settings_record.h"
#include "pages/transaction_context.h"

namespace mzr::gui {

// The relay's settings read by a device check and an upload into a page of their own, so
// that the Setting page keeps what it shows: for comparing the document with the relay. The
// transaction is the Setting page's, with its timers, re-sends and messages; the caller gives
// the link its receiver back afterwards.
//
struct RelaySettings {
    pages::SettingsRecord record;
    std::string model;       // the model string the device check matched
    std::string firmware;    // the version it read
    std::string reportText;  // the report of these settings, as the Report page would build it
};

// Returns the relay's settings, or empty when the transaction did not end with them (its
// message has been shown).
std::optional<RelaySettings> ReadRelaySettings(const models::ModelDescription& model,
                                               comm::Link& link,
                                               const pages::TransactionContext& context);

}  // namespace mzr::gui
