#pragma once
// The particle renderers' transform-change jobs share their walk: each
// changed transform's renderer of the type gets its world matrix and
// transform type.
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Rendering/Renderers/RendererUpdateTable.h"

template<class RendererType, class Update>
void ForEachTransformedRenderer(const TransformAccess* transforms, uint32_t count, Update update)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        Tarvo::Component* component = FindUpdatedComponent(transforms[i], RendererType::GetStaticTypeRecord());
        if (component == nullptr)
            continue;
        const TransformHierarchy& hierarchy = *transforms[i].hierarchy;
        Matrix4x4f matrix;
        TransformMath::CalculateLocalToWorldMatrix(hierarchy, transforms[i].index, matrix);
        const int32_t type = int32_t(TransformHierarchy::ComputeGlobalTransformType(hierarchy, transforms[i].index));
        update(*static_cast<RendererType*>(component), matrix, type);
    }
}
