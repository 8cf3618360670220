#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"
#include "Runtime/GfxDevice/GfxDevice.h"

VertexDeclaration* ResolveThreadedVertexDeclaration(GfxDevice& device, VertexDeclaration* proxy)
{
    if (proxy == nullptr)
        return nullptr;
    ThreadedVertexDeclaration* declaration = static_cast<ThreadedVertexDeclaration*>(proxy);
    if (declaration->realDeclaration == nullptr)
        declaration->realDeclaration = device.GetVertexDeclaration(declaration->layout);
    return declaration->realDeclaration;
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
    DeleteWithLabel(static_cast<ThreadedVertexDeclaration*>(declaration), kMemGfxThread);
}
