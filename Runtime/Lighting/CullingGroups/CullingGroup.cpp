/*
 * Keeps the native side of culling groups: one registry of pointers to live groups, created and
 * torn down on request, and the group's own lifetime. Each group stores its slot in the registry,
 * so leaving takes constant time and needs no search. Registration, removal and teardown must
 * therefore keep slot and index in agreement.
 */
#include "Runtime/Lighting/CullingGroups/CullingGroup.h"

#include <algorithm>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    CullingGroupRegistry* s_CullingGroups = nullptr;
}

CullingGroup::CullingGroup()
    : states(kMemCulling), previousStates(kMemCulling), bandThresholds(kMemCulling)
{
}

CullingGroup::~CullingGroup()
{
    // Comes first, since a pointer left in the registry would be followed by the next camera pass.
    RegisterCullingGroup(*this, false);
    secondScriptObject.Release();
    scriptObject.Release();
}

int32_t CullingGroup::GetCulledSphereCount() const
{
    if (spheres == nullptr || sphereCount <= 0)
        return 0;
    // With sphereCount 10, 8 states and 6 previous states the result is 6, so loops bounded by it
    // stay inside both arrays.
    const size_t covered = std::min(states.size(), previousStates.size());
    return static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(sphereCount), covered));
}

Vector3f CullingGroup::GetReferencePosition() const
{
    if (const Transform* transform = referenceTransform)
        return transform->GetPosition();
    return referencePoint;
}

CullingGroupRegistry* GetCullingGroupRegistry() { return s_CullingGroups; }

void CreateCullingGroupRegistry()
{
    if (s_CullingGroups == nullptr)
        s_CullingGroups = NewWithLabel<CullingGroupRegistry>(kMemCulling, kMemDynamicArray);
}

void DestroyCullingGroupRegistry()
{
    if (s_CullingGroups == nullptr)
        return;
    // Groups still registered belong to script objects that outlive the
    // registry: they only lose their place.
    for (CullingGroup* group : *s_CullingGroups)
        group->registryIndex = -1;
    // With the indices already at -1, a group destroyed later finds nothing to remove, even from a
    // registry created afresh.
    DeleteWithLabel(s_CullingGroups, kMemCulling);
    s_CullingGroups = nullptr;
}

void RegisterCullingGroup(CullingGroup& group, bool registered)
{
    CullingGroupRegistry* registry = s_CullingGroups;
    if (registry == nullptr)
        return;
    if (registered && group.registryIndex == -1)
    {
        group.registryIndex = static_cast<int32_t>(registry->size());
        registry->push_back(&group);
        return;
    }
    if (!registered && group.registryIndex != -1)
    {
        const size_t index = static_cast<size_t>(group.registryIndex);
        CullingGroup* last = registry->back();
        (*registry)[index] = last;
        last->registryIndex = group.registryIndex;
        registry->pop_back();
        // Must come last: when the group is itself the last entry, the line above the pop writes
        // its old index back into it.
        group.registryIndex = -1;
    }
}

void DestroyCullingGroup(void* group)
{
    DeleteWithLabel(static_cast<CullingGroup*>(group), kMemCulling);
}
