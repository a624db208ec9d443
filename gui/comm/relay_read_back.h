#pragma once

#include <optional>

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
// Returns the relay's settings, or empty when the transaction did not end with them (its
// message has been shown).
std::optional<pages::SettingsRecord> ReadRelaySettings(const models::ModelDescription& model,
                                                       comm::Link& link,
                                                       const pages::TransactionContext& context);

}  // namespace mzr::gui
