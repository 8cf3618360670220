#pragma once
// Rendering every display and deciding when a frame is presented: shared by
// the player's frame steps. Main thread only.
#include <cstdint>

// Renders one frame for every active display; a lost device skips the
// frame. With presentImmediately the frame is ended and presented at once.
void PlayerRenderAllDisplays(bool presentImmediately);
// The display's immediate-mode GUI, drawn with sRGB writing off.
void RenderDisplayOverlays(int32_t displayIndex);
// Presents the current back buffer and clears present pending.
void PresentFrameNow();
// The present decision at the end of the loop: presents when the device
// presents there, or after a screen change; clears present after screen
// change either way.
void PresentAtLoopEndIfDue(bool presentsAtLoopEnd);
// The canvases' will-render hooks, begin then end, each when set.
void CallCanvasWillRenderHooks();

// A rendered frame has not been presented yet (starts true).
bool IsPresentPending();
void SetPresentPending(bool pending);
// The previous frame ended with a screen change (starts true).
bool IsPresentAfterScreenChange();
void SetPresentAfterScreenChange(bool present);
