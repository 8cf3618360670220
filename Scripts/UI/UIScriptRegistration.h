#pragma once
#include <cstdint>

// Registers the UI toolkit's script classes into "TarvoUI.dll", after the
// engine's image; returns the number of refusals.
int32_t RegisterUIScriptClasses();
