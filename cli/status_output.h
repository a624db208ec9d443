#pragma once

#include <iosfwd>

#include "pages/status_page_model.h"

namespace mzr::cli {

// The Status page printed: every lamp by its label with "set" or "clear" (or "no data"),
// then every measurement with its unit. JSON: one object on one line,
// {"lamps": [{"label": "CPU", "state": "clear"}, ...],
//  "measurements": [{"label": "Ip", "value": "1.234", "unit": "kA"}, ...]}.
void PrintStatus(std::ostream& out, const pages::StatusPageModel& page, bool json);

// The fault record as the fault list shows it: each value beside its label, with its unit.
// JSON: {"fault": [{"label": "Fault Time", "value": "0.120", "unit": "sec"}, ...]}.
void PrintFaultRecord(std::ostream& out, const pages::StatusPageModel& page, bool json);

}  // namespace mzr::cli
