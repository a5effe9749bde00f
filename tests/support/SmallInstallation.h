#pragma once

#include "tools/demo/PrefixBuilder.h"

#include <string>

namespace voltisk::testing {

// A small installation: one landscape of two tiles with its airports, an aircraft, the
// registry branches and an export folder (C:\\export). Small, so that failing each of the
// host calls an action makes, one run at a time, stays quick.
void buildSmallInstallation(PrefixBuilder& b);

// A reference page of the community site listing that landscape, as "Mise à jour" gets it.
std::string smallReferencePage();

} // namespace voltisk::testing
