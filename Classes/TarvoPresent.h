#pragma once
// The graphics device's present reaching the shell: the frame statistics it
// hands over and the application delegate's present callback.
#include <cstdint>

// Filled by the graphics device from the frame timing and its statistics;
// the shell only passes it on.
struct TarvoFrameStats
{
    uint64_t counters[9];
    int32_t values[2];
    uint64_t counter;
    int32_t moreValues[3];
    uint64_t lastCounter;
    int32_t lastValues[8];
};

// callbackPresent: of the application delegate: unless an extra frame is
// running or the application resigned active, the main display presents.
void TarvoPresentCallback(const TarvoFrameStats* stats);

// The display manager's present of the main display; null until the display
// manager exists, and then nothing is presented.
typedef void (*TarvoMainDisplayPresentFunction)();
void SetMainDisplayPresentFunction(TarvoMainDisplayPresentFunction present);
