/*
 * Answers renderer queries through a borrowed module pointer, so the installed module must stay
 * alive until it is replaced or cleared. The bounds query carries the renderer's box from local
 * through world into anchor space. Both queries test for the module and the renderer before
 * calling the module.
 */
#include "Runtime/Objects/Geometry/RendererBounds.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"

static RendererBoundsModule* s_RendererBoundsModule = nullptr;

RendererBoundsModule* GetRendererBoundsModule()
{
    return s_RendererBoundsModule;
}

void SetRendererBoundsModule(RendererBoundsModule* module)
{
    s_RendererBoundsModule = module;
}

bool GetRendererBoundsInAnchorSpace(const GameObject& gameObject, AABB& out)
{
    // Written before the checks, so neither early return leaves the caller's old values.
    out = AABB::zero;
    RendererBoundsModule* module = s_RendererBoundsModule;
    Tarvo::Component* renderer = gameObject.FindComponentOfType(&TypeRecords::Renderer);
    if (module == nullptr || renderer == nullptr)
        return false;
    const AABB localBounds = module->GetLocalBounds(*renderer);
    // Comes before GetTransformInfo, so an empty box causes no transform update.
    if (localBounds.m_Extent == Vector3f(0.0f, 0.0f, 0.0f))
        return false;
    const Matrix4x4f localToWorld = module->GetTransformInfo(*renderer);
    Matrix4x4f localToAnchor;
    // Combining the matrices first means the box is refitted to the axes once, not twice.
    MultiplyMatrices4x4(module->GetProbeAnchorTransform(*renderer).GetWorldToLocalMatrix(), localToWorld, localToAnchor);
    TransformAABB(localBounds, localToAnchor, out);
    return true;
}

bool IsRendererPartOfStaticBatch(const GameObject& gameObject)
{
    Tarvo::Component* renderer = gameObject.FindComponentOfType(&TypeRecords::Renderer);
    return s_RendererBoundsModule != nullptr && renderer != nullptr && s_RendererBoundsModule->IsPartOfStaticBatch(*renderer);
}
