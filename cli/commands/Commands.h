#pragma once

#include "app/flightplans/FlightPlan.h"
#include "cli/Command.h"

// What the commands of this folder (one file each, listed in the table of Cli.cpp) share.
namespace voltisk {

// What a plan lacks, by the keys scripts read ("landscapeMissing"), in the check's order: for
// flightplan and flightplans alike.
Json shortfallKeys(const FlightPlanCheck& check);
} // namespace voltisk
