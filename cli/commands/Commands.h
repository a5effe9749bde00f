#pragma once

#include "app/flightplans/FlightPlan.h"
#include "cli/Command.h"

// Each command of the companion, one file each in this folder.
namespace voltisk {
extern const Command infoCommand, directoriesCommand, planesCommand, landscapesCommand, disksCommand,
    verifyCommand, manifestCommand, flightPlanCommand, flightPlansCommand, updateCommand,
    exportRegistryCommand, prefixesCommand;

// What a plan lacks, by the keys scripts read ("landscapeMissing"), in the check's order: for
// flightplan and flightplans alike.
Json shortfallKeys(const FlightPlanCheck& check);
} // namespace voltisk
