/*
 * Takes one or two temporary textures from the render buffer manager and hands them back, with
 * m_Allocated deciding whether Allocate, Release and the destructor act.
 */
#include "Runtime/Rendering/Targets/StereoRenderTexture.h"

#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Core/Logging/LogAssert.h"

StereoRenderTexture::~StereoRenderTexture()
{
    if (m_Allocated)
        Release();
}

void StereoRenderTexture::Allocate(RenderTextureDesc& desc)
{
    if (m_Allocated)
    {
        ErrorString("StereoRenderTexture already allocated.");
        return;
    }
    // Set before the pool is looked up: without a pool the object counts as allocated while
    // IsEmpty stays true, and Release must still run before another Allocate.
    m_Allocated = true;
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool == nullptr)
        return;
    m_Left = pool->GetTempBufferFromDesc(desc);
    if (desc.stereoUsage == 1)
        m_Right = pool->GetTempBufferFromDesc(desc);
}

void StereoRenderTexture::Release()
{
    if (!m_Allocated)
    {
        ErrorString("Can't release a temp StereoRenderTexture that is not allocated.");
        return;
    }
    if (RenderBufferManager* pool = GetRenderBufferManager())
    {
        pool->ReleaseTempBuffer(m_Left);
        pool->ReleaseTempBuffer(m_Right);
    }
    m_Left = nullptr;
    m_Right = nullptr;
    m_Allocated = false;
}
