#pragma once

#include "cli/Command.h"

// Each command of the companion, one file each in this folder.
namespace voltisk {
extern const Command infoCommand, directoriesCommand, planesCommand, landscapesCommand, disksCommand,
    verifyCommand, manifestCommand, flightPlanCommand, flightPlansCommand, updateCommand,
    exportRegistryCommand, prefixesCommand;
} // namespace voltisk
