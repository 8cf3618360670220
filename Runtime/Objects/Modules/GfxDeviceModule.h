#pragma once
// The seam to the graphics device: what the object model and the player ask
// of the current device. The graphics library's device installs itself here
// when it becomes current and removes itself when it is destroyed.
#include <cstdint>

class IGfxDevice
{
public:
    // The device's operation table follows at fixed slots: the seam declares
    // only the destructor and the table's first three operations, in the
    // table's order, so every slot stays where it is.
    virtual ~IGfxDevice() = default;
    virtual void InvalidateState() = 0;
    // Around every call into native plugin code on the device that executes
    // commands.
    virtual void BeginNativePluginCall() = 0;
    virtual void EndNativePluginCall() = 0;
};

// The current device; read inline, as the frame steps ask for it many
// times a frame.
extern IGfxDevice* g_GfxDevice;

// Null while no device is current.
inline IGfxDevice* GetIGfxDevice() { return g_GfxDevice; }
// Installs (or, with null, removes) the current device; main thread.
void SetIGfxDevice(IGfxDevice* device);
// Whether a current device exists.
inline bool IsGfxDevicePresent() { return g_GfxDevice != nullptr; }

// Hands the current quality level's asynchronous-upload time slice (ms) and
// ring-buffer size (MB) to a device's uploads; installed by the graphics
// module, null until then.
using GfxAsyncUploadFunction = void (*)(IGfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB);
GfxAsyncUploadFunction GetGfxAsyncUploadFunction();
void SetGfxAsyncUploadFunction(GfxAsyncUploadFunction function);

// The device operations a scene load needs, installed by the graphics module
// (null until then). The callers below skip the step without a device or an
// installed function.
using GfxDeviceFunction = void (*)(IGfxDevice& device);
void SetGfxDeviceSceneFunctions(GfxDeviceFunction waitAsyncRenderJobs, GfxDeviceFunction invalidateState);
// Waits for the current device's asynchronous render jobs.
void GfxWaitAsyncRenderJobs();
// Makes the current device forget its cached render state.
void GfxInvalidateState();

// The device operations the player's frame steps, start-up and shutdown
// call, under the device's own names, each on the device it is given. The
// graphics module installs its table; null until then, and the callers skip
// the device's part (a missing device is not a lost one).
class IGfxDeviceFrameOperations
{
public:
    virtual ~IGfxDeviceFrameOperations() = default;
    virtual bool PresentsAtLoopEnd(IGfxDevice& device) = 0;
    // Between BeginFrame and EndFrame.
    virtual bool IsInsideFrame(IGfxDevice& device) = 0;
    virtual void BeginFrame(IGfxDevice& device) = 0;
    virtual void EndFrame(IGfxDevice& device) = 0;
    // -1: the default interval.
    virtual void PresentFrameWithVSync(IGfxDevice& device, int32_t vsyncInterval) = 0;
    virtual void SetProjectionFlipY(IGfxDevice& device, bool flip) = 0;
    virtual bool IsDeviceUsable(IGfxDevice& device) = 0;
    virtual bool TryRecoverDevice(IGfxDevice& device) = 0;
    virtual void ResetFrameStats(IGfxDevice& device) = 0;
    virtual void SetActiveDisplay(IGfxDevice& device, int32_t displayIndex) = 0;
    virtual void FinishBufferFillJobs(IGfxDevice& device) = 0;
    virtual bool AreGraphicsJobsDisabled(IGfxDevice& device) = 0;
    // Ends the main thread's dynamic-geometry frame and tells the device.
    virtual void EndDynamicVBOFrame(IGfxDevice& device) = 0;
    virtual bool GetSRGBWrite(IGfxDevice& device) = 0;
    virtual void SetSRGBWrite(IGfxDevice& device, bool enable) = 0;
    // Waits until the device has executed everything it was given.
    virtual void FinishRendering(IGfxDevice& device) = 0;
};

// Read inline, as GetIGfxDevice.
extern IGfxDeviceFrameOperations* g_GfxDeviceFrameOperations;

inline IGfxDeviceFrameOperations* GetGfxDeviceFrameOperations() { return g_GfxDeviceFrameOperations; }
// Installs (or, with null, removes) the table; main thread.
void SetGfxDeviceFrameOperations(IGfxDeviceFrameOperations* operations);
