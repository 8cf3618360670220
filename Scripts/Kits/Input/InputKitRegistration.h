#pragma once
// The input kit's script classes in "TarvoGame.dll". The registration lists
// of the program and the test start-ups call it; kit code never includes it.
#include <cstdint>

// Registers the kit's classes; returns the number of refusals.
int32_t RegisterInputKitClasses();
