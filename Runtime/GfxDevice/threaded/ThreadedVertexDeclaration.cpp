/*
 * Makes and frees proxies that hold a layout, and fills in a proxy's real declaration from the
 * device; freeing a proxy leaves that real declaration alone.
 */
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"
#include "Runtime/GfxDevice/GfxDevice.h"

VertexDeclaration* ResolveNewThreadedVertexDeclaration(GfxDevice& device, ThreadedVertexDeclaration& proxy)
{
    proxy.realDeclaration = device.GetVertexDeclaration(proxy.layout);
    return proxy.realDeclaration;
}

ThreadedVertexDeclarationCache::~ThreadedVertexDeclarationCache()
{
    Clear();
}

VertexDeclaration* ThreadedVertexDeclarationCache::CreateVertexDeclaration(const VertexChannelLayout& layout)
{
    return new (kMemGfxThread, 16, __FILE__, __LINE__) ThreadedVertexDeclaration(layout);
}

void ThreadedVertexDeclarationCache::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    // The label has to match the one CreateVertexDeclaration allocates with.
    DeleteWithLabel(static_cast<ThreadedVertexDeclaration*>(declaration), kMemGfxThread);
}
