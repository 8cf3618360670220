#pragma once
// The interface of an optional VR device module. This system has none: the
// getter answers null unless a module (or a test double) installs one, and
// without it stereo rendering is off for every camera.
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"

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

    // Stereo eye rendering; a module answers for the eye (0 left, 1 right)
    // of the camera. The defaults stand for a device without stereo eyes.
    // Whether the device is running, and whether it takes part in
    // rendering (and gives the field of view).
    virtual bool GetActive() const { return false; }
    virtual bool GetEnabled() const { return false; }
    // The device draws the skybox of its stereo cameras itself.
    virtual bool DrawsOwnSkybox() const { return false; }
    virtual float GetEyeFieldOfView() const { return 60.0f; }
    virtual Matrix4x4f GetEyeViewMatrix(Camera& camera, int32_t eye);
    virtual Matrix4x4f GetEyeProjectionMatrix(Camera& camera, int32_t eye);
    // The world-to-camera and projection one cull of both eyes uses.
    virtual void GetCullingMatrices(Camera& camera, Matrix4x4f& worldToCamera, Matrix4x4f& projection);
    virtual float GetEyeAspect(int32_t eye, const Rectf& normalizedViewport);
    virtual void BeginCamera(Camera& camera, bool singlePassCulling) { (void)camera; (void)singlePassCulling; }
    virtual void SetEye(Camera& camera, int32_t eye) { (void)camera; (void)eye; }
    virtual void EndEye(Camera& camera, int32_t eye, const Rectf& rect) { (void)camera; (void)eye; (void)rect; }
};

// Installs (null removes) the module; main thread.
void SetIVRDevice(IVRDevice* device);
