#pragma once
// The native render context a script-side render pipeline receives for one
// hand-over: scratch memory from its own page allocator, the temporary
// render textures taken through it and the render-loop objects made for
// it. It lives on the stack of the call that hands the cameras over;
// everything taken through it is given back or destroyed when it ends.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/PageAllocator.h"

class RenderTexture;
struct RenderTextureDesc;

// A render-loop object the context owns; made with kMemTempJobAlloc.
class ScriptableRenderLoopObject
{
public:
    virtual ~ScriptableRenderLoopObject() = default;
};

class ScriptableRenderContext
{
public:
    ScriptableRenderContext();
    // Destroys the owned objects and gives every temporary back to the pool;
    // the pages go with the allocator.
    ~ScriptableRenderContext();
    ScriptableRenderContext(const ScriptableRenderContext&) = delete;
    ScriptableRenderContext& operator=(const ScriptableRenderContext&) = delete;

    // size bytes, 16-byte aligned, valid until the context ends.
    void* Allocate(uint32_t size) { return m_Cursor.Allocate(size); }
    const PageAllocationCursor& GetCursor() const { return m_Cursor; }
    // A pooled temporary kept for the property nameID; null when the pool
    // refuses the description.
    RenderTexture* GetTemporaryRenderTexture(int32_t nameID, RenderTextureDesc& desc);
    // The context destroys the object when it ends.
    void AdoptRenderLoopObject(ScriptableRenderLoopObject* object);

private:
    struct TemporaryTexture
    {
        int32_t nameID;
        RenderTexture* texture;
    };
    static_assert(sizeof(TemporaryTexture) == 16, "temporary entries are 16 bytes");

    PageAllocator m_PageAllocator;
    PageAllocationCursor m_Cursor;
    dynamic_array<TemporaryTexture> m_TemporaryTextures;
    dynamic_array<ScriptableRenderLoopObject*> m_OwnedObjects;
};
