// The camera's image filters (the script components' "OnRenderImage"
// handlers) and the copy that gives a stack's first camera the screen it
// draws over when it does not clear the colour.
#include "Runtime/Rendering/Camera/Camera.h"

#include <algorithm>
#include "Runtime/Rendering/Blit/Blit.h"
#include "Runtime/Rendering/Blit/ImageFilterChain.h"
#include "Runtime/Rendering/Camera/CameraImageEffectsHook.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/GameObject/GameObject.h"

namespace
{
CameraImageEffectsHook s_CameraImageEffectsHook = nullptr;

// Behaviour and callback together identify a filter. One behaviour can therefore have two filters
// if their callbacks differ, and any other field is ignored.
bool IsSameImageFilter(const ImageFilter& a, const ImageFilter& b)
{
    return a.behaviour == b.behaviour && a.callback == b.callback;
}

// A filter without a behaviour, or whose behaviour has no GameObject, gets -1 and so sorts ahead
// of the filters of real components.
int32_t ImageFilterComponentIndex(const ImageFilter& filter)
{
    const GameObject* gameObject = filter.behaviour != nullptr ? filter.behaviour->GetGameObject() : nullptr;
    return gameObject != nullptr ? gameObject->GetComponentIndex(filter.behaviour) : -1;
}

// The rectangle of the active target, clipped to the target (width by
// height) and to the texture, copied to the texture's origin: the copy's
// corner is the rectangle's corner.
void GrabTargetIntoTextureOrigin(RenderTexture& texture, const RectInt& rect, int32_t targetWidth, int32_t targetHeight)
{
    // Create comes first because the colour surface is asked for right after it; without a surface
    // nothing is copied.
    if (!texture.Create() || texture.GetColorSurface() == nullptr)
        return;
    const int32_t x0 = std::max(rect.x, 0);
    const int32_t y0 = std::max(rect.y, 0);
    // For a rectangle at x = -10 that is 100 wide, a target 80 wide and a texture 100 wide, x0 is
    // 0 and x1 is min(90, 80, 90) = 80. The 80 columns land at texture column 0 - (-10) = 10, so
    // the clipped part keeps its place.
    const int32_t x1 = std::min({ rect.x + rect.width, targetWidth, rect.x + texture.GetWidth() });
    const int32_t y1 = std::min({ rect.y + rect.height, targetHeight, rect.y + texture.GetHeight() });
    if (x1 <= x0 || y1 <= y0)
        return;
    GfxDevice& device = GetGfxDevice();
    device.CopyTargetToSurface(RectInt{ x0, y0, x1 - x0, y1 - y0 }, texture.GetColorSurface(), x0 - rect.x, y0 - rect.y);
    ++device.GetFrameStats().counters.targetCopies;
}

void RemoveEqualImageFilters(dynamic_array<ImageFilter>& list, const ImageFilter& filter)
{
    // remove_if moves the kept entries to the front in their order, and the resize cuts off the
    // rest. The list can only shrink here, so no uninitialised entry appears.
    list.resize_uninitialized(size_t(std::remove_if(list.begin(), list.end(), [&filter](const ImageFilter& entry) { return IsSameImageFilter(entry, filter); }) - list.begin()));
}
}

void Camera::AddImageFilter(const ImageFilter& filter, bool opaque)
{
    ImageFilters& filters = m_RenderLoop->GetImageEffects();
    // The filter is taken out of both lists first. Adding it again therefore moves it, even from
    // one list to the other, and does not duplicate it.
    RemoveImageFilter(filter);
    dynamic_array<ImageFilter>& list = opaque ? filters.opaque : filters.final;
    const int32_t index = ImageFilterComponentIndex(filter);
    // After the last entry whose component index is not greater.
    size_t position = list.size();
    // With indices 1, 3, 3 in the list, a filter of index 2 goes to position 1, and one of index 3
    // goes to the end. Equal indices keep the order in which they were added.
    while (position > 0 && ImageFilterComponentIndex(list[position - 1]) > index)
        --position;
    list.push_back(filter);
    // The new last entry is rotated into its position; the entries from there on move back by one
    // and keep their order.
    std::rotate(list.begin() + position, list.end() - 1, list.end());
}

// The caller does not say which list holds the filter, so both are searched.
void Camera::RemoveImageFilter(const ImageFilter& filter)
{
    ImageFilters& filters = m_RenderLoop->GetImageEffects();
    RemoveEqualImageFilters(filters.opaque, filter);
    RemoveEqualImageFilters(filters.final, filter);
}

void Camera::CopyPreviousContentsToTarget()
{
    RenderTexture* finalTarget = GetTargetTexture();
    RenderTexture* intermediate = m_CurrentTargetTexture;
    RenderBufferManager* pool = GetRenderBufferManager();
    // There is something to copy only when the camera draws into an intermediate texture that is
    // not its final target.
    if (intermediate == nullptr || intermediate == finalTarget || pool == nullptr)
        return;
    RectInt rect = GetScreenViewportRectInt();
    // The sizes stay 0 when there is neither a target texture nor a screen manager; the grab then
    // clips to nothing and copies no pixels.
    int32_t finalWidth = 0;
    int32_t finalHeight = 0;
    if (finalTarget != nullptr)
    {
        finalWidth = finalTarget->GetWidth();
        finalHeight = finalTarget->GetHeight();
        if (!GetGraphicsCaps().usesTopDownRenderTextures)
            rect.y = finalHeight - rect.y - rect.height;
    }
    else if (const ScreenManager* screen = GetScreenManagerPtr())
    {
        finalWidth = screen->GetWidth();
        finalHeight = screen->GetHeight();
    }
    RenderTexture* previous = RenderTexture::GetActive(0);
    const int32_t finalAntiAliasing = finalTarget != nullptr ? finalTarget->GetAntiAliasing() : 1;
    RenderTexture* temporary = nullptr;
    // The direct copy into the intermediate is kept for a final texture with the same
    // anti-aliasing. The back buffer, or a differing sample count, goes through a temporary with
    // the final target's count, which is then drawn into the intermediate.
    if (finalTarget == nullptr || finalAntiAliasing != intermediate->GetAntiAliasing())
    {
        temporary = pool->GetTempBuffer(rect.width, rect.height, 0, intermediate->GetColorFormat(), 0, kTempBufferReadWriteDefault, 0, finalAntiAliasing);
        if (temporary == nullptr || !temporary->Create())
        {
            pool->ReleaseTempBuffer(temporary);
            return;
        }
    }
    // The grab reads the active target, so the final target is made active for it; the one active
    // before is restored at the end.
    RenderTexture::SetActive(finalTarget, 0, -1, 0, 0);
    GrabTargetIntoTextureOrigin(temporary != nullptr ? *temporary : *intermediate, rect, finalWidth, finalHeight);
    if (temporary != nullptr)
    {
        BlitTexture(temporary, intermediate, 0, false);
        pool->ReleaseTempBuffer(temporary);
    }
    SetSurfacesUseResolvedBuffer(previous, true);
    RenderTexture::SetActive(previous, 0, -1, 0, 0);
}

void SetCameraImageEffectsHook(CameraImageEffectsHook hook)
{
    s_CameraImageEffectsHook = hook;
}

// Null means that no hook is installed, so a caller has to test the result before calling it.
CameraImageEffectsHook GetCameraImageEffectsHook()
{
    return s_CameraImageEffectsHook;
}
