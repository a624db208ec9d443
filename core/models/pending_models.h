#pragma once

#include "models/model_catalogue.h"

// The models whose descriptions are still to be written: what the shell, the line and the
// report already need of them. Each goes away when its model's description file lands.
namespace mzr::models::pending {

extern const PendingModel kMzrF01;
extern const PendingModel kMzrAcd01;
extern const PendingModel kMzrAef01;
extern const PendingModel kMzrCde01;

}  // namespace mzr::models::pending
