#pragma once
// Whole seconds of the wall clock, as the game networking's time-outs
// count them (the NAT target's wait, the connection test). Tests move it
// forward rather than wait.
#include <cstdint>

int64_t GetNetworkSeconds();
void AdvanceNetworkClock(int64_t seconds);
