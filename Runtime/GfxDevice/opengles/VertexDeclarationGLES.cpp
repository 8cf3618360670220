/*
 * Creates and destroys the vertex declarations for the shared cache and gives each a serial from
 * one process-wide atomic counter.
 */
#include "Runtime/GfxDevice/opengles/VertexDeclarationGLES.h"
#include <atomic>

static_assert(sizeof(VertexDeclarationGLES) == 48, "a GL declaration is its vtable, the layout and the serial");

namespace
{
// Relaxed order is enough, since the counter guards no other data and each fetch_add returns a
// distinct value until the wrap.
std::atomic<uint32_t> s_LastDeclarationSerial{ 0 };

// Never 0, which stands for no declaration; past the wrap the count goes on
// from 1.
uint32_t NextDeclarationSerial()
{
    uint32_t serial = s_LastDeclarationSerial.fetch_add(1, std::memory_order_relaxed) + 1;
    while (serial == 0)
        serial = s_LastDeclarationSerial.fetch_add(1, std::memory_order_relaxed) + 1;
    return serial;
}
}

VertexDeclarationGLES::VertexDeclarationGLES(const VertexChannelLayout& key)
    : layout(key)
    , serial(NextDeclarationSerial())
{
}

VertexDeclarationCacheGLES::~VertexDeclarationCacheGLES()
{
    // Must happen here: once the base destructor runs, virtual calls no longer reach this class's
    // DestroyVertexDeclaration.
    Clear();
}

VertexDeclaration* VertexDeclarationCacheGLES::CreateVertexDeclaration(const VertexChannelLayout& layout)
{
    return NewWithLabel<VertexDeclarationGLES>(kMemGfxDevice, layout);
}

void VertexDeclarationCacheGLES::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    DeleteWithLabel(static_cast<VertexDeclarationGLES*>(declaration), kMemGfxDevice);
}
