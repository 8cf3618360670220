#pragma once
// The engine's entry points into the shell's frame driving.
#include <cstdint>

class IRenderingAPIProbes;

// The frame statistics the graphics device hands over with every present,
// in the device's layout; the shell passes them on unread.
struct TarvoFrameStats
{
    uint64_t counters1[9];
    int32_t values1[2];
    uint64_t counter2;
    int32_t values2[3];
    uint64_t counter3;
    int32_t values3[8];
};

// The rendering API a graphics-device list selects: the first three entries
// at most, device types 8, 11 and 16 mapping to 2, 3 and 4 (others skipped
// but counted), 2 alone when none maps; the first candidate the probes
// accept wins, 3 only when atLeast70 and 4 only when atLeast80; 0 when none.
int32_t ChooseRenderingAPI(const int32_t* graphicsAPIs, int32_t count, IRenderingAPIProbes& probes);

// Display-link frame interval for a target frame rate: the integer part of
// 60 / n for n >= 1, else 1; at least 1.
int32_t ComputeFrameInterval(int32_t framesPerSecond);

// The selected API (0 before the selection).
int32_t TarvoSelectedRenderingAPI();
// The same value, for the graphics device creation.
int32_t TarvoGetRenderingAPI();
void TarvoGfxInitedCallback();
// The device's frame is ready: presented unless an extra frame runs or the
// application is inactive. Any thread that runs the device.
void TarvoPresentCallback(const TarvoFrameStats* stats);
// The display manager's per-frame steps, for the graphics device.
void TarvoInitMainScreenRenderingCallback();
void TarvoStartFrameRendering();
void TarvoEndFrameRendering();
void TarvoFramerateChangeCallback(int32_t framesPerSecond);
// The engine's target frame rate when positive, capped at 60; otherwise 30.
int32_t TarvoGetDisplayLinkFrameRate();
void TarvoPlayerLoop();
// One engine frame (input, then the player loop) inside the main display's
// rendering context. The caller skips it while the engine is paused.
void TarvoRepaint();
void TarvoRepaintKeyboard();
// Per-frame input: nothing while paused; input starts on the first frame.
void TarvoInputProcess();
bool HasTarvoInputStarted();
// Forgets the selected API and the input-started flag (a new controller).
void ResetFrameDriving();
// One engine frame, then the scripts' quit and stop requests.
void TarvoPlayerLoopImpl(bool batchMode);
