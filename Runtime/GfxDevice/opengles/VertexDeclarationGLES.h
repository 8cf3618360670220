#pragma once
// The OpenGL ES back end's vertex declarations: a copy of the layout, which
// the draw code turns into attribute pointers, and a serial.
#include <cstdint>
#include "Runtime/GfxDevice/threaded/VertexDeclarationCache.h"

struct VertexDeclarationGLES : VertexDeclaration
{
    explicit VertexDeclarationGLES(const VertexChannelLayout& key);

    VertexChannelLayout layout;
    // Unique among the process's declarations, never 0: a draw that repeats
    // the last attribute request tells its declaration by one compare, not
    // by the layout's 32 bytes, and a declaration made at a freed one's
    // address is never taken for it.
    uint32_t serial;
};

class VertexDeclarationCacheGLES : public VertexDeclarationCache
{
public:
    ~VertexDeclarationCacheGLES() override;
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};
