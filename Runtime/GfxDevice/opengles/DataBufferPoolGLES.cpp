/*
 * Moves buffers between callers, the pending list and the free lists, with two counters as the
 * clock: the current frame stamps uses, and the completed frame trails it as the GPU finishes.
 * Release, FreePending and Evict ask IsInFlight, which compares a buffer's last use with both.
 * AdvanceFrame has to run once per frame, since nothing else moves the counters, empties the
 * pending list or evicts.
 */
#include "Runtime/GfxDevice/opengles/DataBufferPoolGLES.h"
#include <algorithm>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"

namespace
{
// Eviction weighs size so that large buffers leave sooner: a small one stays
// about 59 frames after its last use, one of 300000 bytes or more about 9.
bool ShouldEvict(uint32_t framesUnused, uint64_t size)
{
    const float score = static_cast<float>(framesUnused) + std::min(static_cast<float>(size) * 0.00016666666f, 50.0f);
    return score >= 59.0f;
}
}

DataBufferPoolGLES& DataBufferPoolGLES::Get()
{
    if (s_Pool == nullptr)
        s_Pool = new (kMemGfxDevice, alignof(DataBufferPoolGLES), __FILE__, __LINE__) DataBufferPoolGLES();
    return *s_Pool;
}

void DataBufferPoolGLES::Destroy()
{
    DeleteWithLabel(s_Pool, kMemGfxDevice);
    s_Pool = nullptr;
}

DataBufferPoolGLES::~DataBufferPoolGLES()
{
    for (DataBufferGLES* buffer : m_Pending)
        DestroyBuffer(buffer);
    for (FreeList& list : m_Free)
        for (const auto& entry : list)
            DestroyBuffer(entry.second);
    GLFunctionTable* gl = GetCurrentGLFunctionTable();
    for (const Fence& fence : m_Fences)
        gl->glDeleteSync(fence.sync);
}

void DataBufferPoolGLES::DestroyBuffer(DataBufferGLES* buffer)
{
    DeleteWithLabel(buffer, kMemGfxDevice);
}

size_t DataBufferPoolGLES::GetFreeCount(int32_t usage) const
{
    return usage >= 0 && usage < kDataBufferUsageCount ? m_Free[usage].size() : 0;
}

DataBufferGLES* DataBufferPoolGLES::Acquire(size_t size, int32_t usage, bool clear)
{
    if (usage >= 0 && usage < kDataBufferUsageCount)
    {
        FreeList& list = m_Free[usage];
        FreeList::iterator found = list.lower_bound(size);
        // The map is sorted by size, so lower_bound gives the tightest fit and one test of the
        // upper limit is enough. A request of 1000 takes 1000 to 1499 bytes; 1500 makes a new
        // buffer.
        if (found != list.end() && found->first < (static_cast<uint64_t>(size) * 3) / 2)
        {
            DataBufferGLES* buffer = found->second;
            list.erase(found);
            if (clear)
            {
                // A buffer may have been released before it ever got storage, and it needs some to
                // be cleared. The clear covers its whole own size, not just the request.
                buffer->EnsureSize(buffer->GetSize());
                GetCurrentGLFunctionTable()->ClearBuffer(buffer->GetName(), GetDataBufferTargetIndex(usage), buffer->GetSize());
            }
            return buffer;
        }
    }
    return new (kMemGfxDevice, alignof(DataBufferGLES), __FILE__, __LINE__) DataBufferGLES(*this, size, usage, clear);
}

void DataBufferPoolGLES::AddFree(DataBufferGLES* buffer)
{
    const int32_t usage = buffer->GetUsage();
    if (usage < 0 || usage >= kDataBufferUsageCount)
    {
        // Never holds GL storage and can never be handed out again.
        DestroyBuffer(buffer);
        return;
    }
    // Keyed by the size at return, which may have changed while the buffer was out.
    m_Free[usage].emplace(buffer->GetSize(), buffer);
}

void DataBufferPoolGLES::Release(DataBufferGLES* buffer)
{
    if (buffer->IsInFlight())
        m_Pending.push_back(buffer);
    else
        AddFree(buffer);
}

void DataBufferPoolGLES::CompleteFrames()
{
    if (!GetGraphicsCaps().gles.hasFenceSyncs)
    {
        // The counters start at 4 and 0 and move together here, which keeps the gap at four
        // frames.
        ++m_CompletedFrame;
        return;
    }
    GLFunctionTable& gl = *GetCurrentGLFunctionTable();
    while (!m_Fences.empty())
    {
        const Fence& oldest = m_Fences.front();
        // A zero timeout only polls. Fences signal in the order they were issued, so the first
        // unsignalled one ends the search.
        if (gl.glClientWaitSync(oldest.sync, 0, 0) != GL_ALREADY_SIGNALED)
            break;
        m_CompletedFrame = oldest.frame;
        gl.glDeleteSync(oldest.sync);
        m_Fences.pop_front();
    }
    // Queued before AdvanceFrame raises the counter, so the fence carries the frame whose commands
    // precede it; it is first polled one frame later.
    m_Fences.push_back(Fence{ gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), m_CurrentFrame });
}

void DataBufferPoolGLES::FreePending()
{
    for (size_t i = 0; i < m_Pending.size();)
    {
        DataBufferGLES* buffer = m_Pending[i];
        if (buffer->IsInFlight())
        {
            ++i;
            continue;
        }
        // Fills the gap with the last entry. The index stays put because the moved buffer has not
        // been looked at yet.
        m_Pending[i] = m_Pending.back();
        m_Pending.pop_back();
        AddFree(buffer);
    }
}

void DataBufferPoolGLES::Evict()
{
    for (FreeList& list : m_Free)
    {
        for (FreeList::iterator it = list.begin(); it != list.end();)
        {
            DataBufferGLES* buffer = it->second;
            if (ShouldEvict(m_CurrentFrame - buffer->GetUsedFrame(), buffer->GetSize()) && !buffer->IsInFlight())
            {
                DestroyBuffer(buffer);
                it = list.erase(it);
            }
            else
                ++it;
        }
    }
}

void DataBufferPoolGLES::AdvanceFrame()
{
    CompleteFrames();
    ++m_CurrentFrame;
    FreePending();
    if (m_CurrentFrame % 10 == 0)
        Evict();
}
