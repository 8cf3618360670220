#pragma once
// The seam to the graphics device: what the object model and the player ask
// of the current device. The graphics library's device installs itself here
// when it becomes current and removes itself when it is destroyed.
#include <cstdint>

class IGfxDevice
{
public:
    virtual ~IGfxDevice() = default;

    // The asynchronous upload's per-frame time slice (ms) and ring-buffer
    // size (MB), handed over each frame from the current quality level.
    virtual void SetAsyncUploadSettings(int32_t timeSliceMs, int32_t bufferSizeMB) = 0;
};

// Null while no device is current.
IGfxDevice* GetIGfxDevice();
// Installs (or, with null, removes) the current device; main thread.
void SetIGfxDevice(IGfxDevice* device);
// Whether a current device exists.
bool IsGfxDevicePresent();
