#pragma once
// The threaded client's declarations: proxies holding the layout, which the
// render thread resolves into the real device's declaration on first use.
#include "Runtime/GfxDevice/threaded/VertexDeclarationCache.h"

struct ThreadedVertexDeclaration : VertexDeclaration
{
    explicit ThreadedVertexDeclaration(const VertexChannelLayout& key) : layout(key) {}

    // Belongs to the real device's cache, never to the proxy.
    VertexDeclaration* realDeclaration = nullptr;
    VertexChannelLayout layout;
};

class GfxDevice;
// Asks device for the proxy's real declaration and keeps it in the proxy.
VertexDeclaration* ResolveNewThreadedVertexDeclaration(GfxDevice& device, ThreadedVertexDeclaration& proxy);
// The real declaration behind a proxy, asked of device (the real device) on
// first use and kept in the proxy; null for null. Inline because every
// replayed draw resolves its declaration, nearly always one already known.
inline VertexDeclaration* ResolveThreadedVertexDeclaration(GfxDevice& device, VertexDeclaration* proxy)
{
    if (proxy == nullptr)
        return nullptr;
    ThreadedVertexDeclaration* declaration = static_cast<ThreadedVertexDeclaration*>(proxy);
    return declaration->realDeclaration != nullptr ? declaration->realDeclaration : ResolveNewThreadedVertexDeclaration(device, *declaration);
}

class ThreadedVertexDeclarationCache : public VertexDeclarationCache
{
public:
    ~ThreadedVertexDeclarationCache() override;
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};
