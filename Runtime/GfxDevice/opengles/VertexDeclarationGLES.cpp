#include "Runtime/GfxDevice/opengles/VertexDeclarationGLES.h"

static_assert(sizeof(VertexDeclarationGLES) == 40, "a GL declaration is its vtable and the layout");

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
