#pragma once
// Test support: a sprite renderer's node made the way the frame makes it
// (transform data, render data, node) and appended to a test scene's queue.
#include <cstdint>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"

// What AppendRenderNode answered: the node's index, the queue's last.
inline int32_t QueueSpriteRendererNode(RenderLoopTestScene& scene, SpriteRenderer& renderer)
{
    Transform& transform = *renderer.GetGameObject()->FindTransform();
    RendererUpdateJobData data = { &data.scratch, 0, AABB::zero };
    const TransformAccess access = transform.GetTransformAccess();
    SpriteRenderer::UpdateTransforms(&data, 0, &access, 1);
    renderer.PrepareForRendering(false);
    dynamic_array<RenderNode>& nodes = scene.scene->nodeQueue.GetNodeArrayInternal();
    nodes.push_back(RenderNode{});
    PageAllocationCursor cursor(scene.scene->nodeQueue.GetAllocator());
    const int32_t index = renderer.AppendRenderNode(nodes.data(), RenderNodePrepareRecord{ &renderer, 0.0f, uint32_t(nodes.size() - 1), &cursor });
    scene.scene->nodeQueue.SetPreparedCountInternal(int32_t(nodes.size()));
    return index;
}
