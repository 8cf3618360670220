#pragma once
// The manager-table slots of the legacy network managers, which this system
// does not build: the player's steps and quit skip them while empty.
#include <cstdint>

constexpr int32_t kNetworkManagerSlot = 13;
constexpr int32_t kMasterServerInterfaceSlot = 14;
