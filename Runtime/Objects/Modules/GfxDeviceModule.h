#pragma once
// The seam to the graphics device: null until the graphics module creates
// its device and installs it. The object model and the player ask only
// whether one exists; the device's operations join as their callers do.
#include <cstdint>

class IGfxDevice
{
public:
    virtual ~IGfxDevice() = default;

    // The asynchronous upload's per-frame time slice (ms) and ring-buffer
    // size (MB), handed over each frame from the current quality level.
    virtual void SetAsyncUploadSettings(int32_t timeSliceMs, int32_t bufferSizeMB) = 0;
};

// Null while no device exists.
IGfxDevice* GetIGfxDevice();
// Installs (or, with null, removes) the device; main thread.
void SetIGfxDevice(IGfxDevice* device);
inline bool IsGfxDevicePresent() { return GetIGfxDevice() != nullptr; }
