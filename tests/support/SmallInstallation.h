#pragma once

#include "tools/demo/PrefixBuilder.h"

namespace voltisk::testing {

// A small installation: one landscape of two tiles with its airports, an aircraft, the
// registry branches and an export folder (C:\\export). Small, so that failing each of the
// host calls an action makes, one run at a time, stays quick.
void buildSmallInstallation(PrefixBuilder& b);

} // namespace voltisk::testing
