#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "app/port_settings.h"
#include "pages/relay_scan.h"

namespace mzr::gui {

// The port dialog's "Search...": the scan of addresses 1..247 on the chosen port at the
// line's 19200 baud, stopping at the first relay, with a progress dialog that can cancel it.
// The relay found, or empty (none answered, the port did not open or went away, or the user
// cancelled); `failure` then says why when there is more to say than "none answered": where
// a search that did not reach its end stopped, and why.
std::optional<pages::FoundRelay> SearchForRelay(const app::PortChoice& port, QWidget* parent,
                                                QString& failure);

// What the port dialog calls; tests and the screenshots give their own.
using RelaySearcher = std::function<std::optional<pages::FoundRelay>(
    const app::PortChoice& port, QWidget* parent, QString& failure)>;

}  // namespace mzr::gui
