#pragma once
// The current graphics device together with the operations the frame steps
// call on it; empty while either is missing, and then the device's part of a
// step is skipped.
#include "Runtime/Objects/Modules/GfxDeviceModule.h"

struct FrameDevice
{
    IGfxDevice* device = GetIGfxDevice();
    IGfxDeviceFrameOperations* operations = GetGfxDeviceFrameOperations();

    explicit operator bool() const { return device != nullptr && operations != nullptr; }
};
