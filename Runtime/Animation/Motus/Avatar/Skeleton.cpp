/*
 * Allocates skeleton poses, converts them between local and global space, and pairs the nodes of
 * two skeletons by id. Whole-pose conversion is one forward pass that relies on parents being
 * stored before their children, while the chain functions follow parent indices from one node up
 * to a stop node or the root. Whole-pose functions clamp to the smallest count involved; the chain
 * functions do not check their node indices, so callers must pass nodes that both poses hold.
 */
#include "Runtime/Animation/Motus/Avatar/Skeleton.h"

#include <algorithm>
#include <memory>
#include <new>

namespace motus
{
namespace
{
    // Makes two allocations, the record and its elements. If the second fails the first is given
    // back, so a null result leaves nothing allocated. A skeleton without nodes gets a record with
    // count 0 and null elements.
    template<class Element>
    SkeletonPoseOf<Element>* CreateSkeletonPoseOf(const Skeleton& skeleton, memory::Allocator& allocator)
    {
        void* storage = allocator.Allocate(sizeof(SkeletonPoseOf<Element>), 8);
        if (storage == nullptr)
            return nullptr;
        Element* elements = nullptr;
        if (skeleton.m_NodeCount != 0)
        {
            elements = static_cast<Element*>(allocator.Allocate(sizeof(Element) * skeleton.m_NodeCount, 16));
            if (elements == nullptr)
            {
                allocator.Deallocate(storage);
                return nullptr;
            }
            // The storage is raw, so the elements are constructed in place rather than assigned.
            std::uninitialized_fill(elements, elements + skeleton.m_NodeCount, Element());
        }
        SkeletonPoseOf<Element>* pose = new (storage) SkeletonPoseOf<Element>();
        pose->m_Count = skeleton.m_NodeCount;
        // The offset pointer is set once the record is at its final address, since it is relative
        // to where it is stored.
        pose->m_X.Reset(elements);
        return pose;
    }

    // The elements go first because their address is read from the record. The allocator must be
    // the one that created the pose.
    template<class Element>
    void DestroySkeletonPoseOf(SkeletonPoseOf<Element>* pose, memory::Allocator& allocator)
    {
        if (pose == nullptr)
            return;
        allocator.Deallocate(pose->m_X.Get());
        allocator.Deallocate(pose);
    }

    int32_t SkeletonParentOf(const Skeleton& skeleton, int32_t node)
    {
        return skeleton.m_Nodes.Get()[node].m_ParentIndex;
    }

    // The bottom row is implied: a's axes turn and scale every column of b, and a's translation is
    // added to the last column alone. With a scaling by 2 and moving 1 along x, a translation of 3
    // in b becomes 2 * 3 + 1 = 7.
    AffineMatrix AffineMatrixMul(const AffineMatrix& a, const AffineMatrix& b)
    {
        AffineMatrix result;
        for (int k = 0; k < 4; ++k)
        {
            const float4 c = b.m_Columns[k];
            result.m_Columns[k] = a.m_Columns[0] * c[0] + a.m_Columns[1] * c[1] + a.m_Columns[2] * c[2];
        }
        result.m_Columns[3] += a.m_Columns[3];
        return result;
    }

    // Recomputes the chain above a (up to b) first, then a itself with
    // compose(global of the parent, local of a).
    template<class Compose>
    void LocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t a, int32_t b, Compose compose)
    {
        const int32_t parent = SkeletonParentOf(skeleton, a);
        // A root ends the recursion even when b was not met, so a b that is not above a recomputes
        // everything from the root down.
        if (parent < 0)
        {
            compose(global.m_X.Get()[a], nullptr, local.m_X.Get()[a]);
            return;
        }
        // At the stop node the recursion ends and the stored global of its parent is used. With
        // parents -1, 0, 1, 2, going from a = 3 to b = 2 composes node 2 onto the existing global
        // 1, then node 3 onto the new global 2.
        if (a != b)
            LocalToGlobalChain(skeleton, local, global, parent, b, compose);
        compose(global.m_X.Get()[a], &global.m_X.Get()[parent], local.m_X.Get()[a]);
    }
}

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    return CreateSkeletonPoseOf<xform>(skeleton, allocator);
}

SkeletonMatrixPose* CreateSkeletonMatrixPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    return CreateSkeletonPoseOf<AffineMatrix>(skeleton, allocator);
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    DestroySkeletonPoseOf(pose, allocator);
}

void DestroySkeletonMatrixPose(SkeletonMatrixPose* pose, memory::Allocator& allocator)
{
    DestroySkeletonPoseOf(pose, allocator);
}

void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination)
{
    const uint32_t n = std::min(source.m_Count, destination.m_Count);
    // Elements of a longer destination past n keep their values.
    std::copy(source.m_X.Get(), source.m_X.Get() + n, destination.m_X.Get());
}

void SkeletonPoseToMatrices(const SkeletonPose& pose, SkeletonMatrixPose& matrices)
{
    const uint32_t n = std::min(pose.m_Count, matrices.m_Count);
    for (uint32_t i = 0; i < n; ++i)
    {
        const xform& x = pose.m_X.Get()[i];
        AffineMatrix& m = matrices.m_X.Get()[i];
        // Each column is a rotated unit axis times its scale lane, which applies scale before
        // rotation as XformMul does for a child's translation.
        m.m_Columns[0] = QuatRotate(x.q, float4{ 1.0f, 0.0f, 0.0f, 0.0f }) * x.s[0];
        m.m_Columns[1] = QuatRotate(x.q, float4{ 0.0f, 1.0f, 0.0f, 0.0f }) * x.s[1];
        m.m_Columns[2] = QuatRotate(x.q, float4{ 0.0f, 0.0f, 1.0f, 0.0f }) * x.s[2];
        m.m_Columns[3] = x.t;
    }
}

void ScatterSkeletonPose(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* index)
{
    const uint32_t n = std::min(count, source.m_Count);
    // When two entries name the same destination, the later one wins.
    for (uint32_t i = 0; i < n; ++i)
        if (index[i] >= 0 && uint32_t(index[i]) < destination.m_Count)
            destination.m_X.Get()[index[i]] = source.m_X.Get()[i];
}

void SkeletonPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    const uint32_t n = std::min({ skeleton.m_NodeCount, local.m_Count, global.m_Count });
    if (n == 0)
        return;
    global.m_X.Get()[0] = local.m_X.Get()[0];
    // The parent's global is already final here because parents precede children. Each node after
    // 0 must have a parent, as -1 is not tested for.
    for (uint32_t i = 1; i < n; ++i)
        global.m_X.Get()[i] = XformMul(global.m_X.Get()[SkeletonParentOf(skeleton, int32_t(i))], local.m_X.Get()[i]);
}

void SkeletonMatrixPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonMatrixPose& local, SkeletonMatrixPose& global)
{
    const uint32_t n = std::min({ skeleton.m_NodeCount, local.m_Count, global.m_Count });
    if (n == 0)
        return;
    global.m_X.Get()[0] = local.m_X.Get()[0];
    // A product of matrices keeps the shear that a non-uniform parent scale puts on a rotated
    // child. An xform cannot hold it, so the two forms can differ there, while uniform scales
    // agree.
    for (uint32_t i = 1; i < n; ++i)
        global.m_X.Get()[i] = AffineMatrixMul(global.m_X.Get()[SkeletonParentOf(skeleton, int32_t(i))], local.m_X.Get()[i]);
}

void SkeletonPoseLocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t a, int32_t b)
{
    LocalToGlobalChain(skeleton, local, global, a, b, [](xform& out, const xform* parent, const xform& x) {
        out = parent != nullptr ? XformMul(*parent, x) : x;
    });
}

void SkeletonPoseGlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t a, int32_t b)
{
    // Each step reads globals and writes one local, so the direction of the walk does not affect
    // the result.
    for (;;)
    {
        const int32_t parent = SkeletonParentOf(skeleton, a);
        if (parent < 0)
        {
            local.m_X.Get()[a] = global.m_X.Get()[a];
            return;
        }
        local.m_X.Get()[a] = XformRelativeTo(global.m_X.Get()[parent], global.m_X.Get()[a]);
        if (a == b)
            return;
        a = parent;
    }
}

void SkeletonRotationLocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t a, int32_t b)
{
    LocalToGlobalChain(skeleton, local, global, a, b, [](xform& out, const xform* parent, const xform& x) {
        // Scales are ignored, so a negative scale does not mirror the rotation here as it does in
        // GetGlobalRotation.
        out.q = parent != nullptr ? QuatNormalize(QuatMul(parent->q, x.q)) : x.q;
    });
}

void SkeletonRotationGlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t a, int32_t b)
{
    for (;;)
    {
        const int32_t parent = SkeletonParentOf(skeleton, a);
        if (parent < 0)
        {
            local.m_X.Get()[a].q = global.m_X.Get()[a].q;
            return;
        }
        // The conjugate stands in for the inverse, which holds for unit quaternions.
        local.m_X.Get()[a].q = QuatNormalize(QuatMul(QuatConjugate(global.m_X.Get()[parent].q), global.m_X.Get()[a].q));
        if (a == b)
            return;
        a = parent;
    }
}

int32_t FindSkeletonNode(const Skeleton& skeleton, uint32_t id)
{
    const uint32_t* ids = skeleton.m_NodeIDs.Get();
    for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i)
        if (ids[i] == id)
            return int32_t(i);
    return -1;
}

void BuildSkeletonNodeMap(int32_t* map, const Skeleton& a, const Skeleton& b)
{
    // map needs room for a's node count. Each entry is a linear search of b, so the cost grows
    // with the product of both counts.
    for (uint32_t i = 0; i < a.m_NodeCount; ++i)
        map[i] = FindSkeletonNode(b, a.m_NodeIDs.Get()[i]);
}

void InvertSkeletonNodeMap(int32_t* inverse, const int32_t* map, const Skeleton& a, const Skeleton& b)
{
    // inverse needs b's node count. It is filled first because nodes of b without a partner are
    // not written below.
    std::fill(inverse, inverse + b.m_NodeCount, -1);
    for (uint32_t i = 0; i < a.m_NodeCount; ++i)
        if (map[i] != -1)
            inverse[map[i]] = int32_t(i);
}

float4 GetGlobalRotation(const Skeleton& skeleton, const SkeletonPose& local, int32_t node)
{
    const xform* x = local.m_X.Get();
    // The node's own scale is not looked at; only scales above it can mirror its rotation.
    float4 c = x[node].q;
    for (int32_t p = SkeletonParentOf(skeleton, node); p >= 0; p = SkeletonParentOf(skeleton, p))
    {
        // A zero lane counts as positive.
        const float4 sign = Select(float4{ 1.0f, 1.0f, 1.0f, 1.0f }, float4{ -1.0f, -1.0f, -1.0f, -1.0f }, x[p].s < 0.0f);
        // A single negative x lane gives (1, -1, -1, 1), and negative x and y give (-1, -1, 1, 1).
        // Three negative lanes cancel to all ones, since inverting every axis leaves a rotation as
        // it is.
        const float4 mirror = { sign[1] * sign[2], sign[0] * sign[2], sign[0] * sign[1], 1.0f };
        c = QuatMul(x[p].q, c * mirror);
    }
    return c;
}
}
