#pragma once

#include <iosfwd>
#include <string_view>

#include "pages/status_page_model.h"

namespace mzr::cli {

// The Status page printed: every lamp by its label with "set" or "clear" (or "no data"),
// then every measurement with its unit; a `time` given comes first, on a line of its own.
// JSON: one object on one line,
// {"lamps": [{"label": "CPU", "state": "clear"}, ...],
//  "measurements": [{"label": "Ip", "value": "1.234", "unit": "kA", "number": 1.234}, ...],
//  "time": "...", "format": 1}: "value" is the text the page shows, "number" the same as a
// number (the second number of a phasor is its "angle"; null before the relay sent any).
void PrintStatus(std::ostream& out, const pages::StatusPageModel& page, bool json,
                 std::string_view time = {});

// The fault record as the fault list shows it: each value beside its label, with its unit.
// JSON: {"fault": [{"label": "Fault Time", "value": "0.120", "unit": "sec", "number": 0.120},
// ...], "format": 1}; a coded value such as "TOCR" has its code as its number.
void PrintFaultRecord(std::ostream& out, const pages::StatusPageModel& page, bool json);

}  // namespace mzr::cli
