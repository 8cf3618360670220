/*
 * Writes projection, view, viewport and clip-plane state straight to the device it is handed.
 * SetupPixelCorrectScreen combines the viewport and pixel-matrix helpers over one rectangle, so
 * both cover the same area. The loaders do not call SetCameraWorldClipPlanes themselves; the two
 * scopes call it in their destructors, because the planes derive from the projection and view they
 * have just put back.
 */
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"

#include "Runtime/Rendering/Camera/ProjectionPlanes.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"

void LoadPixelMatrix(const Rectf& rect, GfxDevice& device, bool setViewIdentity)
{
    Matrix4x4f projection;
    // SetOrtho takes edges, not sizes: a rectangle at (10, 20) sized 100 by 50 gives left 10,
    // right 110, bottom 20, top 70.
    projection.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    device.SetProjectionMatrix(projection);
    if (setViewIdentity)
        device.SetViewMatrix(Matrix4x4f::identity);
}

void LoadFullScreenOrthoMatrix(GfxDevice& device, float nearPlane, float farPlane)
{
    Matrix4x4f projection;
    projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, nearPlane, farPlane);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f::identity);
}

void SetupPixelCorrectScreen(GfxDevice& device)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    const Rectf rect(0.0f, 0.0f, screen != nullptr ? float(screen->GetWidth()) : 0.0f, screen != nullptr ? float(screen->GetHeight()) : 0.0f);
    SetViewportFromRect(device, rect);
    LoadPixelMatrix(rect, device, true);
}

void SetViewportFromRect(GfxDevice& device, const Rectf& rect)
{
    device.SetViewport(RoundRectfToRectInt(rect));
}

void SetCameraWorldClipPlanes(GfxDevice& device)
{
    Matrix4x4f worldToClip;
    MultiplyMatrices4x4(device.GetApiProjectionMatrix(), device.GetViewMatrix(), worldToClip);
    Plane planes[kProjectionPlaneCount];
    ExtractProjectionPlanes(worldToClip, planes);
    // The planes are written only if the name of plane 0 is known; the others are addressed from
    // its index, so the constants must be consecutive.
    int32_t first = 0;
    if (!FindBuiltinVectorParam("tarvo_CameraWorldClipPlanes0", &first))
        return;
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int32_t index = 0; index < kProjectionPlaneCount; ++index)
        values.GetWritableVector(first + index) = Vector4f(planes[index].normal.x, planes[index].normal.y, planes[index].normal.z, planes[index].distance);
}

// m_Device is declared first in the class and so is bound first; the matrix initialisers read
// through it.
DeviceMatricesScope::DeviceMatricesScope()
    : m_Device(GetGfxDevice())
    , m_World(m_Device.GetWorldMatrix())
    , m_View(m_Device.GetViewMatrix())
    , m_Projection(m_Device.GetProjectionMatrix())
{
}

DeviceMatricesScope::~DeviceMatricesScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
    SetCameraWorldClipPlanes(m_Device);
}

DeviceViewProjectionScope::DeviceViewProjectionScope()
    : m_Device(GetGfxDevice())
    , m_View(m_Device.GetViewMatrix())
    , m_Projection(m_Device.GetProjectionMatrix())
{
}

DeviceViewProjectionScope::~DeviceViewProjectionScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    // The world matrix is not saved here, so after this scope it is whatever setting the view
    // left, not the caller's.
    SetCameraWorldClipPlanes(m_Device);
}
