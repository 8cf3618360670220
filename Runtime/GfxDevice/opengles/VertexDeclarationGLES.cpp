#include "Runtime/GfxDevice/opengles/VertexDeclarationGLES.h"
#include <atomic>

static_assert(sizeof(VertexDeclarationGLES) == 48, "a GL declaration is its vtable, the layout and the serial");

namespace
{
std::atomic<uint32_t> s_LastDeclarationSerial{ 0 };
}

VertexDeclarationGLES::VertexDeclarationGLES(const VertexChannelLayout& key)
    : layout(key)
    , serial(s_LastDeclarationSerial.fetch_add(1, std::memory_order_relaxed) + 1)
{
}

VertexDeclarationCacheGLES::~VertexDeclarationCacheGLES()
{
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
