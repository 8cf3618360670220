#pragma once
// The OpenGL ES back end's vertex declarations: a copy of the layout, which
// the draw code turns into attribute pointers.
#include "Runtime/GfxDevice/threaded/VertexDeclarationCache.h"

struct VertexDeclarationGLES : VertexDeclaration
{
    explicit VertexDeclarationGLES(const VertexChannelLayout& key) : layout(key) {}

    VertexChannelLayout layout;
};

class VertexDeclarationCacheGLES : public VertexDeclarationCache
{
public:
    ~VertexDeclarationCacheGLES() override;
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};
