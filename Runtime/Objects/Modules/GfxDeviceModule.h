#pragma once
// The seam to the graphics device: what the object model and the player ask
// of the current device. The graphics library's device installs itself here
// when it becomes current and removes itself when it is destroyed.
class IGfxDevice
{
public:
    virtual ~IGfxDevice() = default;
};

// Null while no device is current.
IGfxDevice* GetIGfxDevice();
// Installs (or, with null, removes) the current device; main thread.
void SetIGfxDevice(IGfxDevice* device);
// Whether a current device exists.
bool IsGfxDevicePresent();
