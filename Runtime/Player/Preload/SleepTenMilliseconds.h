#pragma once
// Suspends the calling thread for 0.01 s.
void SleepTenMilliseconds();
