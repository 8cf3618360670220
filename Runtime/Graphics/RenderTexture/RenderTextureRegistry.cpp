// The process-wide render-texture state: the list of every render texture,
// the map from device surfaces to the texture owning them, and the device's
// hooks into both.
#include <cstdint>
#include "Runtime/Core/Containers/OpenHashMap.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
struct SurfaceKeyHash
{
    // The upper 32 bits are folded in so that addresses differing only there are not bound to
    // collide. Widening to 64 bits first keeps the shift by 32 defined where uintptr_t has 32
    // bits.
    uint32_t operator()(uintptr_t key) const { return JenkinsIntegerHash(uint32_t(key) ^ uint32_t(uint64_t(key) >> 32)); }
};

struct SurfaceKeyEqual
{
    bool operator()(uintptr_t a, uintptr_t b) const { return a == b; }
};

typedef OpenHashMap<uintptr_t, RenderTexture*, SurfaceKeyHash, SurfaceKeyEqual, kMemSTL> RenderSurfaceMap;

RenderSurfaceMap* s_SurfaceMap = nullptr;
RenderTexture* s_ListHead = nullptr;
// Number of textures whose m_CountedForResolve is set; the flag and this counter must change
// together.
int32_t s_RegisteredWithResolvedSurface = 0;

void CreateRenderTextureRegistry()
{
    if (s_SurfaceMap != nullptr)
        return;
    RenderSurfaceMap* map = NewWithLabel<RenderSurfaceMap>(kMemRenderer);
    if (map == nullptr)
        return;
    // These two keys mark empty and erased slots, so they are set before the first insert and must
    // not be used as surface keys.
    map->set_empty_key(uintptr_t(-1));
    map->set_deleted_key(uintptr_t(-2));
    s_SurfaceMap = map;
}

void DestroyRenderTextureRegistry()
{
    DeleteWithLabel(s_SurfaceMap, kMemRenderer);
    // Lookups and unregistering accept a null map, and the next RegisterSurfaces builds an empty
    // one. The texture list and the resolve counter stay as they are.
    s_SurfaceMap = nullptr;
}

void SetBackBufferActive()
{
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
}

void RecreateAllRenderTextures()
{
    // Releasing the active texture logs an error, so the back buffer takes over before the walk.
    SetBackBufferActive();
    // Textures never created stay so until they are used.
    for (RenderTexture* texture = s_ListHead; texture != nullptr; texture = texture->GetNextInList())
    {
        // Must be read before Release, after which it would be false for every texture and none
        // would be made again.
        const bool created = texture->IsCreated();
        texture->Release();
        if (created)
            texture->Create();
    }
}

void InitializeRenderTextureClass()
{
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    hooks.createRenderTextureRegistry = &CreateRenderTextureRegistry;
    hooks.releaseRenderTextureRegistry = &DestroyRenderTextureRegistry;
    hooks.recreateAllRenderTextures = &RecreateAllRenderTextures;
    hooks.setBackBufferActive = &SetBackBufferActive;
}

void CleanupRenderTextureClass()
{
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    hooks.createRenderTextureRegistry = nullptr;
    hooks.releaseRenderTextureRegistry = nullptr;
    hooks.recreateAllRenderTextures = nullptr;
    hooks.setBackBufferActive = nullptr;
    DestroyRenderTextureRegistry();
}
}

RenderTexture* RenderTexture::GetListHead()
{
    return s_ListHead;
}

void RenderTexture::LinkAtFront()
{
    // Makes a second call a move to the front. Without it, linking the texture that is already the
    // head would set m_Next to itself and a walk of the list would not end.
    Unlink();
    m_Next = s_ListHead;
    if (s_ListHead != nullptr)
        s_ListHead->m_Previous = this;
    s_ListHead = this;
    m_Linked = true;
}

void RenderTexture::Unlink()
{
    // An unlinked texture has no previous one either, so it would be taken for the head and
    // s_ListHead overwritten, losing the list.
    if (!m_Linked)
        return;
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        s_ListHead = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = nullptr;
    m_Linked = false;
}

void RenderTexture::RegisterSurfaces()
{
    if (m_ResolvedSurface != nullptr && !m_CountedForResolve)
    {
        m_CountedForResolve = true;
        ++s_RegisteredWithResolvedSurface;
    }
    // Without a device the map is made on first use (textures made before
    // the device, and tests).
    CreateRenderTextureRegistry();
    if (s_SurfaceMap == nullptr)
        return;
    // The resolved surface is not entered, so FindBySurface returns null for it.
    for (RenderSurfaceBase* surface : { m_ColorSurface, m_DepthSurface })
        if (surface != nullptr)
            s_SurfaceMap->insert(RenderSurfaceMap::value_type{ uintptr_t(surface), this });
}

void RenderTexture::UnregisterSurfaces()
{
    // A creation that failed unregisters surfaces it never registered.
    if (m_CountedForResolve)
    {
        // The flag decides, not m_ResolvedSurface: a failed creation may hold a resolved surface
        // that was never counted. Decrementing for it would give -1, and the next real one would
        // bring the counter to 0, hiding itself.
        m_CountedForResolve = false;
        --s_RegisteredWithResolvedSurface;
    }
    if (s_SurfaceMap == nullptr)
        return;
    // The current members are the keys, so this has to run before they are cleared or replaced.
    for (RenderSurfaceBase* surface : { m_ColorSurface, m_DepthSurface })
        if (surface != nullptr)
            s_SurfaceMap->erase(uintptr_t(surface));
}

bool RenderTexture::AnyRegisteredWithResolvedSurface()
{
    return s_RegisteredWithResolvedSurface != 0;
}

RenderTexture* RenderTexture::FindBySurface(const RenderSurfaceBase* surface)
{
    if (s_SurfaceMap == nullptr || surface == nullptr)
        return nullptr;
    RenderSurfaceMap::const_iterator it = s_SurfaceMap->find(uintptr_t(surface));
    return it != s_SurfaceMap->end() ? it->second : nullptr;
}

void RenderTexture::ReleaseAll()
{
    SetBackBufferActive();
    for (RenderTexture* texture = s_ListHead; texture != nullptr; texture = texture->m_Next)
        texture->Release();
}

void RegisterRenderTextureClass()
{
    SetClassFactory(TypeRecords::RenderTexture, &ObjectFactoryOf<RenderTexture>, sizeof(RenderTexture));
    SetClassHooks(TypeRecords::RenderTexture, &InitializeRenderTextureClass, nullptr, &CleanupRenderTextureClass);
}
