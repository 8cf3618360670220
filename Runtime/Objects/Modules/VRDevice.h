#pragma once
// The interface of an optional VR device module. This system has none: the
// getter answers null unless a module (or a test double) installs one, and
// without it stereo rendering is off for every camera.
#include <cstdint>

class Camera;
class RenderTexture;
struct RenderTextureDesc;

class IVRDevice
{
public:
    virtual ~IVRDevice() = default;

    // 1 multi-pass, 2 single-pass side by side, 5 instanced.
    virtual int32_t GetStereoRenderingMode() const = 0;
    // The device's eye texture (0 left, 1 right), or null.
    virtual RenderTexture* GetEyeTexture(int32_t eye) = 0;
    // The description of one eye texture: size, volume depth, dimension and
    // stereo usage.
    virtual void GetEyeTextureDesc(RenderTextureDesc& desc) = 0;
    // A camera stack finished rendering into the eye textures.
    virtual void FinishCamera(Camera* camera) = 0;
    virtual void EndFrame() = 0;
};

// Installs (null removes) the module; main thread.
void SetIVRDevice(IVRDevice* device);
