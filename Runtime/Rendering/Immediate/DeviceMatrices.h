#pragma once
// Small device utilities around drawing: pixel and full-screen orthographic
// matrices, viewports from float rectangles, the camera clip-plane
// constants, and scopes that put the device matrices back.
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"

class GfxDevice;

// Projection = orthographic over the rectangle (near -1, far 100); with
// setViewIdentity the view becomes the identity.
void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewIdentity);
// Projection = orthographic (0, 1, 0, 1, near, far), view = identity.
void LoadFullScreenOrthoMatrix(GfxDevice& device, float nearPlane, float farPlane);
// Viewport = the whole screen, then the pixel matrix over it with an
// identity view.
void SetupPixelCorrectScreen(GfxDevice& device);
// The device viewport from the rectangle rounded to whole pixels.
void SetViewportFromRect(GfxDevice& device, const Rectf& rect);
// tarvo_CameraWorldClipPlanes0..5 = the planes of the device's API
// projection × view (left, right, bottom, top, near, far).
void SetCameraWorldClipPlanes(GfxDevice& device);

// Remembers the device's world, view and projection; puts back projection,
// view, then world (setting the view resets the world), then refreshes the
// clip planes.
class DeviceMatricesScope
{
public:
    DeviceMatricesScope();
    ~DeviceMatricesScope();
    DeviceMatricesScope(const DeviceMatricesScope&) = delete;
    DeviceMatricesScope& operator=(const DeviceMatricesScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// The same for view and projection only.
class DeviceViewProjectionScope
{
public:
    DeviceViewProjectionScope();
    ~DeviceViewProjectionScope();
    DeviceViewProjectionScope(const DeviceViewProjectionScope&) = delete;
    DeviceViewProjectionScope& operator=(const DeviceViewProjectionScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};
