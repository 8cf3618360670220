#pragma once
// Making the process's graphics device at start-up: the threading options of
// the command line, the choice between a back end used directly and a client
// in front of one, and the frame step that runs when nothing is rendered.
#include <cstdint>

class GfxDevice;

enum GfxThreadingMode : int32_t
{
    kGfxThreadingDirect = 0,
    kGfxThreadingThreaded = 1,
    kGfxThreadingSingleThreaded = 2,
    kGfxThreadingNotForced = 3
};

// The back end for a renderer: 8, 11 and 17 the OpenGL ES device; every
// other id (Metal included, until its device exists) none.
GfxDevice* CreateBackendGfxDevice(int32_t renderer, bool flag);

// Reads "-force-gfx-direct", "-force-gfx-st" and "-force-gfx-mt" (first match
// in that order) into the threading mode and the recognised-option list.
void ParseGfxThreadingOptions();
GfxThreadingMode GetGfxThreadingMode();
void SetGfxThreadingMode(GfxThreadingMode mode);
// The dashed options the last parse recognised.
int32_t GetRecognisedGfxOptionCount();
const char* GetRecognisedGfxOption(int32_t index);

// The value of "-force-gfx-jobs": "native" and "legacy" turn graphics jobs
// on in that mode, "off" turns them off, anything else turns them on and
// keeps the mode.
void ApplyGraphicsJobsValue(const char* value, bool& enabled, int32_t& mode);

// Whether the device is created with a client in front, and threaded.
uint32_t ChooseGfxDeviceFlags(GfxThreadingMode mode, int32_t renderer, int32_t processorCount, bool interactive);
// The renderer for the rendering API the shell selected.
int32_t RendererForRenderingAPI(int32_t api);

// Creates the device (callerFlags 0 makes it current and prepares the
// device-wide registries); null, with the current device untouched, when
// it cannot be made.
GfxDevice* InitializeGfxDevice(uint32_t callerFlags);

// Derives the deferred-path flags of the graphics caps from the filled
// record, then runs the callbacks that follow the final caps.
void FinalizeDeferredPathCaps(int32_t systemMemoryMB);

// The frame step that finishes dynamic-VBO work when a frame is not rendered.
void PlayerLoopGfxEndFrameWithoutRendering();
