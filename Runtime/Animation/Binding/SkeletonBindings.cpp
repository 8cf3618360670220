/*
 * Ties the nodes of an avatar skeleton to the transforms of a live hierarchy so that a pose can be
 * written to them. Creation marks the driven nodes, walks the hierarchy and gives each marked node
 * the first transform found for it, storing that transform's local pose and adding a destroy
 * handler. The handlers hold the record's address, so the record must stay in place and be
 * released through DestroySkeletonBindings, which removes them before freeing anything.
 */
#include "Runtime/Animation/Binding/SkeletonBindings.h"

#include "Runtime/Animation/Binding/AnimatorHierarchy.h"
#include "Runtime/Animation/Motus/Math/CoreMathConversions.h"
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Memory/RecordAllocation.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
// Called back by a bound transform with the bindings as user data. Clearing the entry keeps
// WriteSkeletonPose and DestroySkeletonBindings from following a pointer to a destroyed transform;
// the node's default pose is kept.
void ForgetDestroyedTransform(void* userData, Object* object, int32_t eventType)
{
    if (eventType != kObjectWillBeDestroyed)
        return;
    SkeletonBindings& bindings = *static_cast<SkeletonBindings*>(userData);
    for (uint32_t i = 0; i < bindings.nodeCount; ++i)
        if (bindings.transforms[i] == object)
            bindings.transforms[i] = nullptr;
}

// The avatar nodes the human drives: the chain from the human skeleton's
// first node up to the avatar root, and every node of the human map.
dynamic_array<uint8_t> DrivenNodes(const motus::AvatarConstant& avatar, uint32_t nodeCount)
{
    dynamic_array<uint8_t> driven(kMemTempAlloc);
    driven.resize_initialized(nodeCount, 0);
    const int32_t* humanToAvatar = avatar.m_HumanToAvatar.Get();
    if (avatar.m_HumanToAvatarCount == 0 || humanToAvatar == nullptr)
        return driven;
    // With parent indices -1, 0 and 1 and a human map that starts at node 2, the walk marks 2, 1
    // and 0. A parent index that is not below its node ends the walk as well, so bad data cannot
    // make it loop.
    const motus::SkeletonNode* nodes = avatar.m_AvatarSkeleton->m_Nodes.Get();
    // A parent always comes before its child, so the walk up ends.
    for (int32_t node = humanToAvatar[0]; node >= 0 && uint32_t(node) < nodeCount; node = nodes[node].m_ParentIndex < node ? nodes[node].m_ParentIndex : -1)
        driven[node] = 1;
    // Negative or too large entries are skipped, since they would index outside driven.
    for (uint32_t i = 0; i < avatar.m_HumanToAvatarCount; ++i)
        if (humanToAvatar[i] >= 0 && uint32_t(humanToAvatar[i]) < nodeCount)
            driven[humanToAvatar[i]] = 1;
    return driven;
}
}

SkeletonBindings* CreateSkeletonBindings(Transform& root, const motus::AvatarConstant& avatar, motus::memory::Allocator& allocator)
{
    SkeletonBindings* bindings = motus::memory::NewRecord<SkeletonBindings>(allocator, alignof(SkeletonBindings));
    const motus::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    // An avatar without a skeleton still gets a record, with nodeCount 0 and nothing bound, so
    // callers can tell it from a failed allocation, which gives null.
    if (bindings == nullptr || skeleton == nullptr)
        return bindings;
    const GameObject* gameObject = root.GetGameObject();
    bindings->gameObjectInstanceID = gameObject != nullptr ? gameObject->GetInstanceID() : 0;
    bindings->nodeCount = skeleton->m_NodeCount;
    // The entries have to start out null: both the cleanup on failure and the test for an already
    // bound node read them before anything is stored.
    bindings->transforms = motus::memory::NewArray<Transform*>(allocator, bindings->nodeCount);
    bindings->defaultPose = motus::CreateSkeletonPose(*skeleton, allocator);
    // With no nodes a null array is not a failure, because nothing will index it.
    if (bindings->nodeCount != 0 && (bindings->transforms == nullptr || bindings->defaultPose == nullptr))
    {
        DestroySkeletonBindings(bindings, allocator);
        return nullptr;
    }
    dynamic_array<AnimatorHierarchyEntry> entries(kMemTempAlloc);
    WalkHierarchy(root, avatar, true, entries);
    const dynamic_array<uint8_t> driven = DrivenNodes(avatar, bindings->nodeCount);
    for (const AnimatorHierarchyEntry& entry : entries)
    {
        const int32_t node = entry.avatarIndex;
        // The first transform in walk order keeps the node. Skipping later matches leaves its
        // default pose intact and avoids a second handler for the node. The negative test must
        // come before driven is indexed.
        if (node < 0 || driven[node] == 0 || bindings->transforms[node] != nullptr)
            continue;
        bindings->transforms[node] = entry.transform;
        bindings->changeMask = 3;
        motus::xform& pose = bindings->defaultPose->m_X.Get()[node];
        pose.t = motus::ToFloat4(entry.transform->GetLocalPosition());
        const Quaternionf rotation = entry.transform->GetLocalRotation();
        pose.q = motus::float4{ rotation.x, rotation.y, rotation.z, rotation.w };
        // RemoveEvent is later given this same function and user data pair.
        entry.transform->AddEvent(&ForgetDestroyedTransform, bindings);
    }
    return bindings;
}

void DestroySkeletonBindings(SkeletonBindings* bindings, motus::memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // Handlers come off first, as a transform destroyed later would otherwise call back into freed
    // memory. The array itself can be null when creation failed halfway.
    for (uint32_t i = 0; i < bindings->nodeCount && bindings->transforms != nullptr; ++i)
        if (bindings->transforms[i] != nullptr)
            bindings->transforms[i]->RemoveEvent(&ForgetDestroyedTransform, bindings);
    motus::DestroySkeletonPose(bindings->defaultPose, allocator);
    if (bindings->transforms != nullptr)
        allocator.Deallocate(bindings->transforms);
    motus::memory::DeleteRecord(bindings, allocator);
}

void WriteSkeletonPose(const SkeletonBindings& bindings, const motus::SkeletonPose& pose, int32_t firstNode)
{
    // A negative firstNode counts as 0, and the smaller count ends the loop: with 20 bound nodes,
    // a pose of 15 and firstNode 1, nodes 1 to 14 are written.
    for (uint32_t i = uint32_t(firstNode < 0 ? 0 : firstNode); i < bindings.nodeCount && i < pose.m_Count; ++i)
    {
        Transform* transform = bindings.transforms[i];
        if (transform == nullptr)
            continue;
        const motus::xform& x = pose.m_X.Get()[i];
        transform->SetLocalPositionWithoutNotification(Vector3f(x.t[0], x.t[1], x.t[2]));
        transform->SetLocalRotationWithoutNotification(Quaternionf(x.q[0], x.q[1], x.q[2], x.q[3]));
    }
}
