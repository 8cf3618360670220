// A skinned mesh renderer's matrices and bounds from its root and bones:
// bone world matrices (bones or animator), skin matrices, the union of the
// per-bone boxes, and the transform record.
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/Kernels/VectorKernels.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Rendering/MeshRenderers/BoneMatrixJob.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedHierarchyCache.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRendererManager.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/Skinning/BoneBounds.h"
#include "Runtime/Objects/Animation/AnimationSeam.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
typedef dynamic_array<Matrix4x4f, 16> MatrixArray;

// The valid cache of a renderer on the bones path; an animator's skeleton
// gives its matrices itself.
const SkinnedHierarchyCache* BonesCacheOf(const SkinnedMeshRenderer& renderer)
{
    // The manager exists only between class start-up and clean-up, so null is an ordinary case:
    // callers then read the bones themselves.
    const SkinnedMeshRendererManager* manager = GetSkinnedMeshRendererManager();
    const SkinnedHierarchyCache* cache = manager != nullptr ? manager->GetValidCache(renderer) : nullptr;
    return cache != nullptr && cache->animatorPath == 0 ? cache : nullptr;
}

// Each bone's matrix from the cache with node 0 at base; false when the
// cache holds fewer bones or maps none.
bool BoneMatricesFromCache(const SkinnedHierarchyCache& cache, const Matrix4x4f& base, Matrix4x4f* out, int32_t count)
{
    // Asking for fewer bones than are cached is fine; more would read past the end of boneNodes.
    if (cache.boneCount < uint32_t(count))
        return false;
    MatrixArray nodes(kMemTempAlloc);
    nodes.resize_uninitialized(cache.nodeCount);
    ComputeCacheNodeMatrices(cache, base, nodes.data());
    for (int32_t i = 0; i < count; ++i)
        out[i] = nodes[cache.boneNodes[i]];
    // The output has been written even when this is false, so callers must go by the result and
    // not by the contents.
    return cache.someBoneMapped != 0;
}
}

// Tries one source, in the order animator skeleton, hierarchy cache, bone transforms. A chosen
// source that fails ends the call without trying the next, and the output must not be used after
// false.
bool SkinnedMeshRenderer::CalculateBoneWorldMatrices(Matrix4x4f* out, int32_t count)
{
    if (UsesAnimatorPath())
    {
        IAnimation* animation = GetIAnimation();
        if (m_BoundAnimator == nullptr || animation == nullptr || int32_t(m_SkeletonIndices.size()) < count)
            return false;
        BoneMatrixJobData* request = CreateBoneMatrixJobData(*m_BoundAnimator, m_SkeletonIndices.data(), m_RootSkeletonIndex, count, nullptr, true, true, out);
        if (request == nullptr)
            return false;
        // A job may still be writing the animator's pose, so its fence is waited for before the
        // matrices are read from it.
        if (JobFence* pose = animation->GetPoseFence(*m_BoundAnimator))
            if (!pose->IsEmpty())
                WaitForJobFence(*pose);
        RunBoneMatrixJob(request);
        return true;
    }
    // An identity base keeps the results in world space; ComputeSkinMatrices passes the root's
    // inverse here instead.
    if (const SkinnedHierarchyCache* cache = BonesCacheOf(*this))
        return BoneMatricesFromCache(*cache, Matrix4x4f::identity, out, count);
    if (count <= 0 || m_Bones.size() < size_t(count))
        return false;
    // A missing bone gets the identity and does not fail the call; only a list without a single
    // live bone does. Bones { null, A } give { identity, A's matrix } and true.
    bool any = false;
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* bone = m_Bones[size_t(i)];
        if (bone != nullptr)
        {
            bone->GetLocalToWorldMatrix(out[i]);
            any = true;
        }
        else
            out[i].SetIdentity();
    }
    return any;
}

// Each result is root inverse * bone world matrix * bind pose, which takes a vertex from the
// mesh's bind space to the root's frame.
bool SkinnedMeshRenderer::ComputeSkinMatrices(const Matrix4x4f& rootInverse, Matrix4x4f* out, int32_t count)
{
    if (m_CachedMesh == nullptr || int32_t(m_CachedMesh->GetBindPoseCount()) < count || count <= 0)
        return false;
    if (const SkinnedHierarchyCache* cache = BonesCacheOf(*this))
    {
        MatrixArray bones(kMemTempAlloc);
        bones.resize_uninitialized(size_t(count));
        // With the root's inverse as the base, the cached nodes come out already relative to the
        // root, so only the bind poses remain to be multiplied.
        if (!BoneMatricesFromCache(*cache, rootInverse, bones.data(), count))
            return false;
        MultiplyMatrixArray4x4(bones.data(), m_CachedMesh->GetBindPoses().data(), out, size_t(count));
        return true;
    }
    MatrixArray world(kMemTempAlloc);
    world.resize_uninitialized(size_t(count));
    if (!CalculateBoneWorldMatrices(world.data(), count))
        return false;
    // These matrices are in world space, so the root's inverse is applied here together with the
    // bind poses.
    MultiplyMatrixArrayWithBase4x4(rootInverse, world.data(), m_CachedMesh->GetBindPoses().data(), out, size_t(count));
    return true;
}

// The box lands in whatever space the matrices map to: world matrices give a world box,
// root-relative ones a root-relative box.
bool SkinnedMeshRenderer::UnionOfBoneBoxes(const Matrix4x4f* matrices, int32_t count, AABB& out)
{
    if (m_CachedMesh == nullptr || count <= 0 || !m_CachedMesh->ValidateBoneIndices(count))
        return false;
    MinMaxAABB box;
    // A minimum above the maximum means an empty union; it counts as failure and leaves the output
    // untouched.
    if (!::UnionOfBoneBoxes(matrices, m_CachedMesh->GetCachedBonesBounds(), size_t(count), box) || box.m_Min.x > box.m_Max.x)
        return false;
    out = box.ToAABB();
    return true;
}

bool SkinnedMeshRenderer::CalculateRootRelativeBounds(AABB& out)
{
    const int32_t count = m_CachedMesh != nullptr ? int32_t(m_CachedMesh->GetBindPoseCount()) : 0;
    Transform* root = GetRootTransform();
    if (count <= 0 || root == nullptr)
        return false;
    MatrixArray matrices(kMemTempAlloc);
    matrices.resize_uninitialized(size_t(count));
    if (!CalculateBoneWorldMatrices(matrices.data(), count))
        return false;
    // The full inverse, scale included, because UpdateTransformInfo later takes this box to world
    // space with the root's full matrix.
    const Matrix4x4f rootInverse = root->GetWorldToLocalMatrix();
    for (Matrix4x4f& matrix : matrices)
    {
        // The product goes through a temporary because the matrix being replaced is also an input.
        Matrix4x4f relative;
        MultiplyMatrices4x4(rootInverse, matrix, relative);
        matrix = relative;
    }
    return UnionOfBoneBoxes(matrices.data(), count, out);
}

// Sets the matrix and type first, then the bounds: from the current bone boxes for a renderer that
// updates off screen, else from m_AABB. Without a root the previous record stays.
void SkinnedMeshRenderer::UpdateTransformInfo()
{
    Transform* root = GetRootTransform();
    if (root == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    root->GetPositionAndRotation(position, rotation);
    const int32_t type = int32_t(root->GetTransformType());
    Mesh* mesh = m_CachedMesh;
    // No mesh counts as skinned, so a renderer that is not skinned has a mesh, which the dirty
    // branch below relies on when it reads the mesh's box.
    const bool skinned = mesh == nullptr || mesh->HasBoneWeights();
    // Skin matrices map into the root's rigid frame, so a skinned mesh
    // draws with it; an unskinned one with the root's full matrix.
    const bool rigid = skinned || type == 0;
    const Matrix4x4f full = root->GetLocalToWorldMatrix();
    RendererTransformInfo& info = m_TransformInfo;
    if (rigid)
    {
        info.worldMatrix.SetTranslationRotation(position, rotation);
        // The rigid matrix carries no scale, so only bit 4 of the root's type is kept: 5 becomes
        // 4, and 1 becomes 0.
        info.transformType = type & 4;
    }
    else
    {
        info.worldMatrix = full;
        info.transformType = type;
    }
    // Blended matrices are not orthonormal: shaders renormalise normals.
    if (GetBonesPerVertex() != 1)
        info.transformType |= 2;

    if (m_UpdateWhenOffscreen && mesh != nullptr && skinned)
    {
        const int32_t count = int32_t(mesh->GetBindPoseCount());
        MatrixArray bones(kMemTempAlloc);
        bones.resize_uninitialized(size_t(count));
        AABB world;
        // If the bones give no box, control falls through to the stored bounds. On success m_AABB
        // and its dirty flag are left as they were.
        if (count > 0 && CalculateBoneWorldMatrices(bones.data(), count) && UnionOfBoneBoxes(bones.data(), count, world))
        {
            info.worldBounds = world;
            InverseTransformAABB(world, position, rotation, info.localBounds);
            return;
        }
    }
    if (m_DirtyAABB)
    {
        if (!skinned)
        {
            m_AABB = mesh->GetLocalAABB();
            m_DirtyAABB = false;
        }
        else
        {
            AABB bounds;
            // On failure the flag stays set, so a later update tries again, and a zero box serves
            // until then.
            m_DirtyAABB = !CalculateRootRelativeBounds(bounds);
            m_AABB = m_DirtyAABB ? AABB::zero : bounds;
        }
        // Only a box that was really computed reaches the cache, not the zero placeholder.
        if (!m_DirtyAABB)
            if (SkinnedMeshRendererManager* manager = GetSkinnedMeshRendererManager())
                manager->StoreLocalAABB(*this);
    }
    info.localBounds = m_AABB;
    // At type 0 position and rotation are the whole transform, so m_AABB already fits the rigid
    // frame and needs no rescaling.
    if (type == 0)
    {
        TransformAABB(m_AABB, position, rotation, info.worldBounds);
        return;
    }
    TransformAABB(m_AABB, full, info.worldBounds);
    if (rigid)
    {
        // m_AABB with the root's scale, in the rigid frame.
        Matrix4x4f inverseRigid;
        // The drawn matrix has no scale, so the local box must carry it: with a root scale of 2,
        // an extent of 1 in m_AABB becomes 2 here, matching the world box.
        inverseRigid.SetTRInverse(position, rotation);
        Matrix4x4f scaled;
        MultiplyMatrices4x4(inverseRigid, full, scaled);
        TransformAABB(m_AABB, scaled, info.localBounds);
    }
}
