/*
 * Allocates and frees render loops; both calls must use the same memory label.
 */
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"

#include "Runtime/Core/Memory/Memory.h"

RenderLoop* CreateRenderLoop()
{
    return NewWithLabel<RenderLoop>(kMemNewDelete);
}

void DeleteRenderLoop(RenderLoop* loop)
{
    DeleteWithLabel(loop, kMemNewDelete);
}
