/*
 * Gathers what one render hand-over borrows or owns, and gives it all back in the destructor.
 */
#include "Runtime/Scripting/RenderPipeline/ScriptableRenderContext.h"

#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"

// The cursor draws from the page allocator, so the allocator must stay declared before it in the
// class.
ScriptableRenderContext::ScriptableRenderContext()
    : m_PageAllocator("ScriptableRenderContext", kMemTempJobAlloc)
    , m_Cursor(m_PageAllocator)
    , m_TemporaryTextures(kMemTempAlloc)
    , m_OwnedObjects(kMemTempJobAlloc)
{
}

ScriptableRenderContext::~ScriptableRenderContext()
{
    // Runs before the members are destroyed, so the pages still exist while the owned objects'
    // destructors run.
    for (ScriptableRenderLoopObject* object : m_OwnedObjects)
        DeleteWithLabel(object, kMemTempJobAlloc);
    m_OwnedObjects.clear();
    if (RenderBufferManager* pool = GetRenderBufferManager())
        for (const TemporaryTexture& entry : m_TemporaryTextures)
            pool->ReleaseTempBuffer(entry.texture);
    m_TemporaryTextures.clear();
}

RenderTexture* ScriptableRenderContext::GetTemporaryRenderTexture(int32_t nameID, RenderTextureDesc& desc)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    // Without a pool, or when it refuses, null is returned and nothing is recorded for release.
    RenderTexture* texture = pool != nullptr ? pool->GetTempBufferFromDesc(desc) : nullptr;
    if (texture != nullptr)
        m_TemporaryTextures.push_back(TemporaryTexture{ nameID, texture });
    return texture;
}

void ScriptableRenderContext::AdoptRenderLoopObject(ScriptableRenderLoopObject* object)
{
    // Adopt an object once only: each entry is deleted at the end.
    if (object != nullptr)
        m_OwnedObjects.push_back(object);
}
