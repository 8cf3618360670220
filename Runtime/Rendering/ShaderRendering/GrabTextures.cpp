/*
 * Borrows temporary textures from the camera's render buffer pool to hold what has been drawn so
 * far, and remembers them in two file-level stores: one pointer for the default name and a list
 * keyed by name ID. The immediate path (GrabTextureNow) and the prepared path (PrepareGrabPass)
 * both go through GetGrabTexture, which picks the rectangle, finds or takes a texture and copies
 * only when asked. The stores must be emptied through ReleaseGrabTextures while the pool still has
 * the textures, or through ForgetGrabTextures once it has destroyed them, or they would point at
 * dead objects.
 */
#include "Runtime/Rendering/ShaderRendering/GrabTextures.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Shaders/Passes/GrabPasses.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
struct NamedGrabTexture
{
    int32_t nameID;
    RenderTexture* texture;
};

RenderTexture* s_DefaultGrabTexture = nullptr;
// Holds at most one entry per name, because GetGrabTexture adds one only after a lookup has missed
// and the pool has given a texture.
dynamic_array<NamedGrabTexture> s_NamedGrabTextures(kMemShader);

const char kGrabTextureName[] = "GrabPass Temp";
enum : int32_t { kGrabFilterBilinear = 1 };

RenderTexture* TakeGrabTexture(Camera& camera, const RectInt& rect)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    // An empty rectangle has nothing to grab (the pool would read a zero
    // size as the screen's).
    if (pool == nullptr || rect.width <= 0 || rect.height <= 0)
        return nullptr;
    const int32_t format = GetCameraTargetColorFormat(camera.GetHDR(), false, 0);
    RenderTexture* texture = pool->GetTempBuffer(rect.width, rect.height, 0, format, 0, kTempBufferReadWriteDefault, 0, 1);
    if (texture != nullptr)
        texture->SetName(kGrabTextureName);
    return texture;
}

RenderTexture* FindNamedGrabTexture(int32_t nameID)
{
    for (const NamedGrabTexture& entry : s_NamedGrabTextures)
    {
        if (entry.nameID == nameID && entry.texture != nullptr)
            return entry.texture;
    }
    return nullptr;
}

Camera* GetRenderingCamera()
{
    const RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr ? manager->GetCurrentCameraPtr() : nullptr;
}
}

RenderTexture* GrabTextureNow(int32_t nameID, bool isDefaultName)
{
    Camera* camera = GetRenderingCamera();
    if (camera == nullptr)
        return nullptr;
    bool reused = false;
    RenderTexture* texture = GetGrabTexture(*camera, nameID, isDefaultName, true, reused);
    // A texture without a colour surface holds no grab: the property keeps
    // its value.
    return texture != nullptr && texture->GetColorSurface() != nullptr ? texture : nullptr;
}

RenderTexture* GetGrabTexture(Camera& camera, int32_t nameID, bool isDefaultName, bool grabNow, bool& reused)
{
    reused = false;
    const RenderTexture* active = RenderTexture::GetActive(0);
    // An active texture is grabbed whole from its origin, whatever the camera's viewport: a 300 x
    // 200 target gives 300 x 200 even when the viewport is half the screen wide.
    const RectInt rect = active != nullptr ? RectInt{ 0, 0, active->GetWidth(), active->GetHeight() } : camera.GetScreenViewportRectInt();
    RenderTexture* texture = nullptr;
    if (isDefaultName)
    {
        // The old texture goes back before a new one is taken, so repeated default-name grabs hold
        // one texture at a time. The assignment below also overwrites the pointer when taking
        // fails, so no returned texture stays stored.
        if (RenderBufferManager* pool = GetRenderBufferManager())
            pool->ReleaseTempBuffer(s_DefaultGrabTexture);
        s_DefaultGrabTexture = texture = TakeGrabTexture(camera, rect);
    }
    else
    {
        texture = FindNamedGrabTexture(nameID);
        if (texture != nullptr)
        {
            // Returns before any set-up or copy, even when grabNow is set: the texture keeps its
            // first size and contents although the rectangle may differ now.
            reused = true;
            return texture;
        }
        texture = TakeGrabTexture(camera, rect);
        if (texture != nullptr)
            s_NamedGrabTextures.push_back(NamedGrabTexture{ nameID, texture });
    }
    if (texture == nullptr)
        return nullptr;
    // The surfaces must exist before the copy below writes into them. The result is not tested
    // here; both callers check for a colour surface themselves.
    texture->Create();
    texture->SetTexelHeightSign(true);
    if (grabNow)
        texture->CopyActiveTargetToTexture(rect.x, rect.y, rect.width, rect.height);
    texture->SetFilterMode(kGrabFilterBilinear);
    return texture;
}

bool PrepareGrabPass(GrabPassMap& grabMap, const Varnith::Pass& pass, Camera& camera)
{
    const int32_t name = pass.GetGrabName();
    // Checked before a texture is taken, so a second default-name pass in the same map shares the
    // first one's sheet too.
    if (grabMap.sheets.find(name) != grabMap.sheets.end())
        return true;
    const bool isDefaultName = pass.grabTextureName == -1;
    bool reused = false;
    RenderTexture* texture = GetGrabTexture(camera, name, isDefaultName, false, reused);
    if (texture == nullptr || texture->GetColorSurface() == nullptr)
        return false;

    GrabPassSheet* sheet = NewWithLabel<GrabPassSheet>(grabMap.label, grabMap.label);
    // Samplers need the resolved image of a multisampled texture. With one sample, or without a
    // resolved surface, the colour surface is used.
    sheet->surface = texture->GetAntiAliasing() >= 2 && texture->GetResolvedSurface() != nullptr ? texture->GetResolvedSurface() : texture->GetColorSurface();
    // This is the camera's render rectangle, not the one the texture was sized by, so it is
    // clipped to the texture before the sheet keeps it.
    RectInt rect = RoundRectfToRectInt(camera.GetRenderRectangle());
    texture->ClipRect(rect.x, rect.y, rect.width, rect.height);
    sheet->rect = rect;
    texture->SetAsShaderTexture(*sheet, name);
    sheet->flags = (isDefaultName ? GrabPassSheet::kDefaultName : 0) | (reused ? GrabPassSheet::kGrabbed : 0);
    grabMap.sheets[name] = sheet;
    if (ShaderPassContext* global = ShaderPassContext::GetGlobal())
        global->globalProperties.CopyTextureProperty(name, *sheet);
    return true;
}

void ReleaseGrabTextures()
{
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool != nullptr)
    {
        pool->ReleaseTempBuffer(s_DefaultGrabTexture);
        for (const NamedGrabTexture& entry : s_NamedGrabTextures)
            pool->ReleaseTempBuffer(entry.texture);
    }
    // Runs without a pool as well, and leaves nothing stored that a second call could return
    // twice.
    ForgetGrabTextures();
}

void ForgetGrabTextures()
{
    s_DefaultGrabTexture = nullptr;
    s_NamedGrabTextures.clear_dealloc();
}
