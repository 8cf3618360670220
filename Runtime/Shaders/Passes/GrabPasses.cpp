#include "Runtime/Shaders/Passes/GrabPasses.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderRenderingHooks.h"

namespace
{
Varnith::FastPropertyName s_DefaultGrabName;
}

GrabPassMap* CreateGrabMap(MemoryLabel label)
{
    return NewWithLabel<GrabPassMap>(label, label);
}

void DestroyGrabMap(GrabPassMap* map)
{
    if (map == nullptr)
        return;
    const MemoryLabel label = map->label;
    for (auto& entry : map->sheets)
        entry.second->Release(label);
    map->sheets.clear();
    DeleteWithLabel(map, label);
}

namespace Varnith
{
int32_t GetDefaultGrabName()
{
    return s_DefaultGrabName.index;
}

void InitDefaultGrabName()
{
    s_DefaultGrabName.Init("_GrabTexture");
}

int32_t Pass::GetGrabName() const
{
    return grabTextureName != -1 ? grabTextureName : GetDefaultGrabName();
}

void Pass::GrabNow(ShaderPassContext& context) const
{
    const ShaderRenderingHooks& hooks = GetShaderRenderingHooks();
    if (hooks.grabTextureNow == nullptr)
        return;
    const int32_t name = GetGrabName();
    const IShaderTexture* texture = hooks.grabTextureNow(name, grabTextureName == -1);
    if (texture != nullptr)
        context.globalProperties.SetTextureWithScaleOffset(name, texture, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

void Pass::ApplyPreparedGrab(ShaderPassContext& context, GrabPassMap& grabMap) const
{
    const int32_t name = GetGrabName();
    const auto found = grabMap.sheets.find(name);
    if (found == grabMap.sheets.end())
        return;
    GrabPassSheet& sheet = *found->second;
    // A named grab copies once per prepared sheet; the default name copies
    // at every application, as later draws change what it shows.
    if (sheet.flags != GrabPassSheet::kGrabbed)
    {
        GetGfxDevice().CopyTargetToSurface(sheet.rect, sheet.surface, 0, 0);
        sheet.flags |= GrabPassSheet::kGrabbed;
    }
    context.globalProperties.CopyTextureProperty(name, sheet);
}
}
