/*
 * Keeps one declaration cache alive through a plain count that both functions share, so each
 * successful acquire needs exactly one matching release.
 */
#include <cstdint>
#include "Runtime/GfxDevice/threaded/SharedVertexDeclarations.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"

namespace
{
ThreadedVertexDeclarationCache* s_Cache = nullptr;
int32_t s_References = 0;
}

ThreadedVertexDeclarationCache* AcquireSharedVertexDeclarations()
{
    if (s_Cache == nullptr)
        s_Cache = NewWithLabel<ThreadedVertexDeclarationCache>(kMemGfxThread);
    if (s_Cache != nullptr)
        ++s_References;
    return s_Cache;
}

void ReleaseSharedVertexDeclarations(ThreadedVertexDeclarationCache* cache)
{
    if (cache == nullptr || cache != s_Cache)
        return;
    // This has to come before the count drops, because the last release deletes the cache just
    // below.
    cache->MergePending();
    if (--s_References == 0)
    {
        DeleteWithLabel(s_Cache, kMemGfxThread);
        s_Cache = nullptr;
    }
}

int32_t GetSharedVertexDeclarationReferences() { return s_References; }
