/*
 * Computes the box around a line's points and stores it in the renderer's transform data and in
 * the scene's bounds array. The job data made here carries that array and a frame number, which
 * decides when the previous world matrix moves on.
 */
#include "Runtime/Rendering/Lines/LineBounds.h"
#include <cmath>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"

AABB ComputeLinePointBox(const Vector3f* points, size_t count, const Vector3f& emptyPosition, float widthMultiplier)
{
    MinMaxAABB box(emptyPosition, emptyPosition);
    if (count != 0)
    {
        box = MinMaxAABB(points[0], points[0]);
        for (size_t i = 1; i < count; ++i)
            box.Encapsulate(points[i]);
    }
    AABB result = box.ToAABB();
    const float grow = widthMultiplier * 0.5f;
    // Points at x = 0 and 4 with multiplier 2 give centre 2 and extent 2 + 1 = 3, so x runs from
    // -1 to 5.
    result.m_Extent += Vector3f(grow, grow, grow);
    return result;
}

void StoreLineRendererBounds(Renderer& renderer, RendererUpdateJobData& data, const AABB& box, bool pointsInWorld, const Matrix4x4f& localToWorld, int32_t transformType)
{
    RendererTransformInfo& info = renderer.GetWritableTransformInfo();
    if (pointsInWorld)
    {
        info.worldBounds = box;
        Matrix4x4f worldToLocal = Matrix4x4f::identity;
        if (std::fabs(localToWorld.GetDeterminant()) > 1e-30f)
            InvertMatrix4x4(localToWorld, worldToLocal);
        TransformAABB(box, worldToLocal, info.localBounds);
    }
    else
    {
        info.localBounds = box;
        TransformAABB(box, localToWorld, info.worldBounds);
    }
    // Taken once a frame, before worldMatrix is overwritten below: a second store in the same
    // frame keeps the previous matrix. A renderer that never moved (-1) uses the current one, so
    // it shows no motion.
    if (data.frame != renderer.GetLastMovedFrame())
    {
        info.previousWorldMatrix = renderer.GetLastMovedFrame() == -1 ? localToWorld : info.worldMatrix;
        renderer.SetLastMovedFrame(data.frame);
    }
    info.worldMatrix = localToWorld;
    info.transformType = transformType;
    data.BoundsSlot(renderer.GetSceneHandle()) = info.worldBounds;
}

RendererUpdateJobData* CreateLineBoundsJobData(RendererScene& scene, MemoryLabel label)
{
    return NewWithLabel<RendererUpdateJobData>(label, RendererUpdateJobData{ scene.GetBounds(), -1, AABB::zero });
}

RendererUpdateJobData* CreateSingleLineBoundsJobData(RendererScene& scene, BaseRenderer&, MemoryLabel label)
{
    return CreateLineBoundsJobData(scene, label);
}

void FinishLineBoundsJobData(RendererUpdateJobData* data, MemoryLabel label)
{
    // The label must be the one the data was created with.
    DeleteWithLabel(data, label);
}
