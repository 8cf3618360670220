// What a camera renders into: its target texture or explicit target
// buffers, and what happens to cameras when those go away.
#include "Runtime/Rendering/Camera/Camera.h"

#include <algorithm>
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"

// Keeps the surfaces a camera draws into in step with its target texture. SetTargetTexture turns a
// texture, or the back buffer when there is none, into one color and one depth surface and hands
// them to SetTargetBuffers, which stores them, then updates the aspect and the camera's
// registration. The two release callbacks walk the array of cameras: one forgets surfaces but
// keeps the texture reference, the other sends the camera back to the back buffer.
RenderTexture* Camera::GetTargetTexture() const
{
    return m_TargetTexture;
}

void Camera::SetTargetTexture(RenderTexture* texture)
{
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    if (texture != nullptr)
    {
        texture->Create();
        color = texture->GetColorSurface();
        depth = texture->GetDepthSurface();
    }
    else if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        // Without a device both surfaces stay null and are stored that way.
        color = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
    }
    SetTargetBuffers(texture, 1, &color, depth, &texture);
    // SetTargetBuffers raises this flag when it stores new targets, so it is cleared after the
    // call, not before.
    m_ExplicitTargetBuffers = false;
}

void Camera::SetTargetBuffers(RenderTexture* texture, int32_t count, RenderSurfaceBase* const* colorSurfaces, RenderSurfaceBase* depthSurface,
    RenderTexture* const* colorTextures)
{
    // A count of 0 becomes 1, so colorSurfaces must have a readable first entry.
    count = std::clamp<int32_t>(count, 1, kMaxTargetBuffers);
    // Compares IDs, not pointers: the ID of a destroyed texture stays nonzero, so going from it to
    // null still counts as a change.
    const bool sameTexture = m_TargetTexture.GetInstanceID() == (texture != nullptr ? texture->GetInstanceID() : 0);
    // Surfaces may be re-made under the same texture, so an unchanged
    // texture alone does not mean unchanged targets.
    if (sameTexture && count == m_TargetColorBufferCount && depthSurface == m_TargetDepthBuffer
        && std::equal(colorSurfaces, colorSurfaces + count, m_TargetColorBuffer))
    {
        return;
    }
    // Read before m_TargetTexture is overwritten, as the check on the current camera below needs
    // the old state.
    const bool hadTarget = GetTargetTexture() != nullptr;
    m_TargetTexture = PPtr<RenderTexture>(texture);
    m_CurrentTargetTexture = texture;
    // Slots past count are nulled because the search for a released surface covers all
    // kMaxTargetBuffers slots.
    for (int32_t index = 0; index < kMaxTargetBuffers; ++index)
    {
        m_TargetColorBuffer[index] = index < count ? colorSurfaces[index] : nullptr;
        m_TargetBufferTextures[index] = index < count && colorTextures != nullptr ? colorTextures[index] : nullptr;
    }
    m_TargetColorBufferCount = count;
    m_TargetDepthBuffer = depthSurface;
    m_ExplicitTargetBuffers = true;
    RecomputeImplicitAspect();
    if (!IsAddedToManager())
        return;
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return;
    // The camera being rendered stays in its list: its stack takes the new
    // target instead.
    const bool givesTarget = texture != nullptr || m_TargetBufferTextures[0] != nullptr;
    if (manager->GetCurrentCameraPtr() == this && !hadTarget && givesTarget)
        return;
    ReRegisterWithManager();
}

void Camera::OnRenderTextureSurfacesReleased(RenderSurfaceBase* surface, RenderTexture* texture)
{
    const int32_t textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    for (Camera* camera : GetAllCameras())
    {
        // A null surface must not match, since unused slots are null too.
        const bool heldSurface = surface != nullptr
            && (surface == camera->m_TargetDepthBuffer
                || std::find(camera->m_TargetColorBuffer, camera->m_TargetColorBuffer + kMaxTargetBuffers, surface) != camera->m_TargetColorBuffer + kMaxTargetBuffers);
        const bool isTarget = textureID != 0 && camera->m_TargetTexture.GetInstanceID() == textureID;
        if (heldSurface && camera->m_ExplicitTargetBuffers && camera->GetTargetTexture() == nullptr && camera->GetEnabled())
            ErrorString("Releasing render texture whose render buffer is set as Camera's target buffer with Camera.SetTargetBuffers!", camera->GetInstanceID());
        if (heldSurface || isTarget)
        {
            // With the slots emptied, setting the same texture again with new surfaces differs
            // from what is stored and is not skipped as unchanged.
            std::fill(camera->m_TargetColorBuffer, camera->m_TargetColorBuffer + kMaxTargetBuffers, nullptr);
            camera->m_TargetDepthBuffer = nullptr;
            camera->m_TargetColorBufferCount = 1;
        }
        if (texture != nullptr && camera->m_CurrentTargetTexture == texture)
            camera->m_CurrentTargetTexture = nullptr;
    }
}

void Camera::OnRenderTextureDestroyed(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    for (Camera* camera : GetAllCameras())
    {
        if (camera->m_TargetTexture.GetInstanceID() != texture->GetInstanceID())
            continue;
        if (camera->GetEnabled())
            ErrorString("Releasing render texture that is set as Camera.targetTexture!", camera->GetInstanceID());
        // The stored ID is still the old texture's, so this call gets past the unchanged check.
        camera->SetTargetTexture(nullptr);
    }
}
