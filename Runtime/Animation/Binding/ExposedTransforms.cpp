/*
 * Collects the direct children of an animator's transform that stand for avatar nodes, and keeps
 * that list usable while the scene changes. Creation filters a hierarchy walk into a temporary
 * array, copies the result into a record and registers the record with every kept transform. When
 * such a transform is destroyed its entry turns null, so readers must check for that. The record
 * has to be released through DestroyExposedTransforms, which ends the remaining registrations
 * first.
 */
#include "Runtime/Animation/Binding/ExposedTransforms.h"

#include "Runtime/Animation/Binding/AnimatorHierarchy.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Memory/RecordAllocation.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Modules/MeshModule.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace ExposedTransformParts
{
// Clears the entry but leaves the count alone, so the indices of the other entries stay valid.
void ForgetDestroyedExposed(void* userData, Object* object, int32_t eventType)
{
    if (eventType != kObjectWillBeDestroyed)
        return;
    ExposedTransforms& exposed = *static_cast<ExposedTransforms*>(userData);
    for (uint32_t i = 0; i < exposed.count; ++i)
        if (exposed.entries[i].transform == object)
            exposed.entries[i].transform = nullptr;
}

// The avatar node the transform is written from: that of the root bone a
// skinned mesh on its object names (-1 when the avatar lacks it), else
// pathNode.
int32_t UsedAvatarNode(const Transform& transform, const motus::AvatarConstant& avatar, int32_t pathNode)
{
    IMeshModule* meshes = GetMeshModule();
    const GameObject* gameObject = transform.GetGameObject();
    const motus::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (meshes == nullptr || gameObject == nullptr || skeleton == nullptr)
        return pathNode;
    for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Tarvo::Component* component = gameObject->GetComponentAt(i);
        const int32_t meshID = component != nullptr ? meshes->GetSkinnedMeshInstanceID(*component) : 0;
        const Mesh* mesh = PPtr<Mesh>(meshID);
        // The first mesh with a root bone decides. A -1 from here does not fall back to pathNode,
        // so the child is left out even if the avatar lists its name.
        if (mesh != nullptr && mesh->GetRootBoneNameHash() != 0)
            return motus::FindSkeletonNode(*skeleton, mesh->GetRootBoneNameHash());
    }
    return pathNode;
}
}

ExposedTransforms* CreateExposedTransforms(Transform& root, const motus::AvatarConstant& avatar, motus::memory::Allocator& allocator)
{
    using namespace ExposedTransformParts;
    dynamic_array<AnimatorHierarchyEntry> entries(kMemTempAlloc);
    WalkHierarchy(root, avatar, false, entries);
    dynamic_array<ExposedTransform> kept(kMemTempAlloc);
    for (const AnimatorHierarchyEntry& entry : entries)
    {
        // Leaves out deeper descendants and the root itself, which is the walk's first entry.
        if (entry.transform->GetParent() != &root)
            continue;
        const int32_t used = UsedAvatarNode(*entry.transform, avatar, entry.avatarIndex);
        // Tests the node used, not the name's: a child the avatar does not list, but whose mesh
        // names node 5, is kept as { transform, -1, 5 }.
        if (used >= 0)
            kept.push_back(ExposedTransform{ entry.transform, entry.avatarIndex, used });
    }
    ExposedTransforms* exposed = motus::memory::NewRecord<ExposedTransforms>(allocator, alignof(ExposedTransforms));
    if (exposed == nullptr)
        return nullptr;
    exposed->entries = motus::memory::NewArray<ExposedTransform>(allocator, uint32_t(kept.size()));
    // A null array is a failure only when there was something to store; with no kept children the
    // record is returned with a count of 0.
    if (!kept.empty() && exposed->entries == nullptr)
    {
        DestroyExposedTransforms(exposed, allocator);
        return nullptr;
    }
    exposed->count = uint32_t(kept.size());
    for (uint32_t i = 0; i < exposed->count; ++i)
    {
        exposed->entries[i] = kept[i];
        // The record's address is the callback's user data, so the record must stay where it is
        // until the event is removed.
        kept[i].transform->AddEvent(&ForgetDestroyedExposed, exposed);
    }
    return exposed;
}

void DestroyExposedTransforms(ExposedTransforms* exposed, motus::memory::Allocator& allocator)
{
    using namespace ExposedTransformParts;
    if (exposed == nullptr)
        return;
    // A transform still registered would later call back into freed memory. Null entries are
    // already destroyed and have nothing to remove.
    for (uint32_t i = 0; i < exposed->count; ++i)
        if (exposed->entries[i].transform != nullptr)
            exposed->entries[i].transform->RemoveEvent(&ForgetDestroyedExposed, exposed);
    if (exposed->entries != nullptr)
        allocator.Deallocate(exposed->entries);
    motus::memory::DeleteRecord(exposed, allocator);
}
