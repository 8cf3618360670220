#pragma once
// Fixed answers about the platform this player is built for. The script API
// reads the platform and the operating-system family; the analytics
// device-information event reads the language code and the capabilities.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

// The runtime platform number of this player: 8.
int32_t GetRuntimePlatform();
// The operating-system family: 0, the other family.
int32_t GetOperatingSystemFamily();
// The two-letter code of a platform language number (0-39); "" for any
// other number.
core::string GetSystemLanguageCode(int32_t language);
// Two capability questions this platform always answers with true.
bool SupportsCapabilityA();
bool SupportsCapabilityB();
